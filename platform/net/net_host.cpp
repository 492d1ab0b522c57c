/*
 * Runs one peer at a time and decides what each datagram means to it. ProcessDatagram compares the
 * source with the peer's address: a match goes through ProcessFromPeer, which unpacks merged
 * packets, and anything else goes to AnswerStranger. Replies leave through out_. A peer that has
 * become disconnected is freed at the end of ProcessDatagram or Update, after the last use of
 * peer_ there.
 */
#include "platform/net/net_host.h"

#include <spdlog/spdlog.h>

#include "platform/net/byte_io.h"

namespace zv {

void NetHost::Connect(PeerId id, const NetAddress& remote, std::span<const uint8_t> connect_data,
                      NetTime now) {
  if (peer_) peer_->SendDisconnectNow();
  peer_ = std::make_unique<NetPeer>(id, remote, connect_data, settings_, now, utc_clock_, out_);
  peer_->Flush();
}

void NetHost::ProcessDatagram(const NetAddress& from, std::span<const uint8_t> datagram,
                              NetTime now) {
  if (datagram.empty()) {
    ++malformed_;
    return;
  }
  if (!peer_ || !(peer_->remote() == from)) {
    ++foreign_;
    AnswerStranger(from, datagram);
    return;
  }
  ProcessFromPeer(datagram, now, false);
  peer_->Flush();
  DropFinishedPeer();
}

void NetHost::ProcessFromPeer(std::span<const uint8_t> packet, NetTime now, bool inside_merged) {
  auto header = ValidatePacket(packet);
  if (!header) {
    ++malformed_;
    spdlog::debug("net: malformed packet of {} bytes dropped", packet.size());
    return;
  }
  if (header->kind != PacketKind::Merged) {
    peer_->ProcessPacket(*header, packet, now);
    return;
  }
  // One level of nesting only, which bounds the recursion.
  if (inside_merged) {
    ++malformed_;
    return;
  }
  // After the first byte come entries of a 16-bit length and that many bytes; a packet of 13 bytes
  // can hold entries of 5 and 3 (1 + 2 + 5 + 2 + 3). Entries ahead of a broken one have already
  // been handled.
  ByteReader r(packet.subspan(1));
  while (!r.AtEnd() && peer_->state() != PeerState::Disconnected) {
    uint16_t len = 0;
    std::span<const uint8_t> entry;
    if (!r.GetU16(len) || !r.GetBytes(len, entry)) {
      ++malformed_;  // an entry longer than what is left ends the splitting
      return;
    }
    ProcessFromPeer(entry, now, true);
  }
}

void NetHost::AnswerStranger(const NetAddress& from, std::span<const uint8_t> datagram) {
  auto header = ValidatePacket(datagram);
  if (!header) {
    ++malformed_;
    return;
  }
  switch (header->kind) {
    case PacketKind::Disconnect:
      out_.SendDatagram(from, BuildSimple(PacketKind::ShutdownOk));
      return;
    case PacketKind::PeerNotFound:
      // Byte 1 marks an echo: a 0 is sent back as 1, and a 1 gets no reply, so two ends cannot
      // bounce it for ever.
      if (datagram.size() == kPeerNotFoundLongSize && datagram[1] == 0) {
        std::vector<uint8_t> back(datagram.begin(), datagram.end());
        back[1] = 1;
        out_.SendDatagram(from, back);
      }
      return;
    case PacketKind::ShutdownOk:
    case PacketKind::InvalidProtocol:
      return;  // never answer an answer
    default:
      out_.SendDatagram(from, BuildSimple(PacketKind::PeerNotFound));
      return;
  }
}

void NetHost::Update(NetTime now) {
  if (!peer_) return;
  peer_->Update(now);
  DropFinishedPeer();
}

bool NetHost::Send(PeerId id, std::span<const uint8_t> message, DeliveryMethod method) {
  // An id from an earlier connection fails here instead of reaching the current peer.
  if (!peer_ || peer_->id() != id) return false;
  return peer_->Send(message, method);
}

void NetHost::DisconnectPeer(PeerId id, NetTime now) {
  if (peer_ && peer_->id() == id) peer_->Disconnect(now);
}

void NetHost::Shutdown() {
  if (peer_) peer_->SendDisconnectNow();
  peer_.reset();
}

PeerState NetHost::StateOf(PeerId id) const {
  if (!peer_ || peer_->id() != id) return PeerState::Disconnected;
  return peer_->state();
}

void NetHost::DropFinishedPeer() {
  if (peer_ && peer_->state() == PeerState::Disconnected) peer_.reset();
}

}  // namespace zv
