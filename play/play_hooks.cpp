/*
 * Forwards requests from play to callbacks held in one process-wide PlayHooks object, created on
 * first use. A hook is looked up at the moment of the call, so one filled in or replaced later
 * takes effect at the next call. Empty hooks are skipped; the two queries then give fixed answers,
 * false for a reward video and true for readiness, so a missing service does not hold play up.
 */
#include "play/play_hooks.h"

#include <cstdio>

PlayHooks& CurrentPlayHooks() {
  static PlayHooks hooks;
  return hooks;
}

namespace PlayServices {
namespace {

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

bool CheckRewardAD() {
  const auto& f = CurrentPlayHooks().check_reward_ad;
  return f ? f() : false;
}

void ShowBannerAd() {
  Run(CurrentPlayHooks().show_banner);
}
void DestroyBanner() {
  Run(CurrentPlayHooks().destroy_banner);
}
void ShowSquareBannerAd() {
  Run(CurrentPlayHooks().show_square_banner);
}
void DestroySquareBanner() {
  Run(CurrentPlayHooks().destroy_square_banner);
}
void ShowInterstitial() {
  Run(CurrentPlayHooks().show_interstitial);
}
void ReloadAds() {
  Run(CurrentPlayHooks().reload_ads);
}

void LogEvent(std::string_view event) {
  LogEvent(event, {}, {});
}

void LogEvent(std::string_view event, std::string_view param, std::string_view value) {
  if (const auto& f = CurrentPlayHooks().log_event) f(event, param, value);
}

void LogStageEvent(std::string_view event, int stage) {
  char digits[16];
  // Stage 7 gives "0007", and a stage above 9999 keeps all its digits. The hook receives a view of
  // this local buffer, so it must copy the text to keep it after the call.
  std::snprintf(digits, sizeof digits, "%04d", stage);
  LogEvent(event, "StageID_", digits);
}

void LogStageMilestone(std::string_view event) {
  if (const auto& f = CurrentPlayHooks().log_stage_milestone) f(event);
}

void ReportScore(int score, int type) {
  if (const auto& f = CurrentPlayHooks().report_score) f(score, type);
}

void UnlockAchievement(int type) {
  if (const auto& f = CurrentPlayHooks().unlock_achievement) f(type);
}

void RecordReady(bool new_profile) {
  if (const auto& f = CurrentPlayHooks().record_ready) f(new_profile);
}

bool ServicesReady() {
  const auto& f = CurrentPlayHooks().services_ready;
  return f ? f() : true;
}

}  // namespace PlayServices
