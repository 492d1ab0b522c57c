/*
 * Runs one connection as a state machine: Connecting, Connected, ShuttingDown, Disconnected.
 * ProcessPacket reacts to incoming packets and Update advances the timers; both put their answers
 * in out_packets_, which leaves only through Flush. Update ends with a flush, while packets queued
 * by Send or ProcessPacket wait for the next one. Events skip that queue and go straight to
 * PeerOutput. The connection time chosen at construction identifies the connection in the
 * handshake and in disconnects, while the connection number from the accept marks the other
 * packets.
 */
#include "platform/net/net_peer.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "platform/net/byte_io.h"

namespace zv {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

// Fires once when the accumulator reaches the period; keeps the remainder so the average period
// stays exact, but never lets a long stall turn into a burst.
bool Tick(NetTime& acc, NetTime dt, NetTime period) {
  acc += dt;
  if (acc < period) return false;
  // With a period of 100 ms and 90 ms gathered, a step of 30 ms fires and keeps 20 ms. A step of
  // 250 ms leaves 240 ms, still over a period, so it fires once and starts again from zero.
  acc -= period;
  if (acc >= period) acc = NetTime{};
  return true;
}

}  // namespace

const char* ToString(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::ConnectionFailed:
      return "connection failed";
    case DisconnectReason::Timeout:
      return "timeout";
    case DisconnectReason::RemoteConnectionClose:
      return "remote connection close";
    case DisconnectReason::ConnectionRejected:
      return "connection rejected";
    case DisconnectReason::InvalidProtocol:
      return "invalid protocol";
    case DisconnectReason::DisconnectPeerCalled:
      return "disconnect called";
    case DisconnectReason::UnknownHost:
      return "unknown host";
    case DisconnectReason::SocketError:
      return "socket error";
  }
  return "unknown";
}

// connection_time_ is read through the member utc_clock_, because the parameter has been moved
// from by then. This relies on utc_clock_ being declared before connection_time_ in the class. The
// request is kept so that each resend carries the same connection time, which TryAccept expects
// back.
NetPeer::NetPeer(PeerId id, const NetAddress& remote, std::span<const uint8_t> connect_data,
                 const NetSettings& settings, NetTime now, UtcClock utc_clock, PeerOutput& out)
    : id_(id),
      remote_(remote),
      settings_(settings),
      utc_clock_(std::move(utc_clock)),
      out_(out),
      connection_time_(utc_clock_()),
      last_update_(now),
      last_received_(now),
      resend_delay_(duration_cast<microseconds>(settings.initial_resend_delay)) {
  std::vector<uint8_t> target = remote.ToWireForm();
  connect_request_ = BuildConnectRequest(connection_time_, target, connect_data);
  Queue(connect_request_);
  stats_.connect_requests_sent = 1;
}

void NetPeer::Update(NetTime now) {
  // A `now` earlier than the last one counts as no time passed, so the timers cannot run
  // backwards.
  NetTime dt = std::max(NetTime{}, now - last_update_);
  last_update_ = now;
  switch (state_) {
    case PeerState::Connecting:
      if (Tick(connect_timer_, dt, settings_.reconnect_delay)) {
        // The constructor's request is not counted here. With a maximum of 10, ticks 1 to 10
        // resend, making 11 requests in all, and tick 11 gives up.
        if (++connect_attempts_ > settings_.max_connect_attempts) {
          End(DisconnectReason::ConnectionFailed);
          break;
        }
        Queue(connect_request_);
        ++stats_.connect_requests_sent;
      }
      break;
    case PeerState::ShuttingDown:
      // This measures silence, not the length of the shutdown: ProcessPacket renews last_received_
      // while the remote still sends with our connection number. No event is pushed here, since
      // Disconnect has already reported the end.
      if (now - last_received_ > settings_.disconnect_timeout) {
        state_ = PeerState::Disconnected;
        break;
      }
      if (Tick(shutdown_timer_, dt, settings_.shutdown_resend_delay)) {
        Queue(BuildDisconnect(connection_time_, connection_number_));
      }
      break;
    case PeerState::Connected: {
      if (now - last_received_ > settings_.disconnect_timeout) {
        End(DisconnectReason::Timeout);
        break;
      }
      if (Tick(ping_timer_, dt, settings_.ping_interval)) {
        // A new ping replaces one still waiting, and HandlePong accepts only the latest sequence,
        // so a pong that takes longer than the ping interval is not measured.
        ping_sequence_ = static_cast<uint16_t>(ping_sequence_ + 1);
        ping_waiting_ = true;
        ping_sent_at_ = now;
        Queue(BuildPing(ping_sequence_, connection_number_));
      }
      // Folds the history into a single sample so that newer pings weigh more. A sum of 300 ms
      // over 6 pongs becomes 50 ms over 1, and a following pong of 70 ms then moves the average to
      // 60 ms.
      if (Tick(ping_average_timer_, dt, settings_.ping_average_restart) && ping_count_ > 0) {
        ping_sum_ms_ = ping_sum_ms_ / ping_count_;
        ping_count_ = 1;
      }
      if (!size_probe_done_ && Tick(size_probe_timer_, dt, settings_.size_probe_period)) {
        // Attempts count for the next size step only and restart when it is answered. With a limit
        // of 4, four probes go out, and a fifth tick without an answer settles on the current
        // size.
        if (size_step_ + 1 >= static_cast<int>(kDatagramSizeSteps.size()) ||
            size_probe_attempts_ >= settings_.size_probe_attempts) {
          size_probe_done_ = true;
        } else {
          ++size_probe_attempts_;
          Queue(BuildSizeProbe(kDatagramSizeSteps[size_step_ + 1], connection_number_));
        }
      }
      if (auto ack = channel_.TakeAck(connection_number_)) Queue(std::move(*ack));
      channel_.SendPending(now, resend_delay_, [this](std::span<const uint8_t> p) {
        // Copies the packet because the queue keeps it until Flush, after this callback has
        // returned.
        Queue(std::vector<uint8_t>(p.begin(), p.end()));
      });
      stats_.resends = channel_.resends();
      break;
    }
    case PeerState::Disconnected:
      break;
  }
  // Flushing outside the switch also sends what was queued just before the peer ended, such as the
  // ShutdownOk from HandleDisconnect.
  Flush();
}

// Packs small packets behind one Merged header byte, each with a two-byte length: packets of 3 and
// 13 bytes make 1 + 2 + 3 + 2 + 13 = 21 bytes. A packet left alone in its group is sent as it is,
// without the wrapper. `lone` points into out_packets_, so nothing may be queued while this runs.
void NetPeer::Flush() {
  if (out_packets_.empty()) return;
  const std::size_t mtu = static_cast<std::size_t>(datagram_size());
  std::vector<uint8_t> merged;
  const std::vector<uint8_t>* lone = nullptr;
  int count = 0;
  auto emit = [&] {
    if (count == 1) out_.SendDatagram(remote_, *lone);
    if (count > 1) out_.SendDatagram(remote_, merged);
    merged.clear();
    count = 0;
  };
  for (const auto& p : out_packets_) {
    // With a limit of 100, a packet of 77 bytes goes alone and one of 76 may be merged. So a
    // packet that gets past this test fits into an empty merged datagram. Emitting the gathered
    // group first keeps the sending order.
    if (p.size() + 23 >= mtu) {
      emit();
      out_.SendDatagram(remote_, p);
      continue;
    }
    if (count > 0 && merged.size() + 2 + p.size() > mtu) emit();
    if (count == 0) merged.push_back(MakeHeaderByte(PacketKind::Merged, 0));
    uint8_t len[2];
    StoreU16(len, static_cast<uint16_t>(p.size()));
    merged.insert(merged.end(), len, len + 2);
    merged.insert(merged.end(), p.begin(), p.end());
    lone = &p;
    ++count;
  }
  emit();
  out_packets_.clear();
}

bool NetPeer::Send(std::span<const uint8_t> message, DeliveryMethod method) {
  if (state_ != PeerState::Connected) return false;
  // size_step_ only ever grows, so a reliable packet framed for today's limit still fits when it
  // is resent later.
  const std::size_t mtu = static_cast<std::size_t>(datagram_size());
  if (method == DeliveryMethod::Unreliable) {
    // Unreliable messages are not fragmented; one that does not fit in a single datagram with its
    // header byte is refused.
    if (message.size() + 1 > mtu) return false;
    std::vector<uint8_t> p;
    p.reserve(message.size() + 1);
    p.push_back(MakeHeaderByte(PacketKind::Unreliable, connection_number_));
    p.insert(p.end(), message.begin(), message.end());
    Queue(std::move(p));
    return true;
  }
  if (method != DeliveryMethod::ReliableOrdered) return false;

  const uint8_t header = MakeHeaderByte(PacketKind::Channeled, connection_number_);
  if (message.size() + kChanneledHeaderSize <= mtu) {
    std::vector<uint8_t> p(kChanneledHeaderSize, 0);
    p[0] = header;
    p[3] = kReliableOrderedChannelId;
    p.insert(p.end(), message.begin(), message.end());
    channel_.Enqueue(std::move(p));
    return true;
  }
  const std::size_t chunk = mtu - kFragmentHeaderSize;
  // Rounds up: with a limit of 1000 a chunk is 990 bytes, so a message of 2000 gives (2000 + 989)
  // / 990 = 3 parts of 990, 990 and 20 bytes.
  const std::size_t parts = (message.size() + chunk - 1) / chunk;
  // Part index and count are 16-bit fields. The test comes before an id is taken or a part
  // enqueued, so a refused message leaves nothing half sent.
  if (parts >= 65536) {
    spdlog::warn("net: message of {} bytes is too large to send", message.size());
    return false;
  }
  const uint16_t fragment_id = next_fragment_id_++;
  for (std::size_t i = 0; i < parts; ++i) {
    std::size_t begin = i * chunk;
    std::size_t len = std::min(chunk, message.size() - begin);
    std::vector<uint8_t> p(kFragmentHeaderSize, 0);
    p[0] = MakeHeaderByte(PacketKind::Channeled, connection_number_, true);
    p[3] = kReliableOrderedChannelId;
    StoreU16(p.data() + 4, fragment_id);
    StoreU16(p.data() + 6, static_cast<uint16_t>(i));
    StoreU16(p.data() + 8, static_cast<uint16_t>(parts));
    p.insert(p.end(), message.begin() + static_cast<std::ptrdiff_t>(begin),
             message.begin() + static_cast<std::ptrdiff_t>(begin + len));
    channel_.Enqueue(std::move(p));
  }
  return true;
}

// Reports the end at once, without waiting for the remote, so the later change to Disconnected
// must stay silent. Renewing last_received_ gives the shutdown a full time-out of its own. Packets
// already queued leave ahead of the disconnect, but messages still waiting in the channel do not,
// because Update serves it only while Connected. A second call has no effect.
void NetPeer::Disconnect(NetTime now) {
  if (state_ != PeerState::Connected && state_ != PeerState::Connecting) return;
  out_.PushEvent(NetEvent::MakeDisconnected(id_, DisconnectReason::DisconnectPeerCalled));
  state_ = PeerState::ShuttingDown;
  last_received_ = now;
  shutdown_timer_ = NetTime{};
  Queue(BuildDisconnect(connection_time_, connection_number_));
  Flush();
}

void NetPeer::SendDisconnectNow() {
  if (state_ == PeerState::Disconnected) return;
  // Drops whatever was gathered, so the last datagram holds the disconnect alone. No event is
  // pushed on this path.
  out_packets_.clear();
  Queue(BuildDisconnect(connection_time_, connection_number_));
  Flush();
  state_ = PeerState::Disconnected;
}

// Expects a packet that passed ValidatePacket, since handlers read header fields at fixed offsets.
// Merged datagrams have to be split by the caller, as the Merged kind itself is ignored here.
void NetPeer::ProcessPacket(const PacketHeader& h, std::span<const uint8_t> p, NetTime now) {
  switch (state_) {
    case PeerState::Connecting:
      if (h.kind == PacketKind::ConnectAccept) {
        TryAccept(p, now);
      } else if (h.kind == PacketKind::Disconnect) {
        HandleDisconnect(h, p);
      } else if (h.kind == PacketKind::InvalidProtocol) {
        End(DisconnectReason::InvalidProtocol);
      }
      return;  // nothing else means anything before the accept
    case PeerState::ShuttingDown:
      if (h.kind == PacketKind::ShutdownOk) {
        state_ = PeerState::Disconnected;
      } else if (h.connection_number == connection_number_) {
        last_received_ = now;
      }
      return;
    case PeerState::Connected:
      ProcessConnected(h, p, now);
      return;
    case PeerState::Disconnected:
      return;
  }
}

void NetPeer::TryAccept(std::span<const uint8_t> p, NetTime now) {
  if (p.size() != kConnectAcceptSize) {
    ++stats_.packets_dropped;
    return;
  }
  const int64_t id = static_cast<int64_t>(LoadU64(p.data() + 1));
  const uint8_t number = p[9];
  const uint8_t reused = p[10];
  // The number must fit the two header bits, hence 0 to 3, and the id must echo our connection
  // time, so an accept meant for another attempt is dropped. Further accepts caused by resent
  // requests are ignored once Connected, which keeps the connected event single.
  if (number > 3 || reused > 1 || id != connection_time_) {
    ++stats_.packets_dropped;
    return;
  }
  connection_number_ = number;
  state_ = PeerState::Connected;
  last_received_ = now;
  ping_timer_ = size_probe_timer_ = ping_average_timer_ = NetTime{};
  out_.PushEvent(NetEvent::MakeConnected(id_));
}

void NetPeer::HandleDisconnect(const PacketHeader& h, std::span<const uint8_t> p) {
  // Every disconnect is confirmed, even one that does not name this connection.
  Queue(BuildSimple(PacketKind::ShutdownOk, connection_number_));
  if (p.size() < kDisconnectHeaderSize || h.connection_number != connection_number_ ||
      static_cast<int64_t>(LoadU64(p.data() + 1)) != connection_time_) {
    ++stats_.packets_dropped;
    return;
  }
  // The state before End tells the cases apart: a matching disconnect before any accept is a
  // refusal, afterwards it is a close by the remote.
  End(state_ == PeerState::Connected ? DisconnectReason::RemoteConnectionClose
                                     : DisconnectReason::ConnectionRejected);
}

// The first switch handles or discards packets before last_received_ is renewed, so those kinds do
// not keep the connection alive.
void NetPeer::ProcessConnected(const PacketHeader& h, std::span<const uint8_t> p, NetTime now) {
  // End-point packets: they name no connection number.
  switch (h.kind) {
    case PacketKind::PeerNotFound:
      // A bare one-byte notice does not end the connection. It is answered with our connection
      // time, and only a long reply with flag 1 and that same time closes it.
      if (p.size() == 1) {
        Queue(BuildPeerNotFoundLong(false, connection_time_));
      } else if (p.size() == kPeerNotFoundLongSize && p[1] == 1 &&
                 static_cast<int64_t>(LoadU64(p.data() + 2)) == connection_time_) {
        End(DisconnectReason::RemoteConnectionClose);
      }
      return;
    case PacketKind::ShutdownOk:
    case PacketKind::InvalidProtocol:
    case PacketKind::ConnectAccept:
    case PacketKind::ConnectRequest:
    case PacketKind::Merged:
    case PacketKind::UnconnectedMessage:
    case PacketKind::Broadcast:
    case PacketKind::NatMessage:
      return;
    default:
      break;
  }
  if (h.connection_number != connection_number_) {
    ++stats_.packets_dropped;
    return;
  }
  last_received_ = now;
  switch (h.kind) {
    case PacketKind::Channeled: {
      if (p[3] != kReliableOrderedChannelId) {
        ++stats_.packets_dropped;  // no other channel is open
        return;
      }
      auto r =
          channel_.ProcessPacket(p, [this](std::span<const uint8_t> d) { DeliverChanneled(d); });
      if (r == ReliableOrderedChannel::ReceiveResult::Dropped) ++stats_.packets_dropped;
      return;
    }
    case PacketKind::Ack:
      if (!channel_.ProcessAck(p)) ++stats_.packets_dropped;
      return;
    case PacketKind::Ping: {
      const uint16_t seq = LoadU16(p.data() + 1);
      // A repeated ping has distance 0 and gets no second pong.
      if (!last_pong_sequence_ || SequenceDistance(seq, *last_pong_sequence_) > 0) {
        last_pong_sequence_ = seq;
        Queue(BuildPong(seq, utc_clock_(), connection_number_));
      }
      return;
    }
    case PacketKind::Pong:
      HandlePong(p, now);
      return;
    case PacketKind::Disconnect:
      HandleDisconnect(h, p);
      return;
    case PacketKind::SizeProbe: {
      // Both size copies must equal the received length; 9 bytes is the least that holds the
      // header byte and both. The answer returns the whole packet at the same size, so the path is
      // tested in both directions.
      if (p.size() < 9 || LoadU32(p.data() + 1) != p.size() ||
          LoadU32(p.data() + p.size() - 4) != p.size()) {
        ++stats_.packets_dropped;
        return;
      }
      std::vector<uint8_t> answer(p.begin(), p.end());
      answer[0] = MakeHeaderByte(PacketKind::SizeProbeAnswer, connection_number_);
      Queue(std::move(answer));
      return;
    }
    case PacketKind::SizeProbeAnswer:
      HandleSizeProbeAnswer(p);
      return;
    case PacketKind::Unreliable:
      ++stats_.messages_received;
      out_.PushEvent(NetEvent::MakeReceive(id_, std::vector<uint8_t>(p.begin() + 1, p.end()),
                                           DeliveryMethod::Unreliable));
      return;
    default:
      return;  // empty and unknown kinds only keep the connection alive
  }
}

void NetPeer::HandlePong(std::span<const uint8_t> p, NetTime now) {
  if (p.size() < kPongSize) return;
  const uint16_t seq = LoadU16(p.data() + 1);
  // Clearing the waiting flag below makes a duplicate pong fail this test, so no ping is counted
  // twice.
  if (!ping_waiting_ || seq != ping_sequence_) return;
  ping_waiting_ = false;
  const double rtt_ms = std::chrono::duration<double, std::milli>(now - ping_sent_at_).count();
  ping_sum_ms_ += rtt_ms;
  ++ping_count_;
  stats_.average_ping_ms = ping_sum_ms_ / ping_count_;
  // An average ping of 100 ms gives 25 + 210 = 235 ms before a resend; 25 ms is the floor for an
  // average near zero.
  resend_delay_ = duration_cast<microseconds>(
      std::chrono::duration<double, std::milli>(25.0 + 2.1 * stats_.average_ping_ms));
}

void NetPeer::HandleSizeProbeAnswer(std::span<const uint8_t> p) {
  if (size_probe_done_ || size_step_ + 1 >= static_cast<int>(kDatagramSizeSteps.size())) return;
  const uint32_t next = static_cast<uint32_t>(kDatagramSizeSteps[size_step_ + 1]);
  // Only an answer for exactly the next step counts, so a late duplicate for a size already
  // adopted cannot raise the limit again.
  if (p.size() != next || LoadU32(p.data() + 1) != next ||
      LoadU32(p.data() + p.size() - 4) != next) {
    return;
  }
  ++size_step_;
  size_probe_attempts_ = 0;
  if (size_step_ + 1 >= static_cast<int>(kDatagramSizeSteps.size())) size_probe_done_ = true;
}

// Takes packets handed over by the channel and strips their headers. A fragment yields an event
// only when the assembler reports the message complete; until then it is just stored or counted as
// dropped.
void NetPeer::DeliverChanneled(std::span<const uint8_t> packet) {
  const PacketHeader h = ParseHeaderByte(packet[0]);
  if (!h.fragmented) {
    ++stats_.messages_received;
    out_.PushEvent(NetEvent::MakeReceive(
        id_, std::vector<uint8_t>(packet.begin() + kChanneledHeaderSize, packet.end()),
        DeliveryMethod::ReliableOrdered));
    return;
  }
  std::vector<uint8_t> message;
  auto r = assembler_.Add(LoadU16(packet.data() + 4), LoadU16(packet.data() + 6),
                          LoadU16(packet.data() + 8), packet.subspan(kFragmentHeaderSize), message);
  if (r == FragmentAssembler::Result::Dropped) ++stats_.packets_dropped;
  if (r != FragmentAssembler::Result::Complete) return;
  ++stats_.messages_received;
  out_.PushEvent(NetEvent::MakeReceive(id_, std::move(message), DeliveryMethod::ReliableOrdered));
}

// Called only from Connecting or Connected, where no end has been reported yet. ShuttingDown sets
// the state directly instead, which keeps a second disconnected event from being pushed.
void NetPeer::End(DisconnectReason reason) {
  state_ = PeerState::Disconnected;
  out_.PushEvent(NetEvent::MakeDisconnected(id_, reason));
}

}  // namespace zv
