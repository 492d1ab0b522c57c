#pragma once
// The services above the play scene that it reports to: advertisements, analytics and the
// games service. app/ fills the hooks with the service managers at start-up; an empty hook
// does nothing (no advertisement, nothing sent).
#include <functional>
#include <string>
#include <string_view>

struct PlayHooks {
  // A rewarded video can be shown now.
  std::function<bool()> check_reward_ad;
  std::function<void()> show_banner, destroy_banner, show_square_banner, destroy_square_banner;
  // Shows an interstitial when one is ready.
  std::function<void()> show_interstitial;
  // The advertisement reloads that run each time the play scene is left.
  std::function<void()> reload_ads;
  // An analytics event, with one parameter when `param` is not empty.
  std::function<void(std::string_view event, std::string_view param, std::string_view value)>
      log_event;
  // A stage milestone event: the analytics manager's rule logs each milestone once per record.
  std::function<void(std::string_view event)> log_stage_milestone;
  // A leaderboard score (1 classic level, 2 hundred-ball score, 3 total stars).
  std::function<void(int score, int type)> report_score;
  std::function<void(int type)> unlock_achievement;
  // The player record is ready (loaded, or made new) at the start of a run: the services'
  // boot tasks.
  std::function<void(bool new_profile)> record_ready;
  // The boot tasks have got far enough for play (the banners are requested); empty: ready.
  std::function<bool()> services_ready;
};

PlayHooks& CurrentPlayHooks();

namespace PlayServices {
bool CheckRewardAD();
void ShowBannerAd();
void DestroyBanner();
void ShowSquareBannerAd();
void DestroySquareBanner();
void ShowInterstitial();
void ReloadAds();
void LogEvent(std::string_view event);
void LogEvent(std::string_view event, std::string_view param, std::string_view value);
// An event with the parameter "StageID_" set to the stage number written with four digits.
void LogStageEvent(std::string_view event, int stage);
void LogStageMilestone(std::string_view event);
void ReportScore(int score, int type);
void UnlockAchievement(int type);
void RecordReady(bool new_profile);
bool ServicesReady();
}  // namespace PlayServices
