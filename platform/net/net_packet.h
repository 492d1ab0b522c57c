#pragma once
// Datagram framing: packet kinds, header sizes, validation and builders of the fixed packets.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv {

enum class PacketKind : uint8_t {
  Unreliable = 0,
  Channeled = 1,
  Ack = 2,
  Ping = 3,
  Pong = 4,
  ConnectRequest = 5,
  ConnectAccept = 6,
  Disconnect = 7,
  UnconnectedMessage = 8,
  SizeProbe = 9,
  SizeProbeAnswer = 10,
  Broadcast = 11,
  Merged = 12,
  ShutdownOk = 13,
  PeerNotFound = 14,
  InvalidProtocol = 15,
  NatMessage = 16,
  Empty = 17,
};

inline constexpr uint8_t kMaxPacketKind = 18;
inline constexpr int32_t kProtocolId = 11;
inline constexpr int kChanneledHeaderSize = 4;
inline constexpr int kFragmentHeaderSize = 10;  // channeled header plus fragment id, part, count
inline constexpr int kAckPacketSize = 13;
inline constexpr int kConnectAcceptSize = 11;
inline constexpr int kConnectRequestHeaderSize = 14;
inline constexpr int kDisconnectHeaderSize = 9;
inline constexpr int kPongSize = 11;
inline constexpr int kPingSize = 3;
inline constexpr int kPeerNotFoundLongSize = 10;
inline constexpr uint16_t kMaxSequence = 32768;
inline constexpr uint8_t kReliableOrderedChannelId = 2;  // channel 0, reliable ordered

enum class DeliveryMethod : uint8_t {
  ReliableUnordered = 0,
  Sequenced = 1,
  ReliableOrdered = 2,
  ReliableSequenced = 3,
  Unreliable = 4,
};

struct PacketHeader {
  PacketKind kind;
  uint8_t connection_number;
  bool fragmented;
};

inline PacketHeader ParseHeaderByte(uint8_t b) {
  return {static_cast<PacketKind>(b & 0x1F), static_cast<uint8_t>((b >> 5) & 0x03),
          (b & 0x80) != 0};
}
inline uint8_t MakeHeaderByte(PacketKind kind, uint8_t connection_number, bool fragmented = false) {
  return static_cast<uint8_t>(static_cast<uint8_t>(kind) | ((connection_number & 0x03) << 5) |
                              (fragmented ? 0x80 : 0));
}

// Header size of a packet kind; kinds without a layout of their own have the one header byte.
int HeaderSize(PacketKind kind);

// The header of a packet that may be handled, or nothing when it must be dropped: empty, kind
// above 18, shorter than its header, or a fragment shorter than header plus the fragment fields.
std::optional<PacketHeader> ValidatePacket(std::span<const uint8_t> packet);

// Signed distance from b to a on the wrapping 15-bit sequence space, in [-16384, 16383].
inline int SequenceDistance(int a, int b) {
  return ((a - b + kMaxSequence + kMaxSequence / 2) % kMaxSequence) - kMaxSequence / 2;
}

std::vector<uint8_t> BuildConnectRequest(int64_t connection_time,
                                         std::span<const uint8_t> target_address,
                                         std::span<const uint8_t> connection_data);
std::vector<uint8_t> BuildConnectAccept(int64_t connection_id, uint8_t connection_number,
                                        bool reused);
std::vector<uint8_t> BuildDisconnect(int64_t connection_time, uint8_t connection_number);
std::vector<uint8_t> BuildPing(uint16_t sequence, uint8_t connection_number);
std::vector<uint8_t> BuildPong(uint16_t sequence, int64_t utc_ticks, uint8_t connection_number);
std::vector<uint8_t> BuildAck(uint16_t window_start, uint8_t channel_id, uint64_t bits,
                              uint8_t connection_number);
std::vector<uint8_t> BuildSizeProbe(int size, uint8_t connection_number);
std::vector<uint8_t> BuildSimple(PacketKind kind, uint8_t connection_number = 0);
std::vector<uint8_t> BuildPeerNotFoundLong(bool flag, int64_t connection_time);

// Current UTC time as 100-ns ticks since 1 January of year 1.
int64_t UtcTicksNow();

}  // namespace zv
