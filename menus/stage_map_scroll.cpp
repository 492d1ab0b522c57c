/*
 * Works out which list position brings the player's progress into view on the stage map.
 * StageMapScrollTargetFor classes the screen, lets PickRow choose a row with its correction, holds
 * that row clear of the list's end and adds the base offset. The order counts, because the base
 * offset of some tall screens depends on the scroll distance, which follows from the limited row.
 * No state is kept between calls.
 */
#include "menus/stage_map_scroll.h"

#include <algorithm>
#include <cmath>

#include "menus/stage_map_layout.h"

namespace {

constexpr float kBase = -3224.0f;
constexpr float kClipWideOrStandard = 3388.0f;
constexpr float kClipTall = 3238.0f;
// The end of the map: from here the target stops following the progress row by row.
constexpr int kEndBandStart = 11975;

struct RowPick {
  int row;
  float correction;
};

// Bands of five stages from 11975 on: 0 for 11975-11979 ... 5 for 12000 and above.
int EndBand(int last_clear) {
  // Callers pass 11975 or more: 11982 gives 7 / 5 = 1, and 12000 gives 25 / 5 = 5. The limit holds
  // larger values in the last band.
  return std::min((last_clear - kEndBandStart) / 5, 5);
}

RowPick PickRow(int L, ScreenClass cls, float fY, float fY_Reverse) {
  // Five stages make a row. With 23 cleared, s is 4 and the usual rule below picks row 3.
  const int s = L / 5;
  // A tall class whose reverse fit is not below 1 has no corrections at all.
  if (cls == ScreenClass::Tall && !(fY_Reverse < 1.0f)) return {s, 0.0f};
  // Here s is 0, and the usual s - 1 would give row -1.
  if (L <= 4) return {0, 0.0f};
  if (L < kEndBandStart) return {s - 1, 0.0f};
  const int band = EndBand(L);
  switch (cls) {
    case ScreenClass::Wide: {
      if (band <= 1) return {s - 1, 0.0f};
      if (fY < 0.6f) return {s + 2 - band, -19.0f};  // band 2: s, band 5: s - 3
      const float c = fY < 0.71f ? -9.0f : -158.0f;
      return {s + 1 - band, c};  // band 2: s - 1, band 5: s - 4
    }
    case ScreenClass::Standard:
      if (band == 0) return {s - 1, 0.0f};
      // At 12000, s is 2400 and the band is 5, which gives row 2394.
      return {s - 1 - band, 44.0f};  // band 1: s - 2, band 5: s - 6
    case ScreenClass::Tall:
      return {s - 2 - band, TallScreenCorrection(fY, fY_Reverse)};
  }
  return {s - 1, 0.0f};
}

}  // namespace

ScreenClass ClassOfScreen(float fY) {
  if (fY < 1.0f) return ScreenClass::Wide;
  if (fY > 1.0f) return ScreenClass::Tall;
  return ScreenClass::Standard;
}

float TallScreenCorrection(float fY, float fY_Reverse) {
  // An fY_Reverse of 0.9 gives x of about 10 and X of about 70; with fY at 1.6 the step of -253
  // then brings it to about -183.
  const float x = (fY_Reverse - 0.8f) * 100.0f;
  float X = x > 4.0f ? x * 0.7f * 10.0f : x * 0.6f * 10.0f;
  // The tests run from the largest ratio down, so each step covers the range up to the one above
  // it. At 1.45 or less nothing is added.
  if (fY > 2.0f) {
    X += 31.0f;
  } else if (fY > 1.85f) {
    X += -72.0f;
  } else if (fY > 1.65f) {
    X += 280.0f;
  } else if (fY > 1.5f) {
    X += -253.0f;
  } else if (fY > 1.45f) {
    X += 19.0f;
  }
  return X;
}

float StageMapBaseOffset(const StageMapScrollInput& in, float P) {
  switch (ClassOfScreen(in.fY)) {
    case ScreenClass::Wide:
      return in.fY * 1.8f * ((1.0f - in.fY_Reverse) * 140.0f) + kBase;
    case ScreenClass::Standard:
      return kBase;
    case ScreenClass::Tall:
      break;
  }
  // Only tall screens read the clipping region; the other classes have returned by now.
  const float A = (in.clip_height - 930.0f) * 0.5f;
  const float B = (in.clip_center_y - 10.0f) * 0.5f;
  const float fY = in.fY;
  const int L = in.last_clear;
  if (fY > 2.0f) return A + B + kBase + 40.0f;
  if (fY > 1.85f) return kBase - A + 612.0f;
  if (fY > 1.7f) return kBase - A + 40.0f;
  if (fY > 1.5f) {
    // P is 140 times the first row, so this is the list resting at its top.
    if (!(P > 0.0f)) return A + B + kBase + 75.0f;
    const float g = A + kBase + 50.0f;
    // The 90 units come off only in the middle of the map; 11974 is the last stage before the end
    // bands.
    return L >= 10 && L <= 11974 ? g - 90.0f : g;
  }
  if (fY > 1.45f) return kBase - (A + B) + (P > 0.0f ? 70.0f : 210.0f);
  if (fY > 1.2f) return kBase - (A + B) + 50.0f;
  if (fY > 1.1f) return kBase - (A + B) + 30.0f;
  return kBase - (A + B) + 40.0f;
}

StageMapScrollTarget StageMapScrollTargetFor(const StageMapScrollInput& in) {
  StageMapScrollTarget t;
  const int L = std::max(in.last_clear, 0);
  const ScreenClass cls = ClassOfScreen(in.fY);
  const RowPick pick = PickRow(L, cls, in.fY, in.fY_Reverse);
  t.row = pick.row;
  t.correction = pick.correction;
  if (cls == ScreenClass::Standard) {
    t.clip_offset_y = kClipWideOrStandard;
    t.visible_rows = 0;
  } else {
    t.clip_offset_y = cls == ScreenClass::Tall ? kClipTall : kClipWideOrStandard;
    t.visible_rows = static_cast<int>(in.view_height / kStageRowHeight);
  }
  // With 6 visible rows the first row stops at 2402 - 6 = 2396, which keeps the view from running
  // past the last row.
  t.first_row = std::min(t.row, kStageRows - t.visible_rows);
  const float P = kStageRowHeight * static_cast<float>(t.first_row);
  // The base offset has to see the same non-negative progress that the row was picked from.
  StageMapScrollInput fixed = in;
  fixed.last_clear = L;
  const float g = StageMapBaseOffset(fixed, P);
  // Halves go to the even neighbour (the default rounding mode).
  t.target_y = P + std::nearbyint(t.correction + g);
  // The refresh begins one row above the row scrolled to: first row 20 gives index 19, and 19 % 17
  // puts it on row object 2.
  t.MemNowIndex = t.first_row >= 2 ? t.first_row - 1 : 0;
  t.MemStartIdx = t.MemNowIndex % kStageRowObjects;
  return t;
}
