#include <gtest/gtest.h>

#include "platform/net/fragment_assembler.h"
#include "platform/net/net_packet.h"
#include "platform/net/net_settings.h"
#include "platform/net/reliable_channel.h"

using namespace zv;

TEST(ReliableChannel, AckFreesOnlyPacketsInsideItsWindow) {
  ReliableOrderedChannel ch(kReliableOrderedChannelId);
  int sent = 0;
  for (int i = 0; i < 64; ++i) ch.Enqueue(std::vector<uint8_t>{1, 0, 0, 2, 7});
  ch.SendPending(NetTime{}, NetTime{1000}, [&](auto) { ++sent; });
  ASSERT_EQ(sent, 64);
  // Free 0..31; the window moves to 32.
  ASSERT_TRUE(ch.ProcessAck(BuildAck(0, 2, 0xFFFFFFFFull, 0)));
  EXPECT_EQ(ch.send_window_start(), 32);
  // 32 more enter the window (64..95). An ack from a peer whose window still starts at 0 frees
  // 32..63 only: its bits for 0..31 share their slots with 64..95 but do not name them.
  for (int i = 0; i < 32; ++i) ch.Enqueue(std::vector<uint8_t>{1, 0, 0, 2, 7});
  ch.SendPending(NetTime{}, NetTime{1000}, [&](auto) {});
  ASSERT_TRUE(ch.ProcessAck(BuildAck(0, 2, ~0ull, 0)));
  EXPECT_EQ(ch.send_window_start(), 64);
  EXPECT_EQ(ch.WaitingCount(), 32u);
  // 64 behind: refused.
  EXPECT_FALSE(ch.ProcessAck(BuildAck(0, 2, ~0ull, 0)));
}

TEST(FragmentAssembler, UntrustedCountsAndSizesAreDropped) {
  FragmentAssembler a;
  std::vector<uint8_t> msg;
  std::vector<uint8_t> part(100, 1);
  EXPECT_EQ(a.Add(1, 0, 0, part, msg), FragmentAssembler::Result::Dropped);
  EXPECT_EQ(a.Add(1, 0, kMaxFragmentCount + 1, part, msg), FragmentAssembler::Result::Dropped);
  EXPECT_EQ(a.Add(1, 3, 3, part, msg), FragmentAssembler::Result::Dropped);  // part beyond count
  EXPECT_EQ(a.Add(2, 0, 3, part, msg), FragmentAssembler::Result::Incomplete);
  EXPECT_EQ(a.Add(2, 1, 4, part, msg), FragmentAssembler::Result::Dropped);  // count changed
  EXPECT_EQ(a.PendingCount(), 0u);

  std::vector<uint8_t> huge(600 * 1024, 2);
  EXPECT_EQ(a.Add(3, 0, 3, huge, msg), FragmentAssembler::Result::Incomplete);
  EXPECT_EQ(a.Add(3, 1, 3, huge, msg), FragmentAssembler::Result::Dropped);  // over 1 MiB

  for (uint16_t id = 10; id < 10 + kMaxPendingReassemblies + 3; ++id) {
    a.Add(id, 0, 2, part, msg);
  }
  EXPECT_EQ(a.PendingCount(), static_cast<std::size_t>(kMaxPendingReassemblies));
}
