/*
 * Holds the arithmetic of prices, counts, stars and gauges, and the plan for leaving a play. The
 * functions keep no state between calls; FillGauge alone writes to an argument.
 */
#include "play/stage_rules.h"

#include <cstdio>

namespace stage_rules {

int LineRemovalPrice(int start_plusballcount) {
  if (start_plusballcount == 0) return 100;
  if (start_plusballcount == 1) return 200;
  return 0;
}

int LineRemovalCount(int stage_lines, int start_plusballcount) {
  if (stage_lines <= 0) return 0;
  // Tenths in integers, so that 0.3 × 25 = 7.5 rounds up exactly.
  int tenths = 0;
  if (start_plusballcount == 0)
    tenths = 2;
  else if (start_plusballcount == 1)
    tenths = 3;
  else
    return 0;
  const long long scaled = static_cast<long long>(stage_lines) * tenths;
  // Adding 5 before the division rounds halves up: 25 lines at index 1 give 75, then 80 / 10 = 8;
  // 12 lines at index 0 give 29 / 10 = 2.
  return static_cast<int>((scaled + 5) / 10);
}

int ContinuePrice(int continue_count) {
  if (continue_count < 0) continue_count = 0;
  // Rises from 100 by 100 and stays at 500 from the fifth continue on.
  return continue_count < 5 ? 100 * (continue_count + 1) : 500;
}

int ClassicStars(int level) {
  if (level < 15) return 1;
  // Level 15 gives 2 and level 154 gives 29, so the fixed 30 follows without a jump.
  if (level < 155) return level / 5 - 1;
  return 30;
}

int HundredBallStars(int score) {
  return score > 0 ? score / kHundredBallStarScore : 0;
}

bool FillGauge(int& gauge, int add, int size) {
  if (add <= 0 || size <= 0) return false;
  gauge += add;
  if (gauge < size) return false;
  // One fill is taken per call and the rest is kept: 90 plus 30 with size 100 returns true and
  // leaves 20.
  gauge -= size;
  return true;
}

int ReviewStarThreshold(int reviewcount) {
  static constexpr int kThresholds[] = {35, 120, 210, 300, 390, 480, 570, 660, 750, 840};
  // -1 tells the caller that no threshold is left.
  if (reviewcount < 0 || reviewcount >= 10) return -1;
  return kThresholds[reviewcount];
}

std::string StageDigits(int stage) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", stage);
  return digits;
}

float PassMultiplier(int ballpass) {
  static constexpr float kMultipliers[] = {2.8f, 3.22f, 3.64f, 4.06f, 4.48f, 4.9f};
  if (ballpass < 2 || ballpass > 7) return 1.0f;
  return kMultipliers[ballpass - 2];
}

LeavePlan PlanLeaving(Leave routine, int mode, int current_stage, int stagenum, int last_clear,
                      int early_count) {
  switch (routine) {
    case Leave::PauseHome:
      return {mode == 0, true, LeaveScene::Lobby};
    case Leave::PauseRestart: {
      // The early stages and the later ones save at once; the record is saved after the load
      // in any case.
      const bool early =
          stagenum <= 15 && last_clear <= kEarlyStageLimit && early_count <= kEarlyStageLimit;
      // In mode 0 a stage such as 30 is neither early nor at 50, so the second value is false; the
      // other modes get true at any stage.
      return {mode == 0, mode != 0 || current_stage >= 50 || early, LeaveScene::Play};
    }
    case Leave::ClearHome:
      return {false, true, LeaveScene::Lobby};
    case Leave::ClearNext:
      // Only the stage mode has a next stage; the others go back to the lobby.
      return {false, mode == 0, mode == 0 ? LeaveScene::Play : LeaveScene::Lobby};
    case Leave::ClearReplay:
      return {false, true, LeaveScene::Play};
  }
  return {};
}

}  // namespace stage_rules
