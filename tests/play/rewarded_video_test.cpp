// The rewarded-video stand-in: the reward comes only when its countdown ends.
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/rewarded_video.h"
#include "tests/harness/harness.h"

namespace {

using Outcome = zv::RewardedVideo::Outcome;

// The three Show calls cover a countdown that runs out, an early close and a failed load, with
// each outcome kept in got.
TEST(RewardedVideoStandIn, RewardOnlyWhenTheCountdownEnds) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  ASSERT_TRUE(h.Start("Boot"));

  std::optional<Outcome> got;
  zv::RewardedVideo::Show([&](Outcome r) { got = r; }, 1.0f);
  EXPECT_TRUE(zv::RewardedVideo::showing());
  h.Step(30);
  EXPECT_FALSE(got.has_value());
  // Thirty frames are half of the one-second countdown at 60 frames a second; forty more make 70,
  // past its end.
  h.Step(40);
  EXPECT_EQ(got, Outcome::Earned);
  h.Step();
  EXPECT_FALSE(zv::RewardedVideo::showing());

  got.reset();
  zv::RewardedVideo::Show([&](Outcome r) { got = r; }, 1.0f);
  h.Step(10);
  zv::RewardedVideo::Close();
  EXPECT_EQ(got, Outcome::Closed);

  got.reset();
  zv::RewardedVideo::SetForcedFailure(true);
  zv::RewardedVideo::Show([&](Outcome r) { got = r; }, 1.0f);
  // No frame is stepped before the check, so a failed load must answer without waiting for one.
  zv::RewardedVideo::SetForcedFailure(false);
  EXPECT_EQ(got, Outcome::LoadFail);
}

}  // namespace
