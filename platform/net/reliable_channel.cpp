/*
 * Numbers outgoing packets, keeps each until the peer acknowledges it, and turns incoming packets
 * back into an ordered stream. Enqueue feeds SendPending, which fills the send window and emits;
 * ProcessAck frees slots so that a later SendPending can admit more. In the other direction
 * ProcessPacket records arrivals in ack_bits_, and TakeAck turns that record into an
 * acknowledgement. Both directions index their arrays with Slot.
 */
#include "platform/net/reliable_channel.h"

#include "platform/net/byte_io.h"
#include "platform/net/net_packet.h"

namespace zv {
namespace {

uint16_t NextSeq(uint16_t s) {
  return static_cast<uint16_t>((s + 1) % kMaxSequence);
}
// Sequences 64 apart share a slot, such as 6 and 70, so a slot means one sequence only while its
// window spans at most 64.
int Slot(int seq) {
  return seq % kReliableWindowSize;
}

}  // namespace

void ReliableOrderedChannel::SendPending(NetTime now, NetTime resend_delay, const PacketFn& emit) {
  // Packets beyond the window stay queued: with the window starting at 10, sequence 73 may enter
  // and 74 waits until 10 is acknowledged.
  while (!queued_.empty() &&
         SequenceDistance(local_sequence_, local_window_start_) < kReliableWindowSize) {
    Waiting& w = waiting_[Slot(local_sequence_)];
    w.bytes = std::move(queued_.front());
    queued_.pop_front();
    StoreU16(w.bytes.data() + 1, local_sequence_);
    w.in_use = true;
    w.sent = false;
    local_sequence_ = NextSeq(local_sequence_);
  }
  for (uint16_t s = local_window_start_; s != local_sequence_; s = NextSeq(s)) {
    Waiting& w = waiting_[Slot(s)];
    if (!w.in_use) continue;
    if (w.sent && now - w.last_sent < resend_delay) continue;
    if (w.sent) ++resends_;
    w.sent = true;
    w.last_sent = now;
    emit(w.bytes);
  }
}

bool ReliableOrderedChannel::ProcessAck(std::span<const uint8_t> ack) {
  if (ack.size() != kAckPacketSize) return false;
  if (ack[3] != channel_id_) return false;
  uint16_t ack_start = LoadU16(ack.data() + 1);
  if (ack_start >= kMaxSequence) return false;
  int rel = SequenceDistance(ack_start, local_window_start_);
  // The peer's window start trails ours: never ahead, never a whole window behind.
  if (rel > 0 || rel <= -kReliableWindowSize) return false;
  uint64_t bits = LoadU64(ack.data() + 4);
  for (uint16_t s = local_window_start_; s != local_sequence_; s = NextSeq(s)) {
    int in_ack = SequenceDistance(s, ack_start);
    if (in_ack < 0 || in_ack >= kReliableWindowSize) continue;
    // The bitmap is indexed by slot, not by distance from ack_start, just as ack_bits_ is filled
    // on the receiving side.
    if ((bits >> Slot(s)) & 1) {
      Waiting& w = waiting_[Slot(s)];
      w.in_use = false;
      w.bytes.clear();
    }
  }
  // Only an unbroken run of acknowledged packets moves the start. If 11 and 12 are acknowledged
  // before 10, it stays at 10; once 10 follows, it goes to 13.
  while (local_window_start_ != local_sequence_ && !waiting_[Slot(local_window_start_)].in_use) {
    local_window_start_ = NextSeq(local_window_start_);
  }
  return true;
}

ReliableOrderedChannel::ReceiveResult ReliableOrderedChannel::ProcessPacket(
    std::span<const uint8_t> packet, const PacketFn& deliver) {
  if (packet.size() < kChanneledHeaderSize) return ReceiveResult::Dropped;
  uint16_t seq = LoadU16(packet.data() + 1);
  if (seq >= kMaxSequence) return ReceiveResult::Dropped;
  int rel = SequenceDistance(seq, remote_window_start_);
  if (rel < 0 || rel >= 2 * kReliableWindowSize) return ReceiveResult::Dropped;
  if (SequenceDistance(seq, remote_expected_) > kReliableWindowSize) return ReceiveResult::Dropped;

  if (rel >= kReliableWindowSize) {
    // Slide so that this sequence is the newest of the window.
    uint16_t new_start =
        static_cast<uint16_t>((seq - kReliableWindowSize + 1 + kMaxSequence) % kMaxSequence);
    // Bits of sequences leaving the window must go, since newcomers reuse their slots. With the
    // start at 0, sequence 70 moves it to 7 and clears slots 0 to 6; a bit left by 6 would make 70
    // look repeated.
    for (uint16_t s = remote_window_start_; s != new_start; s = NextSeq(s)) {
      ack_bits_ &= ~(uint64_t{1} << Slot(s));
    }
    remote_window_start_ = new_start;
  }

  // Set before the repeat check: a resend suggests that the acknowledgement was lost, so another
  // one is owed.
  must_ack_ = true;
  uint64_t bit = uint64_t{1} << Slot(seq);
  if (ack_bits_ & bit) return ReceiveResult::Repeated;
  ack_bits_ |= bit;

  int ahead = SequenceDistance(seq, remote_expected_);
  if (ahead == 0) {
    deliver(packet);
    remote_expected_ = NextSeq(remote_expected_);
    for (;;) {
      Held& h = held_[Slot(remote_expected_)];
      if (!h.in_use || h.sequence != remote_expected_) break;
      std::vector<uint8_t> bytes = std::move(h.bytes);
      h.in_use = false;
      deliver(bytes);
      remote_expected_ = NextSeq(remote_expected_);
    }
  } else if (ahead > 0) {
    Held& h = held_[Slot(seq)];
    h.bytes.assign(packet.begin(), packet.end());
    h.sequence = seq;
    h.in_use = true;
  } else {
    return ReceiveResult::Repeated;  // delivered before; its bit had already left the window
  }
  return ReceiveResult::Taken;
}

std::optional<std::vector<uint8_t>> ReliableOrderedChannel::TakeAck(uint8_t connection_number) {
  if (!must_ack_) return std::nullopt;
  must_ack_ = false;
  return BuildAck(remote_window_start_, channel_id_, ack_bits_, connection_number);
}

std::size_t ReliableOrderedChannel::WaitingCount() const {
  std::size_t n = 0;
  for (const auto& w : waiting_) n += w.in_use ? 1 : 0;
  return n;
}

}  // namespace zv
