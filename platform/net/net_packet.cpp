/*
 * Lays out the fixed packets byte by byte and decides which incoming datagrams are long enough to
 * be parsed. Every layout starts with one header byte that packs the kind, the connection number
 * and the fragment flag. ValidatePacket leans on HeaderSize, so a packet that passes can have its
 * fixed header fields read without another length check; anything beyond them is for the handler
 * to check.
 */
#include "platform/net/net_packet.h"

#include <chrono>

#include "platform/net/byte_io.h"

namespace zv {

// Gives the minimum length, not the full one: an Ack yields 4 although BuildAck writes 13 bytes,
// so validation alone does not prove that the bit mask is present.
int HeaderSize(PacketKind kind) {
  switch (kind) {
    case PacketKind::Channeled:
    case PacketKind::Ack:
      return 4;
    case PacketKind::Ping:
      return 3;
    case PacketKind::Pong:
      return 11;
    case PacketKind::ConnectRequest:
      return 14;
    case PacketKind::ConnectAccept:
      return 11;
    case PacketKind::Disconnect:
      return 9;
    default:
      return 1;
  }
}

std::optional<PacketHeader> ValidatePacket(std::span<const uint8_t> packet) {
  if (packet.empty()) return std::nullopt;
  if ((packet[0] & 0x1F) > kMaxPacketKind) return std::nullopt;
  PacketHeader h = ParseHeaderByte(packet[0]);
  // The fragment flag adds 6 bytes whatever the kind: a fragmented channeled packet needs 4 + 6 =
  // 10 bytes, which covers the fields NetPeer reads at offsets 4, 6 and 8.
  std::size_t need = static_cast<std::size_t>(HeaderSize(h.kind)) + (h.fragmented ? 6 : 0);
  if (packet.size() < need) return std::nullopt;
  return h;
}

std::vector<uint8_t> BuildConnectRequest(int64_t connection_time,
                                         std::span<const uint8_t> target_address,
                                         std::span<const uint8_t> connection_data) {
  ByteWriter w(kConnectRequestHeaderSize + target_address.size() + connection_data.size());
  w.PutU8(MakeHeaderByte(PacketKind::ConnectRequest, 0));
  w.PutI32(kProtocolId);
  w.PutI64(connection_time);
  // The address length has one byte, so the address may be at most 255 bytes. The connection data
  // has no length field and runs to the end of the packet.
  w.PutU8(static_cast<uint8_t>(target_address.size()));
  w.PutBytes(target_address);
  w.PutBytes(connection_data);
  return std::move(w.Bytes());
}

std::vector<uint8_t> BuildConnectAccept(int64_t connection_id, uint8_t connection_number,
                                        bool reused) {
  ByteWriter w(kConnectAcceptSize);
  w.PutU8(MakeHeaderByte(PacketKind::ConnectAccept, connection_number));
  w.PutI64(connection_id);
  w.PutU8(connection_number);
  w.PutU8(reused ? 1 : 0);
  return std::move(w.Bytes());
}

std::vector<uint8_t> BuildDisconnect(int64_t connection_time, uint8_t connection_number) {
  ByteWriter w(kDisconnectHeaderSize);
  w.PutU8(MakeHeaderByte(PacketKind::Disconnect, connection_number));
  w.PutI64(connection_time);
  return std::move(w.Bytes());
}

std::vector<uint8_t> BuildPing(uint16_t sequence, uint8_t connection_number) {
  ByteWriter w(kPingSize);
  w.PutU8(MakeHeaderByte(PacketKind::Ping, connection_number));
  w.PutU16(sequence);
  return std::move(w.Bytes());
}

std::vector<uint8_t> BuildPong(uint16_t sequence, int64_t utc_ticks, uint8_t connection_number) {
  ByteWriter w(kPongSize);
  w.PutU8(MakeHeaderByte(PacketKind::Pong, connection_number));
  w.PutU16(sequence);
  w.PutI64(utc_ticks);
  return std::move(w.Bytes());
}

std::vector<uint8_t> BuildAck(uint16_t window_start, uint8_t channel_id, uint64_t bits,
                              uint8_t connection_number) {
  ByteWriter w(kAckPacketSize);
  w.PutU8(MakeHeaderByte(PacketKind::Ack, connection_number));
  w.PutU16(window_start);
  w.PutU8(channel_id);
  w.PutU64(bits);  // byte 4 + i/8, bit i%8: little-endian order of a 64-bit mask
  w.PutU8(0);
  return std::move(w.Bytes());
}

// The size stands at byte 1 and again in the last four bytes, so `size` must be at least 1 + 4 + 4
// = 9 to keep the two copies apart.
std::vector<uint8_t> BuildSizeProbe(int size, uint8_t connection_number) {
  std::vector<uint8_t> p(static_cast<std::size_t>(size), 0);
  p[0] = MakeHeaderByte(PacketKind::SizeProbe, connection_number);
  StoreU32(p.data() + 1, static_cast<uint32_t>(size));
  StoreU32(p.data() + size - 4, static_cast<uint32_t>(size));
  return p;
}

std::vector<uint8_t> BuildSimple(PacketKind kind, uint8_t connection_number) {
  return {MakeHeaderByte(kind, connection_number)};
}

std::vector<uint8_t> BuildPeerNotFoundLong(bool flag, int64_t connection_time) {
  ByteWriter w(kPeerNotFoundLongSize);
  w.PutU8(MakeHeaderByte(PacketKind::PeerNotFound, 0));
  w.PutU8(flag ? 1 : 0);
  w.PutI64(connection_time);
  return std::move(w.Bytes());
}

int64_t UtcTicksNow() {
  // Ticks from year 1 to the Unix epoch.
  constexpr int64_t kEpochTicks = 621355968000000000LL;
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // One tick is 100 ns, so one second past the epoch adds 1,000,000,000 / 100 = 10,000,000 ticks.
  return kEpochTicks +
         std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
}

}  // namespace zv
