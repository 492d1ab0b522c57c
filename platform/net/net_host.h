#pragma once
// The socket-free core of a client end point: routes each received datagram to the one peer
// whose address it came from, splits merged datagrams, drops malformed packets, and answers
// traffic from end points it has no peer for. Single-threaded; NetManager locks around it.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/net/net_peer.h"

namespace zv {

class NetHost {
 public:
  NetHost(const NetSettings& settings, PeerOutput& out, NetPeer::UtcClock utc_clock = UtcTicksNow)
      : settings_(settings), out_(out), utc_clock_(std::move(utc_clock)) {}

  // A fresh peer in the connecting state; an earlier peer is told we leave and dropped.
  void Connect(PeerId id, const NetAddress& remote, std::span<const uint8_t> connect_data,
               NetTime now);
  void ProcessDatagram(const NetAddress& from, std::span<const uint8_t> datagram, NetTime now);
  void Update(NetTime now);

  bool Send(PeerId id, std::span<const uint8_t> message, DeliveryMethod method);
  void DisconnectPeer(PeerId id, NetTime now);
  // Our stop: one disconnect to a live peer, then forget it.
  void Shutdown();

  PeerState StateOf(PeerId id) const;
  const NetPeer* peer() const { return peer_.get(); }
  uint64_t malformed_datagrams() const { return malformed_; }
  uint64_t foreign_datagrams() const { return foreign_; }

 private:
  void ProcessFromPeer(std::span<const uint8_t> packet, NetTime now, bool inside_merged);
  void AnswerStranger(const NetAddress& from, std::span<const uint8_t> datagram);
  void DropFinishedPeer();

  NetSettings settings_;
  PeerOutput& out_;
  NetPeer::UtcClock utc_clock_;
  std::unique_ptr<NetPeer> peer_;
  uint64_t malformed_ = 0;
  uint64_t foreign_ = 0;
};

}  // namespace zv
