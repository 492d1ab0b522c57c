#pragma once
// The numbers of in-play purchases and of the stage end: item and continue prices, how many
// lines a line removal takes, the stars of the hundred-ball and classic results, the star
// gauges and the review-request thresholds. Plain functions, so tables of cases test them.
#include <string>

namespace stage_rules {

inline constexpr int kItemPrice = 100;        // ball plus, whole-board attack
inline constexpr int kTurnCancelPrice = 200;  // turn cancel
inline constexpr int kGaugeReward = 20;       // carat for a filled star gauge
inline constexpr int kStageGauge = 15;        // stars that fill the stage gauge
inline constexpr int kModeGauge = 30;         // stars that fill the hundred-ball and classic gauge
inline constexpr int kHundredBallStarScore = 4500;
inline constexpr int kEarlyStageLimit = 14;
inline constexpr int kHighestStage = 12000;

// Line removal: 100 carat in the first turn (start_plusballcount 0), 200 in the second, and
// not offered later (0).
int LineRemovalPrice(int start_plusballcount);
// Lines removed: 0.2 of the stage's line count in the first turn, 0.3 in the second, rounded
// half up; 0 in any later turn or for a line count of 0 or less.
int LineRemovalCount(int stage_lines, int start_plusballcount);

// A continue costs 100 × (n + 1) carat after n continues, at most 500.
int ContinuePrice(int continue_count);

// Stars of an ended classic play by its level: 1 below 15, floor(level / 5) − 1 up to 154,
// 30 from 155 on.
int ClassicStars(int level);
// Stars of a hundred-ball play: one per 4500 points.
int HundredBallStars(int score);

// Adds `add` stars to a gauge of `size`; when that fills it, one fill is taken off and true is
// returned (it pays kGaugeReward once). Stars beyond that one fill stay in the gauge for the
// next end of play, which the end-of-play screen's single reward assumes. A negative `add`
// changes nothing.
bool FillGauge(int& gauge, int add, int size);

// Total stars at which the review request is made for the n-th time (n from 0); -1 once the
// ten requests are used up.
int ReviewStarThreshold(int reviewcount);

// The stage number as analytics writes it: at least four digits, zero-padded.
std::string StageDigits(int stage);

// The ball multiplier of a brick pass of k rows (2 to 7); 1 for any other k.
float PassMultiplier(int ballpass);

// What each way out of the play scene does besides its analytics: whether it erases the
// unfinished-stage record, whether it saves the player record before the next scene loads (it
// is saved once more after in every case), and the scene it loads.
enum class Leave { PauseHome, PauseRestart, ClearHome, ClearNext, ClearReplay };
enum class LeaveScene { Lobby, Play };
struct LeavePlan {
  bool erase_record = false;
  bool save_before_load = false;
  LeaveScene scene = LeaveScene::Lobby;
  bool operator==(const LeavePlan&) const = default;
};
// `current_stage` is the stage in play, `last_clear` the highest cleared stage and
// `early_count` the early-stage count of the player record.
LeavePlan PlanLeaving(Leave routine, int mode, int current_stage, int stagenum, int last_clear,
                      int early_count);

}  // namespace stage_rules
