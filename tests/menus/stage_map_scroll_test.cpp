#include "menus/stage_map_scroll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "menus/stage_map_layout.h"

namespace {

StageMapScrollInput Standard(int L) {
  return {L, 1.0f, 1.0f, 1076.0f, 1076.0f, 0.0f};
}

TEST(StageMapScroll, WorkedExamplesOnAStandardScreen) {
  struct Row {
    int L, row;
    float y;
    int now, start;
  };
  const Row rows[] = {
      {0, 0, -3224, 0, 0},
      {7, 0, -3224, 0, 0},
      {12, 1, -3084, 0, 0},
      {100, 19, -564, 18, 1},
      {11980, 2394, 331'980, 2393, 13},
      {12000, 2394, 331'980, 2393, 13},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.L);
    const StageMapScrollTarget t = StageMapScrollTargetFor(Standard(r.L));
    EXPECT_EQ(t.first_row, r.row);
    EXPECT_EQ(t.MemNowIndex, r.now);
    EXPECT_EQ(t.MemStartIdx, r.start);
    EXPECT_EQ(t.clip_offset_y, 3388.0f);
    EXPECT_EQ(t.visible_rows, 0);
    EXPECT_EQ(t.target_y, r.y);  // 11980 on: 140 x 2394 - 3224 + 44
  }
}

// Every edge of the progress bands, per screen class: the row relative to L / 5 and the
// correction.
TEST(StageMapScroll, ProgressBandEdges) {
  struct Row {
    int L;
    int standard, wide_narrow, wide_mid, wide_near;  // row minus L / 5
    float c_standard, c_narrow, c_mid, c_near;
  };
  const Row rows[] = {
      {4, 0, 0, 0, 0, 0, 0, 0, 0},  // s = 0, row 0
      {5, -1, -1, -1, -1, 0, 0, 0, 0},
      {11974, -1, -1, -1, -1, 0, 0, 0, 0},
      {11975, -1, -1, -1, -1, 0, 0, 0, 0},
      {11979, -1, -1, -1, -1, 0, 0, 0, 0},
      {11980, -2, -1, -1, -1, 44, 0, 0, 0},
      {11984, -2, -1, -1, -1, 44, 0, 0, 0},
      {11985, -3, 0, -1, -1, 44, -19, -9, -158},
      {11989, -3, 0, -1, -1, 44, -19, -9, -158},
      {11990, -4, -1, -2, -2, 44, -19, -9, -158},
      {11995, -5, -2, -3, -3, 44, -19, -9, -158},
      {11999, -5, -2, -3, -3, 44, -19, -9, -158},
      {12000, -6, -3, -4, -4, 44, -19, -9, -158},
      {12400, -6, -3, -4, -4, 44, -19, -9, -158},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.L);
    const int s = r.L / 5;
    const auto pick = [&](float fY) {
      return StageMapScrollTargetFor({r.L, fY, 1.0f / fY, 0.0f, 0.0f, 0.0f});
    };
    const auto std_t = pick(1.0f);
    EXPECT_EQ(std_t.row, r.L <= 4 ? 0 : s + r.standard);
    EXPECT_EQ(std_t.correction, r.c_standard);
    const auto narrow = pick(0.5f), mid = pick(0.6f), near = pick(0.71f);
    EXPECT_EQ(narrow.row, r.L <= 4 ? 0 : s + r.wide_narrow);
    EXPECT_EQ(narrow.correction, r.c_narrow);
    EXPECT_EQ(mid.row, r.L <= 4 ? 0 : s + r.wide_mid);
    EXPECT_EQ(mid.correction, r.c_mid);
    EXPECT_EQ(near.row, r.L <= 4 ? 0 : s + r.wide_near);
    EXPECT_EQ(near.correction, r.c_near);
  }
  // Just below a wide band's lower bound is the band before it.
  EXPECT_EQ(StageMapScrollTargetFor({11985, std::nextafter(0.6f, 0.0f), 1.7f, 0, 0, 0}).correction,
            -19.0f);
  EXPECT_EQ(StageMapScrollTargetFor({11985, std::nextafter(0.71f, 0.0f), 1.4f, 0, 0, 0}).correction,
            -9.0f);
}

TEST(StageMapScroll, TallScreens) {
  // x = 10 is above 4 (x 0.7 x 10), x = 2 is not (x 0.6 x 10); then the fY bands.
  struct Row {
    float fY;
    float added;
  };
  const Row bands[] = {{std::nextafter(2.0f, 3.0f), 31},
                       {2.0f, -72},
                       {1.85f, 280},
                       {1.65f, -253},
                       {1.5f, 19},
                       {1.45f, 0},
                       {1.01f, 0}};
  for (const Row& b : bands) {
    SCOPED_TRACE(b.fY);
    EXPECT_NEAR(TallScreenCorrection(b.fY, 0.9f), 70.0f + b.added, 1e-3);
    EXPECT_NEAR(TallScreenCorrection(b.fY, 0.82f), 12.0f + b.added, 1e-3);
  }
  // Rows: s - 2 from 11975 up to s - 7 from 12000; the correction follows X.
  const StageMapScrollInput end{12000, 1.85f, 0.9f, 0, 0, 0};
  EXPECT_EQ(StageMapScrollTargetFor(end).row, 2400 - 7);
  EXPECT_NEAR(StageMapScrollTargetFor(end).correction, 350.0f, 1e-3);
  EXPECT_EQ(StageMapScrollTargetFor({11975, 1.85f, 0.9f, 0, 0, 0}).row, 2395 - 2);
  // A tall class whose reverse fit is not below 1: no corrections, row s.
  const auto flat = StageMapScrollTargetFor({11990, 1.2f, 1.0f, 0, 0, 0});
  EXPECT_EQ(flat.row, 2398);
  EXPECT_EQ(flat.correction, 0.0f);
  EXPECT_EQ(StageMapScrollTargetFor({100, 1.2f, 1.0f, 0, 0, 0}).row, 20);
}

// The base offset of tall screens by fY band, with clip height 1030 (A = 50) and centre 30
// (B = 10); each bound belongs to the band below it.
TEST(StageMapScroll, TallBaseOffsetBandEdges) {
  struct Row {
    float fY;
    float with_p, without_p, mid_progress;  // P > 0 (L = 11975), P = 0, P > 0 with L = 100
  };
  const float up = 3.0f;
  const Row rows[] = {
      {std::nextafter(2.0f, up), -3124, -3124, -3124},
      {2.0f, -2662, -2662, -2662},
      {std::nextafter(1.85f, up), -2662, -2662, -2662},
      {1.85f, -3234, -3234, -3234},
      {1.7f, -3124, -3089, -3214},
      {std::nextafter(1.5f, up), -3124, -3089, -3214},
      {1.5f, -3214, -3074, -3214},
      {1.45f, -3234, -3234, -3234},
      {1.2f, -3254, -3254, -3254},
      {1.1f, -3244, -3244, -3244},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fY);
    StageMapScrollInput in{11975, r.fY, 1.0f / r.fY, 0.0f, 1030.0f, 30.0f};
    EXPECT_FLOAT_EQ(StageMapBaseOffset(in, 140.0f), r.with_p);
    EXPECT_FLOAT_EQ(StageMapBaseOffset(in, 0.0f), r.without_p);
    in.last_clear = 100;
    EXPECT_FLOAT_EQ(StageMapBaseOffset(in, 140.0f), r.mid_progress);
  }
}

TEST(StageMapScroll, WideScreensStopShortOfTheEndAndRoundHalvesToEven) {
  // fY 0.8: g = 0.8 x 1.8 x ((1 - 1.25) x 140) - 3224 = -3274.4; V = 7 rows of 1076.
  const StageMapScrollInput in{12000, 0.8f, 1.25f, 1076.0f, 0, 0};
  const StageMapScrollTarget t = StageMapScrollTargetFor(in);
  EXPECT_EQ(t.visible_rows, 7);
  EXPECT_EQ(t.row, 2396);
  EXPECT_EQ(t.first_row, 2395);  // 2402 - 7
  EXPECT_EQ(t.target_y, 140.0f * 2395 + std::nearbyint(-158.0f - 3274.4f));
  EXPECT_EQ(t.clip_offset_y, 3388.0f);
  // Halves go to the even neighbour: g = -3318.5 gives -3318, g = -3381.5 gives -3382.
  const float P19 = 140.0f * 19;
  EXPECT_EQ(StageMapScrollTargetFor({100, 0.625f, 1.6f, 0, 0, 0}).target_y, P19 - 3318.0f);
  EXPECT_EQ(StageMapScrollTargetFor({100, 0.625f, 2.0f, 0, 0, 0}).target_y, P19 - 3382.0f);
}

TEST(StageMapLayout, SnakeOrder) {
  for (int a = 0; a < 5; ++a) {
    EXPECT_EQ(StageOfSlot(1, a), a + 1);
    EXPECT_EQ(StageOfSlot(2, a), 10 - a);
    EXPECT_EQ(StageOfSlot(2400, a), 12000 - a);
  }
}

}  // namespace
