/*
 * Pins the output of zv::Random for fixed seeds and the behaviour at the ends of its integer and
 * float ranges.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(RandomTest, SameSeedSameSequenceOnEveryMachine) {
  // Fixed values: a change of the generator or its seeding changes every stage of the game.
  zv::Random a(42);
  const uint32_t expected[] = {a.NextU32(), a.NextU32(), a.NextU32()};
  zv::Random b(42);
  for (uint32_t v : expected) EXPECT_EQ(b.NextU32(), v);
  zv::Random golden(1);
  EXPECT_EQ(golden.NextU32(), 0x650941bau);
  EXPECT_EQ(golden.Range(0, 10000), 3313);
  EXPECT_NE(zv::Random(1).NextU32(), zv::Random(2).NextU32());
}

TEST(RandomTest, IntegerRangeExcludesTheUpperEnd) {
  zv::Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  // The span here is 4294967295, too large for a signed 32-bit int, so computing it as an int
  // would overflow.
  const int wide = r.Range(-2147483647 - 1, 2147483647);
  EXPECT_LT(wide, 2147483647);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  zv::Random r(9);
  float lo = 1.0f;
  float hi = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Range(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, r.Value());
    hi = std::max(hi, r.Value());
  }
  // With 200000 pairs of draws the extremes must come within 0.0001 of 0 and 1.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
  const float reversed = r.Range(1.0f, -1.0f);
  EXPECT_GE(reversed, -1.0f);
  EXPECT_LE(reversed, 1.0f);
}
