#pragma once
// One connection's protocol state: handshake, keep-alive pings and the resend delay they set,
// datagram size probing, the reliable ordered channel with fragmentation, and disconnects.
// Free of sockets and clocks: time comes in as arguments, datagrams and events go out through
// PeerOutput, so tests can drive it on a fake clock.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/fragment_assembler.h"
#include "platform/net/net_address.h"
#include "platform/net/net_event.h"
#include "platform/net/net_packet.h"
#include "platform/net/net_settings.h"
#include "platform/net/reliable_channel.h"

namespace zv {

class PeerOutput {
 public:
  virtual ~PeerOutput() = default;
  virtual void SendDatagram(const NetAddress& to, std::span<const uint8_t> datagram) = 0;
  virtual void PushEvent(NetEvent event) = 0;
};

struct PeerStatistics {
  int connect_requests_sent = 0;
  uint64_t packets_dropped = 0;  // malformed, wrong connection number, out of window
  uint64_t resends = 0;
  uint64_t messages_received = 0;
  double average_ping_ms = 0.0;
};

class NetPeer {
 public:
  using UtcClock = std::function<int64_t()>;

  // Starts connecting and queues the first connect request; call Flush to send it.
  NetPeer(PeerId id, const NetAddress& remote, std::span<const uint8_t> connect_data,
          const NetSettings& settings, NetTime now, UtcClock utc_clock, PeerOutput& out);

  void ProcessPacket(const PacketHeader& header, std::span<const uint8_t> packet, NetTime now);
  void Update(NetTime now);
  // Sends the packets gathered since the last flush, small ones merged.
  void Flush();

  // Only while connected. False when not connected or the message cannot be framed.
  bool Send(std::span<const uint8_t> message, DeliveryMethod method);
  // Ends the connection politely: disconnect resent until confirmed or silent.
  void Disconnect(NetTime now);
  // Our own stop: one disconnect, sent now, and no further state.
  void SendDisconnectNow();

  PeerId id() const { return id_; }
  PeerState state() const { return state_; }
  const NetAddress& remote() const { return remote_; }
  int64_t connection_time() const { return connection_time_; }
  uint8_t connection_number() const { return connection_number_; }
  int datagram_size() const { return kDatagramSizeSteps[size_step_]; }
  NetTime resend_delay() const { return resend_delay_; }
  const PeerStatistics& statistics() const { return stats_; }
  std::size_t waiting_reliable() const { return channel_.WaitingCount() + channel_.QueuedCount(); }

 private:
  void ProcessConnected(const PacketHeader& h, std::span<const uint8_t> p, NetTime now);
  void TryAccept(std::span<const uint8_t> p, NetTime now);
  void HandleDisconnect(const PacketHeader& h, std::span<const uint8_t> p);
  void HandlePong(std::span<const uint8_t> p, NetTime now);
  void HandleSizeProbeAnswer(std::span<const uint8_t> p);
  void DeliverChanneled(std::span<const uint8_t> packet);
  void End(DisconnectReason reason);
  void Queue(std::vector<uint8_t> packet) { out_packets_.push_back(std::move(packet)); }

  PeerId id_;
  NetAddress remote_;
  NetSettings settings_;
  UtcClock utc_clock_;
  PeerOutput& out_;

  PeerState state_ = PeerState::Connecting;
  int64_t connection_time_;
  uint8_t connection_number_ = 0;
  std::vector<uint8_t> connect_request_;

  NetTime last_update_;
  NetTime last_received_;
  NetTime connect_timer_{};
  int connect_attempts_ = 0;
  NetTime shutdown_timer_{};

  uint16_t ping_sequence_ = 0;
  bool ping_waiting_ = false;
  NetTime ping_sent_at_{};
  NetTime ping_timer_{};
  NetTime ping_average_timer_{};
  double ping_sum_ms_ = 0.0;
  int ping_count_ = 0;
  std::optional<uint16_t> last_pong_sequence_;
  NetTime resend_delay_;

  int size_step_ = kInitialDatagramSizeStep;
  int size_probe_attempts_ = 0;
  bool size_probe_done_ = false;
  NetTime size_probe_timer_{};

  ReliableOrderedChannel channel_{kReliableOrderedChannelId};
  FragmentAssembler assembler_;
  uint16_t next_fragment_id_ = 0;

  std::vector<std::vector<uint8_t>> out_packets_;
  PeerStatistics stats_;
};

}  // namespace zv
