/*
 * Drives a client host with datagrams handed straight to it, so no socket or real clock is
 * involved. FakeClient connects in its constructor, Receive feeds in bytes as if from the server,
 * and Advance moves the time that the host's Update acts on. What the host sends or raises lands
 * in FakeWire, where a test counts or compares it.
 */
#pragma once
// A NetHost on a fake clock, with every datagram it sends and every event it raises kept.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/net/byte_io.h"
#include "platform/net/net_host.h"

namespace net_test {

using namespace std::chrono_literals;

// The fixed clock reading also serves as the connection's id, so a packet built from a value one
// tick off belongs to another connection.
inline constexpr int64_t kUtcTicks = 638000000000000000LL;

struct Sent {
  zv::NetAddress to;
  std::vector<uint8_t> bytes;
};

class FakeWire : public zv::PeerOutput {
 public:
  void SendDatagram(const zv::NetAddress& to, std::span<const uint8_t> d) override {
    sent.push_back({to, std::vector<uint8_t>(d.begin(), d.end())});
  }
  void PushEvent(zv::NetEvent e) override { events.push_back(std::move(e)); }

  // Datagrams whose first packet (after splitting merged ones) has the kind.
  std::vector<std::vector<uint8_t>> PacketsOfKind(zv::PacketKind kind) const {
    std::vector<std::vector<uint8_t>> out;
    for (const Sent& s : sent) {
      for (auto& p : Split(s.bytes)) {
        if ((p[0] & 0x1F) == static_cast<uint8_t>(kind)) out.push_back(p);
      }
    }
    return out;
  }
  // Kind 12 marks a merged datagram: after the kind byte, entries of a two-byte little-endian
  // length and that many bytes. An entry that overruns the end stops the walk, and those before it
  // are kept.
  static std::vector<std::vector<uint8_t>> Split(const std::vector<uint8_t>& d) {
    if (d.empty() || (d[0] & 0x1F) != 12) return {d};
    std::vector<std::vector<uint8_t>> out;
    std::size_t off = 1;
    while (off + 2 <= d.size()) {
      std::size_t len = d[off] | (d[off + 1] << 8);
      if (off + 2 + len > d.size()) break;
      out.emplace_back(d.begin() + off + 2, d.begin() + off + 2 + len);
      off += 2 + len;
    }
    return out;
  }
  int CountEvents(zv::NetEvent::Type t) const {
    int n = 0;
    for (auto& e : events) n += e.type == t;
    return n;
  }

  std::vector<Sent> sent;
  std::vector<zv::NetEvent> events;
};

// A client host connecting to 127.0.0.1:5600 at t = 0, with a fixed UTC clock.
struct FakeClient {
  // Must stay declared before host, which is given it while being built.
  FakeWire wire;
  zv::NetHost host{zv::NetSettings{}, wire, [] { return kUtcTicks; }};
  zv::NetAddress server = zv::NetAddress::Loopback4(5600);
  zv::NetTime now{0};
  std::vector<uint8_t> key = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'};

  FakeClient() { host.Connect(1, server, key, now); }

  // Steps are whole, so an uneven time is overshot: 1000 ms in 15 ms steps takes 67 updates and
  // moves 1005 ms.
  void Advance(std::chrono::milliseconds d, std::chrono::milliseconds step = 15ms) {
    for (auto t = 0ms; t < d; t += step) {
      now += step;
      host.Update(now);
    }
  }
  void Receive(const std::vector<uint8_t>& d) { host.ProcessDatagram(server, d, now); }
  void Accept(uint8_t number = 0) { Receive(zv::BuildConnectAccept(kUtcTicks, number, false)); }
  zv::PeerState State() const { return host.StateOf(1); }
};

// A channeled packet on the reliable ordered channel as the server would send it.
inline std::vector<uint8_t> Channeled(uint16_t seq, const std::vector<uint8_t>& payload,
                                      uint8_t number = 0) {
  std::vector<uint8_t> p(4 + payload.size());
  p[0] = zv::MakeHeaderByte(zv::PacketKind::Channeled, number);
  zv::StoreU16(p.data() + 1, seq);
  p[3] = 2;
  std::copy(payload.begin(), payload.end(), p.begin() + 4);
  return p;
}

inline std::vector<uint8_t> Merge(const std::vector<std::vector<uint8_t>>& packets) {
  std::vector<uint8_t> d = {12};
  for (auto& p : packets) {
    d.push_back(p.size() & 0xFF);
    d.push_back(p.size() >> 8);
    d.insert(d.end(), p.begin(), p.end());
  }
  return d;
}

}  // namespace net_test
