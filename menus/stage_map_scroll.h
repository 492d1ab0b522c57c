#pragma once
// Where the lobby's stage map scrolls to when the lobby comes up: the row that brings the
// player's progress into view, and the list position for it, for the shape of the screen.
// Pure arithmetic on 32-bit floats, so it can be checked on every band edge.
enum class ScreenClass { Wide, Standard, Tall };

// Wide below fY 1, standard at exactly 1, tall above.
ScreenClass ClassOfScreen(float fY);

struct StageMapScrollInput {
  int last_clear = 0;  // Account.Last_ClearStageNum (never negative)
  float fY = 1.0f;
  float fY_Reverse = 1.0f;
  float view_height = 0.0f;    // the clipping panel's visible height
  float clip_height = 0.0f;    // the clipping region's height (tall screens)
  float clip_center_y = 0.0f;  // the clipping region's centre (tall screens)
};

struct StageMapScrollTarget {
  int row = 0;              // the row the table picks
  float correction = 0.0f;  // its correction in UI units
  float clip_offset_y = 0.0f;
  int visible_rows = 0;
  int first_row = 0;      // the row scrolled to: row, kept clear of the list's end
  float target_y = 0.0f;  // the list's position for it
  int MemNowIndex = 0;
  int MemStartIdx = 0;
};

// The correction of a tall screen, before it is added to the base offset.
float TallScreenCorrection(float fY, float fY_Reverse);
// The base offset g of the list position for a scroll of `scroll_p` units.
float StageMapBaseOffset(const StageMapScrollInput& in, float scroll_p);
StageMapScrollTarget StageMapScrollTargetFor(const StageMapScrollInput& in);
