#pragma once
// The reliable ordered channel of one connection: a 64-sequence send window with resends until
// acknowledged, and a receive window that acknowledges every packet it takes, drops repeats and
// hands packets on strictly in sequence order.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/net_settings.h"

namespace zv {

class ReliableOrderedChannel {
 public:
  using PacketFn = std::function<void(std::span<const uint8_t>)>;

  explicit ReliableOrderedChannel(uint8_t channel_id) : channel_id_(channel_id) {}

  // A whole channeled packet whose bytes 1-2 (the sequence) are filled in when it enters the
  // send window.
  void Enqueue(std::vector<uint8_t> packet) { queued_.push_back(std::move(packet)); }

  // Moves queued packets into the window and sends every waiting packet that was never sent or
  // whose last send is at least `resend_delay` old.
  void SendPending(NetTime now, NetTime resend_delay, const PacketFn& emit);

  // An acknowledgement packet; false when it was not taken.
  bool ProcessAck(std::span<const uint8_t> ack);

  enum class ReceiveResult { Dropped, Repeated, Taken };
  // A channeled packet of this channel; `deliver` is called with each packet that is now in
  // order, this one and held ones after it.
  ReceiveResult ProcessPacket(std::span<const uint8_t> packet, const PacketFn& deliver);

  // The acknowledgement owed since the last call, if any.
  std::optional<std::vector<uint8_t>> TakeAck(uint8_t connection_number);

  std::size_t WaitingCount() const;
  std::size_t QueuedCount() const { return queued_.size(); }
  uint64_t resends() const { return resends_; }

  uint16_t send_window_start() const { return local_window_start_; }
  uint16_t receive_window_start() const { return remote_window_start_; }
  uint16_t next_expected() const { return remote_expected_; }

 private:
  struct Waiting {
    std::vector<uint8_t> bytes;
    NetTime last_sent{};
    bool in_use = false;
    bool sent = false;
  };
  struct Held {
    std::vector<uint8_t> bytes;
    uint16_t sequence = 0;
    bool in_use = false;
  };

  uint8_t channel_id_;
  // sending
  std::deque<std::vector<uint8_t>> queued_;
  std::array<Waiting, kReliableWindowSize> waiting_{};
  uint16_t local_sequence_ = 0;      // next sequence to assign
  uint16_t local_window_start_ = 0;  // oldest unacknowledged
  uint64_t resends_ = 0;
  // receiving
  std::array<Held, kReliableWindowSize> held_{};
  uint64_t ack_bits_ = 0;
  uint16_t remote_window_start_ = 0;
  uint16_t remote_expected_ = 0;
  bool must_ack_ = false;
};

}  // namespace zv
