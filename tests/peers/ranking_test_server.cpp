/*
 * One thread owns the UDP socket: it splits incoming datagrams into packets, and a reliable
 * channel puts these back in order and joins fragments before a request is decoded and answered
 * from the script. Record answers wait in their session's queue until the periodic tick numbers
 * them, resends whatever is unacknowledged, adds acks and pings, and packs it all into datagrams.
 * Sessions are looked up by sender address, with the client's connect time telling a new
 * connection from a repeated one. State that a test reads or changes while the thread runs is
 * guarded by one mutex, which the packet-handling methods expect to be held already.
 */
#include "tests/peers/ranking_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>

namespace ranking_peer {
namespace {

// ---- the server's own little-endian codec ----
void W16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void W32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
void W64(std::vector<uint8_t>& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// The prefix is a 32-bit count of bytes, not characters, with no terminator after the text.
void WStr(std::vector<uint8_t>& b, const std::string& s) {
  W32(b, static_cast<uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
// The readers check no bounds, so callers must first make sure that 2, 4 or 8 bytes remain at p.
uint16_t R16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t R32(const uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more does not shift into the
  // sign bit of an int.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t R64(const uint8_t* p) {
  return uint64_t(R32(p)) | (uint64_t(R32(p + 4)) << 32);
}

// Signed distance from b to a on the 15-bit sequence ring, from -16384 to 16383. Adding 49152
// (32768 + 16384) keeps the dividend positive for any two valid sequences. Dist(2, 32766) gives
// 16388 % 32768 - 16384 = 4, so 2 counts as four steps after 32766 despite the wrap.
int Dist(int a, int b) {
  return ((a - b + 49152) % 32768) - 16384;
}

// One field of a record; the type letter decides how many bytes OnMessage consumes for it.
struct FieldDef {
  const char* name;
  char type;  // 's' string, 'i' int32, 'l' int64
};
// The fields stand in wire order. Records carry no field names or tags, so moving an entry shifts
// the reading of everything after it.
struct RequestDef {
  const char* name;
  std::vector<FieldDef> fields;
};

// The table that OnMessage matches against by name hash. It is built once, on first use, and the
// shared tail must be initialized before defs because with_tail copies it. The version check is
// the one record without that tail.
const std::vector<RequestDef>& RequestDefs() {
  static const std::vector<FieldDef> tail = {
      {"paylist", 's'}, {"RADComplete", 'i'}, {"UseThunder", 'i'},
      {"UseBall", 'i'}, {"UseBallAD", 'i'},   {"UseReturn", 'i'},
      {"Carat", 'i'},   {"PlayTime", 's'},    {"CSID", 's'}};
  auto with_tail = [](std::vector<FieldDef> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  static const std::vector<RequestDef> defs = {
      {"RequestCheckServerVersionData_v93", {{"Version", 's'}, {"OS", 's'}}},
      {"RequestRankData_v93", with_tail({{"NickName", 's'},
                                         {"Country", 'i'},
                                         {"HighStage", 'i'},
                                         {"HighStar", 'i'},
                                         {"Version", 's'},
                                         {"OS", 's'},
                                         {"Country2", 's'}})},
      {"RequestRankListData_v93", with_tail({{"NickName", 's'},
                                             {"Version", 's'},
                                             {"NickTime", 'l'},
                                             {"OS", 's'},
                                             {"Country", 'i'},
                                             {"HighStage", 'i'},
                                             {"HighStar", 'i'},
                                             {"Country2", 's'}})},
      {"RequestReflashRankData_v93", with_tail({{"NickName", 's'},
                                                {"Country", 'i'},
                                                {"HighStage", 'i'},
                                                {"HighStar", 'i'},
                                                {"Version", 's'},
                                                {"OS", 's'},
                                                {"Country2", 's'},
                                                {"NickTime", 'l'}})},
  };
  return defs;
}

// The nickname goes in unescaped, so it must hold no quotes or backslashes; the names generated in
// Reply hold neither.
std::string RowJson(const Row& r) {
  return "{\"Rank\":" + std::to_string(r.rank) + ",\"Stage\":" + std::to_string(r.stage) +
         ",\"Star\":" + std::to_string(r.star) + ",\"Flag\":" + std::to_string(r.flag) +
         ",\"NickName\":\"" + r.nickname + "\"}";
}

}  // namespace

// 64-bit FNV-1a: each byte is XORed in before the multiplication, and the product wraps modulo
// 2^64. Swapping the two steps would give different hashes, and no record would match its name any
// more.
uint64_t Server::TypeHash(const std::string& name) {
  uint64_t h = 14695981039346656037ULL;
  // Iterating as unsigned char keeps bytes of 0x80 and above from being sign-extended into the
  // upper bits of the hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

struct Server::Impl {
  // A slot of the send window. A negative last_sent means not sent yet, so Tick sends it without
  // waiting for the resend delay; used drops to false once the packet is acknowledged.
  struct Waiting {
    std::vector<uint8_t> pkt;
    double last_sent = -1;
    bool used = false;
  };
  // A message being reassembled. The map is keyed by part index, so walking it yields the parts in
  // message order however they arrived.
  struct Frag {
    uint16_t count = 0;
    std::map<uint16_t, std::vector<uint8_t>> parts;
  };
  // State for one client. Sessions live by value in a vector, so adding or erasing one can move
  // the others, and a Session pointer must not be kept across such a change.
  struct Session {
    sockaddr_in addr{};
    int64_t conn_time = 0;
    uint8_t num = 0;
    double last_heard = 0;
    // Receiving side: rstart is the first sequence covered by the ack bitmap, and rexp is the next
    // one to deliver.
    uint16_t rstart = 0, rexp = 0;
    // Bit seq % 64 stands for a received sequence, so the bitmap is a ring and is not shifted when
    // rstart moves.
    uint64_t bits = 0;
    bool owe_ack = false;
    // Packets that arrived ahead of rexp, kept until the gap before them closes.
    std::map<uint16_t, std::vector<uint8_t>> held;
    std::map<uint16_t, Frag> frags;
    // Sending side: sequences from sstart up to but not including snext are in the window, at most
    // 64 of them, so seq % 64 names a distinct slot for each.
    uint16_t snext = 0, sstart = 0;
    Waiting win[64];
    // Reliable packets without a sequence number yet, waiting for room in the window.
    std::deque<std::vector<uint8_t>> queue;
    uint16_t frag_id = 0;
    uint16_t ping_seq = 0;
    double ping_timer = 0;
    // Packets gathered for the next Flush, which sends them and empties the list.
    std::vector<std::vector<uint8_t>> out;
  };
  // A reply held back by reply_delay. It stores the address and connect time instead of a Session
  // pointer, as the session may have moved, ended or been replaced by the time it is due.
  struct Delayed {
    double at;
    sockaddr_in addr;
    int64_t conn_time;
    std::vector<uint8_t> msg;
  };
  struct HeldDatagram {
    std::vector<uint8_t> data;
    sockaddr_in to;
    double release;
  };

  Options opt;
  mutable std::mutex mu;
  int fd = -1;
  std::mt19937 rng;
  std::chrono::steady_clock::time_point start;
  double last_tick = 0;
  Counters counters;
  std::vector<Request> requests;
  std::vector<double> connect_times;
  std::vector<std::vector<uint8_t>> echoed;
  std::vector<Session> sessions;
  std::vector<Delayed> delayed;
  std::vector<HeldDatagram> reordered;

  double Now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }
  // A probability of zero returns before drawing a number, so a fault that is switched off does
  // not disturb the seeded sequence used by the others.
  bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < p; }

  static bool SameAddr(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
  }
  Session* Find(const sockaddr_in& from) {
    for (auto& s : sessions)
      if (SameAddr(s.addr, from)) return &s;
    return nullptr;
  }

  // Sends at once, past the fault simulation and the datagrams_out counter.
  void RawSend(const std::vector<uint8_t>& d, const sockaddr_in& to) {
    ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  }
  // A datagram counts as sent even when the loss fault then drops it. Each copy draws its own
  // chance of reordering, so one of a duplicated pair may go out now and the other about 30 ms
  // later.
  void SendDatagram(const std::vector<uint8_t>& d, const sockaddr_in& to) {
    ++counters.datagrams_out;
    if (Chance(opt.faults.loss)) return;
    int copies = Chance(opt.faults.duplicate) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      if (Chance(opt.faults.reorder)) {
        reordered.push_back({d, to, Now() + 30});
      } else {
        RawSend(d, to);
      }
    }
  }

  void OnDatagram(const std::vector<uint8_t>& d, const sockaddr_in& from) {
    ++counters.datagrams_in;
    if (d.empty()) return;
    // Silent mode still notes connect requests and their times, so a test can observe how a client
    // retries without an answer.
    if (opt.faults.silent) {
      if ((d[0] & 0x1F) == 5) ++counters.connect_requests, connect_times.push_back(Now());
      return;
    }
    if (Chance(opt.faults.loss)) return;
    int copies = Chance(opt.faults.duplicate) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      // Kind 12 is a merged datagram: after the first byte, each packet follows its own 16-bit
      // length. With lengths 13 and 3, the packets start at offsets 3 and 18. A length running
      // past the end stops the loop, and the packets before it have already been handled.
      if ((d[0] & 0x1F) == 12) {
        std::size_t off = 1;
        while (off + 2 <= d.size()) {
          uint16_t len = R16(&d[off]);
          if (off + 2 + len > d.size()) break;
          OnPacket(std::vector<uint8_t>(d.begin() + off + 2, d.begin() + off + 2 + len), from);
          off += 2 + len;
        }
      } else {
        OnPacket(d, from);
      }
    }
  }

  // The low five bits of the first byte hold the kind, the next two the connection number, and the
  // top bit marks a fragment. Connect requests are handled before the session lookup because they
  // are what creates a session.
  void OnPacket(const std::vector<uint8_t>& p, const sockaddr_in& from) {
    if (p.empty()) return;
    const int kind = p[0] & 0x1F;
    const uint8_t num = (p[0] >> 5) & 3;
    if (kind == 5) return OnConnectRequest(p, from);
    Session* s = Find(from);
    if (!s) {
      // A disconnect from an unknown address is still confirmed, so a client that repeats it after
      // its session is gone gets an answer.
      if (kind == 7) RawSend({13}, from);
      return;
    }
    // Any packet from a known address keeps the session alive, even one whose connection number
    // does not match below.
    s->last_heard = Now();
    switch (kind) {
      case 1:
        if (num == s->num) OnChanneled(*s, p);
        break;
      case 2:
        if (num == s->num) OnAck(*s, p);
        break;
      case 3:
        if (p.size() >= 3) {
          ++counters.pings;
          // The pong repeats the ping's sequence and adds the scripted clock. It goes through
          // s->out, so it leaves with the next Flush.
          std::vector<uint8_t> pong = {static_cast<uint8_t>(4 | (s->num << 5))};
          W16(pong, R16(&p[1]));
          W64(pong, static_cast<uint64_t>(opt.script.server_ticks));
          s->out.push_back(pong);
          ++counters.pongs_sent;
        }
        break;
      case 7:
        ++counters.disconnects;
        RawSend({13}, from);
        // The session ends only if the connect time matches, so a late disconnect from an earlier
        // connection on the same address cannot close the current one. After the erase, s must not
        // be used.
        if (p.size() >= 9 && static_cast<int64_t>(R64(&p[1])) == s->conn_time) {
          sessions.erase(sessions.begin() + (s - sessions.data()));
        }
        break;
      case 9:
        ++counters.size_probes;
        if (opt.faults.answer_size_probes && p.size() >= 9) {
          // The answer is the whole probe with just its first byte changed, so it has the same
          // length as the probe.
          std::vector<uint8_t> answer = p;
          answer[0] = static_cast<uint8_t>(10 | (s->num << 5));
          SendDatagram(answer, from);
        }
        break;
      default:
        break;
    }
  }

  // Layout: kind, 32-bit protocol number, 64-bit connect time, address size at byte 13, the
  // address, then a length-prefixed key. With a 16-byte address the key length sits at offset 30
  // and the text at 34.
  void OnConnectRequest(const std::vector<uint8_t>& p, const sockaddr_in& from) {
    ++counters.connect_requests;
    connect_times.push_back(Now());
    if (p.size() < 14) return void(++counters.bad_requests);
    if (static_cast<int32_t>(R32(&p[1])) != 11 || opt.faults.invalid_protocol) {
      return RawSend({15}, from);
    }
    const int64_t ctime = static_cast<int64_t>(R64(&p[5]));
    const std::size_t asz = p[13];
    if ((asz != 16 && asz != 28) || p.size() < 14 + asz + 4) return void(++counters.bad_requests);
    const std::size_t off = 14 + asz;
    const int32_t n = static_cast<int32_t>(R32(&p[off]));
    std::string key;
    // A key length that is not positive or runs past the packet leaves key empty, and the
    // comparison below then decides.
    if (n > 0 && off + 4 + static_cast<std::size_t>(n) <= p.size()) {
      key.assign(p.begin() + off + 4, p.begin() + off + 4 + n);
    }
    if (key != opt.key) {
      ++counters.rejected;
      std::vector<uint8_t> reject = {7};
      W64(reject, static_cast<uint64_t>(ctime));
      return RawSend(reject, from);
    }
    Session* s = Find(from);
    // A different connect time from the same address means a new connection, so the old session
    // goes, along with its sequences and queues. The same time is a repeated request: it keeps the
    // session, is not counted as accepted again, and just gets the accept packet once more.
    if (s && s->conn_time != ctime) {
      sessions.erase(sessions.begin() + (s - sessions.data()));
      s = nullptr;
    }
    if (!s) {
      sessions.emplace_back();
      s = &sessions.back();
      s->addr = from;
      s->conn_time = ctime;
      s->num = opt.connection_number;
      s->last_heard = Now();
      ++counters.accepted;
    }
    std::vector<uint8_t> accept = {static_cast<uint8_t>(6 | (s->num << 5))};
    W64(accept, static_cast<uint64_t>(ctime));
    accept.push_back(s->num);
    accept.push_back(0);
    SendDatagram(accept, from);
  }

  // Takes one reliable packet, marks it for the next ack and delivers it in sequence order. The
  // header is 4 bytes, or 10 for a fragment: kind, 16-bit sequence, channel byte, then the
  // fragment fields.
  void OnChanneled(Session& s, const std::vector<uint8_t>& p) {
    const bool frag = (p[0] & 0x80) != 0;
    if (p.size() < (frag ? 10u : 4u) || p[3] != 2) return;
    const uint16_t seq = R16(&p[1]);
    if (seq >= 32768) return;
    const int rel = Dist(seq, s.rstart);
    if (rel < 0 || rel >= 128 || Dist(seq, s.rexp) > 64) return;
    // A sequence 64 or more past the start slides the window so that it becomes the last one
    // covered. With rstart 0 and sequence 70, the start moves to 7 and the bits of 0 to 6 are
    // cleared; without that, the old bit 6 would make 70 (70 % 64 = 6) look like a duplicate.
    if (rel >= 64) {
      uint16_t ns = static_cast<uint16_t>((seq - 63 + 32768) % 32768);
      for (uint16_t q = s.rstart; q != ns; q = (q + 1) % 32768) s.bits &= ~(1ULL << (q % 64));
      s.rstart = ns;
    }
    // Set before the duplicate check, so a packet resent because its ack was lost is acknowledged
    // again.
    s.owe_ack = true;
    const uint64_t bit = 1ULL << (seq % 64);
    if (s.bits & bit) return void(++counters.duplicates_acked);
    s.bits |= bit;
    if (seq == s.rexp) {
      Deliver(s, p);
      s.rexp = (s.rexp + 1) % 32768;
      // Closing a gap can release several held packets. If 5 arrives while 6 and 7 are held, all
      // three are delivered here and rexp ends at 8.
      for (auto it = s.held.find(s.rexp); it != s.held.end(); it = s.held.find(s.rexp)) {
        std::vector<uint8_t> q = std::move(it->second);
        s.held.erase(it);
        Deliver(s, q);
        s.rexp = (s.rexp + 1) % 32768;
      }
    } else if (Dist(seq, s.rexp) > 0) {
      s.held[seq] = p;
    }
  }

  // Passes a plain packet's payload on at once, and a fragment's only when all parts of its
  // message are in. Fragments carry the message id, part index and part count at bytes 4, 6 and 8,
  // and their data starts at byte 10.
  void Deliver(Session& s, const std::vector<uint8_t>& p) {
    if (!(p[0] & 0x80)) return OnMessage(s, std::vector<uint8_t>(p.begin() + 4, p.end()));
    const uint16_t id = R16(&p[4]), part = R16(&p[6]), count = R16(&p[8]);
    if (count == 0 || part >= count) return;
    Frag& f = s.frags[id];
    f.count = count;
    f.parts[part] = std::vector<uint8_t>(p.begin() + 10, p.end());
    // Parts are counted by distinct index, so a repeated part overwrites its entry and cannot
    // complete a message early.
    if (f.parts.size() < count) return;
    std::vector<uint8_t> msg;
    for (auto& [i, d] : f.parts) msg.insert(msg.end(), d.begin(), d.end());
    s.frags.erase(id);
    OnMessage(s, msg);
  }

  // The mirror of the ack built in Tick, 13 bytes long: kind, window start, channel, 64-bit bitmap
  // and one closing byte. Packets outside the 64 sequences from start stay waiting and will be
  // resent.
  void OnAck(Session& s, const std::vector<uint8_t>& p) {
    if (p.size() != 13) return;
    const uint16_t start = R16(&p[1]);
    const uint64_t bits = R64(&p[4]);
    for (uint16_t q = s.sstart; q != s.snext; q = (q + 1) % 32768) {
      int d = Dist(q, start);
      if (d >= 0 && d < 64 && ((bits >> (q % 64)) & 1)) s.win[q % 64].used = false;
    }
    while (s.sstart != s.snext && !s.win[s.sstart % 64].used) s.sstart = (s.sstart + 1) % 32768;
  }

  // Finds the record by the hash in its first 8 bytes and reads the fields in table order. A field
  // that does not fit ends the reading, and leftover bytes also count as a bad request; either way
  // the request is recorded with the fields read so far and answered.
  void OnMessage(Session& s, const std::vector<uint8_t>& msg) {
    ++counters.messages;
    if (msg.size() < 8) return void(++counters.bad_requests);
    const uint64_t hash = R64(msg.data());
    for (const RequestDef& def : RequestDefs()) {
      if (TypeHash(def.name) != hash) continue;
      Request req;
      req.type = def.name;
      std::size_t off = 8;
      bool ok = true;
      for (const FieldDef& f : def.fields) {
        if (f.type == 's') {
          if (off + 4 > msg.size()) {
            ok = false;
            break;
          }
          int32_t n = static_cast<int32_t>(R32(&msg[off]));
          off += 4;
          // The sign is tested first, since a negative length cast to size_t would become a huge
          // value.
          if (n < 0 || off + static_cast<std::size_t>(n) > msg.size()) {
            ok = false;
            break;
          }
          req.fields[f.name] = std::string(msg.begin() + off, msg.begin() + off + n);
          off += n;
        } else {
          std::size_t w = f.type == 'i' ? 4 : 8;
          if (off + w > msg.size()) {
            ok = false;
            break;
          }
          req.fields[f.name] = f.type == 'i' ? std::to_string(static_cast<int32_t>(R32(&msg[off])))
                                             : std::to_string(static_cast<int64_t>(R64(&msg[off])));
          off += w;
        }
      }
      if (!ok || off != msg.size()) ++counters.bad_requests;
      requests.push_back(req);
      Reply(s, req);
      return;
    }
    if (opt.script.echo_unknown) {
      echoed.push_back(msg);
      QueueReliable(s, msg);
    } else {
      ++counters.bad_requests;
    }
  }

  // Builds the scripted answer to a recorded request. When the script turns an answer off, the
  // method returns before queueing anything, so the client sees acks but no reply.
  void Reply(Session& s, const Request& req) {
    const Script& sc = opt.script;
    std::vector<uint8_t> m;
    // The common start of every response: type hash, result code, server clock. It must be written
    // before the fields of the particular response.
    auto head = [&](const char* name, int32_t err) {
      W64(m, TypeHash(name));
      W32(m, static_cast<uint32_t>(err));
      W64(m, static_cast<uint64_t>(sc.server_ticks));
    };
    if (req.type == "RequestCheckServerVersionData_v93") {
      if (!sc.answer_version) return;
      head("ResponseCheckServerVersion_v93", sc.version_error);
      m.push_back(sc.country_resolved ? 1 : 0);
      WStr(m, sc.ip_country);
      m.push_back(sc.disable_ads ? 1 : 0);
    } else if (req.type == "RequestRankData_v93") {
      if (!sc.answer_nickname) return;
      int32_t err = sc.nickname_error;
      // A taken nickname overrides the scripted error code.
      for (const auto& t : sc.taken_nicknames)
        if (req.fields.count("NickName") && req.fields.at("NickName") == t)
          err = code::SameNickname;
      head("ResponseInputData_v93", err);
    } else if (req.type == "RequestRankListData_v93") {
      if (!sc.answer_rank_list) return;
      head("ResponseRankListData_v93", sc.rank_list_error);
      // The global list comes first, then the country list, in the same layout: a 16-bit row
      // count, the rows as JSON strings, the player's own rank in binary form and the next change
      // time. The rows and ranks are written even when the scripted error is not success.
      for (int list = 0; list < 2; ++list) {
        int rows = list == 0 ? sc.global_rows : sc.country_rows;
        W16(m, static_cast<uint16_t>(rows));
        for (int i = 0; i < rows; ++i) {
          // Rows are derived from their index, so a test can predict them: i = 9 gives rank 10,
          // stage 991, star 2991, flag 63 and "player10" plus padding.
          Row r{i + 1, 1000 - i, 3000 - i, (i * 7) % 176,
                "player" + std::to_string(i + 1) + std::string(sc.nickname_padding, 'x')};
          WStr(m, RowJson(r));
        }
        W32(m, static_cast<uint32_t>(sc.my_rank.rank));
        W32(m, static_cast<uint32_t>(sc.my_rank.stage));
        W32(m, static_cast<uint32_t>(sc.my_rank.star));
        W32(m, static_cast<uint32_t>(sc.my_rank.flag));
        WStr(m, sc.my_rank.nickname);
        W64(m, static_cast<uint64_t>(sc.next_change_ticks));
      }
    } else if (req.type == "RequestReflashRankData_v93") {
      if (!sc.answer_submit) return;
      head("ResponseReflashRankData_v93", sc.submit_error);
    }
    if (sc.reply_delay.count() > 0) {
      delayed.push_back({Now() + sc.reply_delay.count(), s.addr, s.conn_time, m});
    } else {
      QueueReliable(s, m);
    }
  }

  // Cuts a message into packets that fit datagram_size and appends them to the session's queue.
  // Bytes 1 and 2 stay zero here because Tick assigns the sequence when the packet enters the
  // window. datagram_size must be larger than the 10-byte fragment header.
  void QueueReliable(Session& s, const std::vector<uint8_t>& msg) {
    const std::size_t mtu = static_cast<std::size_t>(opt.datagram_size);
    const uint8_t num = static_cast<uint8_t>(s.num << 5);
    if (msg.size() + 4 <= mtu) {
      std::vector<uint8_t> p = {static_cast<uint8_t>(1 | num), 0, 0, 2};
      p.insert(p.end(), msg.begin(), msg.end());
      s.queue.push_back(p);
      return;
    }
    const std::size_t chunk = mtu - 10;
    // Rounds up. At 1024 bytes per datagram a chunk is 1014, so a 3000-byte message makes (3000 +
    // 1013) / 1014 = 3 fragments, the last one with 972 bytes.
    const std::size_t n = (msg.size() + chunk - 1) / chunk;
    const uint16_t id = s.frag_id++;
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<uint8_t> p = {static_cast<uint8_t>(0x81 | num), 0, 0, 2};
      W16(p, id);
      W16(p, static_cast<uint16_t>(i));
      W16(p, static_cast<uint16_t>(n));
      std::size_t b = i * chunk, e = std::min(msg.size(), b + chunk);
      p.insert(p.end(), msg.begin() + b, msg.begin() + e);
      s.queue.push_back(p);
    }
  }

  // Packs the gathered packets into as few datagrams as their order allows. A packet with no
  // company goes out as it is, without the merged wrapper, which is why lone keeps a copy of the
  // latest one.
  void Flush(Session& s) {
    const std::size_t mtu = static_cast<std::size_t>(opt.datagram_size);
    std::vector<uint8_t> merged;
    std::vector<uint8_t> lone;
    int count = 0;
    auto emit = [&] {
      if (count == 1) SendDatagram(lone, s.addr);
      if (count > 1) SendDatagram(merged, s.addr);
      merged.clear();
      count = 0;
    };
    for (auto& p : s.out) {
      // Three bytes is the cost of wrapping a first packet: the kind byte and its length. A packet
      // too large for that goes alone, after emit has sent what was gathered before it, so the
      // order holds.
      if (p.size() + 3 > mtu) {
        emit();
        SendDatagram(p, s.addr);
        continue;
      }
      if (count > 0 && merged.size() + 2 + p.size() > mtu) emit();
      if (count == 0) merged.push_back(12);
      W16(merged, static_cast<uint16_t>(p.size()));
      merged.insert(merged.end(), p.begin(), p.end());
      lone = p;
      ++count;
    }
    emit();
    s.out.clear();
  }

  // Runs once per pass of the server thread. Due replies are queued first, so they can enter the
  // window and be sent in this same pass, and each session ends with its Flush.
  void Tick() {
    const double now = Now();
    const double dt = now - last_tick;
    last_tick = now;
    for (auto it = delayed.begin(); it != delayed.end();) {
      if (it->at > now) {
        ++it;
        continue;
      }
      Session* s = Find(it->addr);
      if (s && s->conn_time == it->conn_time) QueueReliable(*s, it->msg);
      it = delayed.erase(it);
    }
    for (std::size_t i = 0; i < sessions.size();) {
      Session& s = sessions[i];
      if (now - s.last_heard > 5000) {
        sessions.erase(sessions.begin() + i);
        // The index stays put, because the erase moved the next session into this position.
        continue;
      }
      // Stopping at 64 outstanding packets keeps a new one from overwriting a slot that still
      // waits for its ack.
      while (!s.queue.empty() && Dist(s.snext, s.sstart) < 64) {
        Waiting& w = s.win[s.snext % 64];
        w.pkt = std::move(s.queue.front());
        s.queue.pop_front();
        w.pkt[1] = s.snext & 0xFF;
        w.pkt[2] = s.snext >> 8;
        w.used = true;
        w.last_sent = -1;
        s.snext = (s.snext + 1) % 32768;
      }
      // Sends new packets and repeats those unacknowledged for resend_delay. The slot keeps its
      // packet, so a repeat carries the same sequence number.
      for (uint16_t q = s.sstart; q != s.snext; q = (q + 1) % 32768) {
        Waiting& w = s.win[q % 64];
        if (w.used && (w.last_sent < 0 || now - w.last_sent >= opt.resend_delay.count())) {
          s.out.push_back(w.pkt);
          w.last_sent = now;
        }
      }
      // One ack per tick covers everything received since the last, as the bitmap reports the
      // whole window.
      if (s.owe_ack) {
        std::vector<uint8_t> ack = {static_cast<uint8_t>(2 | (s.num << 5))};
        W16(ack, s.rstart);
        ack.push_back(2);
        W64(ack, s.bits);
        ack.push_back(0);
        s.out.push_back(ack);
        s.owe_ack = false;
      }
      s.ping_timer += dt;
      if (s.ping_timer >= 1000) {
        s.ping_timer = 0;
        s.ping_seq = static_cast<uint16_t>(s.ping_seq + 1);
        std::vector<uint8_t> ping = {static_cast<uint8_t>(3 | (s.num << 5))};
        W16(ping, s.ping_seq);
        s.out.push_back(ping);
      }
      Flush(s);
      ++i;
    }
    // Held datagrams go out after the sessions have flushed, so they land behind datagrams that
    // were created later.
    for (auto it = reordered.begin(); it != reordered.end();) {
      if (it->release <= now) {
        RawSend(it->data, it->to);
        it = reordered.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// The random generator is seeded only here, so equal options start from the same fault sequence,
// and a later SetFaults continues it without reseeding.
Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->opt = std::move(options);
  impl_->rng.seed(impl_->opt.faults.seed);
}

Server::~Server() {
  Stop();
}

// Calling it while running changes nothing and returns true. The socket is bound before the thread
// starts, so Port is valid as soon as this returns true.
bool Server::Start() {
  if (running_) return true;
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(impl_->opt.port);
  socklen_t len = sizeof(a);
  // getsockname reads back the port the system picked when the options ask for port 0.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return false;
  }
  port_ = ntohs(a.sin_port);
  impl_->fd = fd;
  impl_->start = std::chrono::steady_clock::now();
  running_ = true;
  thread_ = std::thread([this] {
    std::vector<uint8_t> buf(65536);
    while (running_) {
      if (impl_->Now() > static_cast<double>(impl_->opt.time_limit.count())) break;
      // The 5 ms limit keeps Tick running when nothing arrives. The wait happens outside the lock,
      // so calls from the test are not held up by it.
      pollfd pfd{impl_->fd, POLLIN, 0};
      ::poll(&pfd, 1, 5);
      std::lock_guard lock(impl_->mu);
      // The cap of 256 datagrams per pass makes sure Tick gets its turn under heavy traffic. The
      // socket is non-blocking, so an empty one ends the loop with a negative result.
      for (int i = 0; i < 256; ++i) {
        sockaddr_in from{};
        socklen_t flen = sizeof(from);
        ssize_t n = ::recvfrom(impl_->fd, buf.data(), buf.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &flen);
        if (n < 0) break;
        impl_->OnDatagram(std::vector<uint8_t>(buf.begin(), buf.begin() + n), from);
      }
      impl_->Tick();
    }
    running_ = false;
  });
  return true;
}

// The thread is joined before the socket is closed, so it never polls a closed descriptor.
// Repeated calls, or one without a Start, do nothing further; the destructor relies on that.
void Server::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  if (impl_->fd >= 0) ::close(impl_->fd);
  impl_->fd = -1;
}

void Server::SetScript(const Script& script) {
  std::lock_guard lock(impl_->mu);
  impl_->opt.script = script;
}
void Server::SetFaults(const Faults& faults) {
  std::lock_guard lock(impl_->mu);
  impl_->opt.faults = faults;
}
// This and the getters below return copies taken under the lock, so the result is a snapshot that
// later traffic does not change.
Counters Server::GetCounters() const {
  std::lock_guard lock(impl_->mu);
  return impl_->counters;
}
std::vector<Request> Server::Requests() const {
  std::lock_guard lock(impl_->mu);
  return impl_->requests;
}
std::vector<double> Server::ConnectRequestTimes() const {
  std::lock_guard lock(impl_->mu);
  return impl_->connect_times;
}
std::vector<std::vector<uint8_t>> Server::EchoedMessages() const {
  std::lock_guard lock(impl_->mu);
  return impl_->echoed;
}
// A client that vanished without a disconnect is still counted until it has been silent for more
// than 5 seconds.
int Server::ConnectedSessions() const {
  std::lock_guard lock(impl_->mu);
  return static_cast<int>(impl_->sessions.size());
}
// Only queues the message; the server thread sends it on a later tick, with the usual resends and
// simulated faults.
void Server::SendMessageToAll(const std::vector<uint8_t>& message) {
  std::lock_guard lock(impl_->mu);
  for (auto& s : impl_->sessions) impl_->QueueReliable(s, message);
}
// Goes out at once and unchanged, without a sequence number, resend or simulated fault, so a test
// can deliver malformed bytes exactly.
void Server::SendDatagramToAll(const std::vector<uint8_t>& datagram) {
  std::lock_guard lock(impl_->mu);
  for (auto& s : impl_->sessions) impl_->RawSend(datagram, s.addr);
}
// Each client gets a single disconnect packet with its connect time, and the sessions are dropped
// without waiting for a confirmation. Messages still queued for them are lost.
void Server::DisconnectAll() {
  std::lock_guard lock(impl_->mu);
  for (auto& s : impl_->sessions) {
    std::vector<uint8_t> d = {static_cast<uint8_t>(7 | (s.num << 5))};
    W64(d, static_cast<uint64_t>(s.conn_time));
    impl_->RawSend(d, s.addr);
  }
  impl_->sessions.clear();
}

// Splits at the last colon and requires a host before it and a port from 1 to 65535 with nothing
// after it. "host:80x" fails because parsing stops at the x, and "host:" because an empty number
// reads as 0.
std::optional<Endpoint> ExternalServerFromEnv() {
  const char* v = std::getenv("ZENTROVALLE_TEST_RANKING_SERVER");
  if (!v || !*v) return std::nullopt;
  std::string s(v);
  auto colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  char* end = nullptr;
  long port = std::strtol(s.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || port <= 0 || port > 65535) return std::nullopt;
  return Endpoint{s.substr(0, colon), static_cast<uint16_t>(port)};
}

// A variable that is set but empty counts as unset.
std::string ExternalServerKey() {
  const char* v = std::getenv("ZENTROVALLE_TEST_RANKING_KEY");
  return (v && *v) ? std::string(v) : Options{}.key;
}

}  // namespace ranking_peer
