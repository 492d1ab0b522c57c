#pragma once
// The services above the play scene that it reports to: advertisements, analytics and the
// games service. The online layer registers its own; until it does, each hook has a local
// stand-in (play/interim_services.cpp) that shows no advertisement and records every report
// and event to a file in the data folder, so tests can read what play sent.
#include <functional>
#include <string>
#include <string_view>

struct PlayHooks {
  // A rewarded video can be shown now.
  std::function<bool()> check_reward_ad;
  std::function<void()> show_banner, destroy_banner, show_square_banner, destroy_square_banner;
  // An analytics event, with one parameter when `param` is not empty.
  std::function<void(std::string_view event, std::string_view param, std::string_view value)>
      log_event;
  // A leaderboard score (1 classic level, 2 hundred-ball score, 3 total stars).
  std::function<void(int score, int type)> report_score;
  std::function<void(int type)> unlock_achievement;
};

// The hooks in use; empty ones fall back to the stand-ins.
PlayHooks& CurrentPlayHooks();

namespace PlayServices {
bool CheckRewardAD();
void ShowBannerAd();
void DestroyBanner();
void ShowSquareBannerAd();
void DestroySquareBanner();
void LogEvent(std::string_view event);
void LogEvent(std::string_view event, std::string_view param, std::string_view value);
// An event with the parameter "StageID_" set to the stage number written with four digits.
void LogStageEvent(std::string_view event, int stage);
void ReportScore(int score, int type);
void UnlockAchievement(int type);
}  // namespace PlayServices
