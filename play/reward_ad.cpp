#include "play/reward_ad.h"

#include <utility>

#include "core/account.h"
#include "platform/services/rewarded_video.h"

namespace {

void MarkSpotEarned(Account& account, int spot) {
  switch (spot) {
    case 1:
      account.m_videoview_title = true;
      break;
    case 2:
      account.m_videoview_clear = true;
      break;
    case 3:
      account.m_videoview_result = true;
      break;
    case 4:
      account.m_videoview_game = true;
      break;
    case 5:
      account.m_videoview_attendance = true;
      break;
    case 6:
      account.m_videoview_rewardobj = true;
      break;
    case 7:
      account.m_videoview_game_startball = true;
      break;
    case 8:
      account.m_videoview_rewardbridge = true;
      break;
    case 9:
      account.m_videoviewmore_achievement = true;
      break;
    case 10:
      account.m_videoview_startstagecontinue = true;
      break;
    default:
      break;
  }
}

}  // namespace

namespace PlayRewardAd {

std::function<void(Callback, int)>& Hook() {
  static std::function<void(Callback, int)> hook;
  return hook;
}

void ShowRewardAd(Callback callback, int getspot) {
  if (auto& hook = Hook()) {
    hook(std::move(callback), getspot);
    return;
  }
  zv::RewardedVideo::Show([callback = std::move(callback), getspot](zv::RewardedVideo::Outcome o) {
    if (o == zv::RewardedVideo::Outcome::LoadFail) {
      if (callback) callback(ADRewardType::LoadFail);
      return;
    }
    if (o == zv::RewardedVideo::Outcome::Earned) {
      Account& account = *Account::Instance();
      account.UpdateAchievement(true, AchievementDailyType::WatchAD, AchievementType::None);
      MarkSpotEarned(account, getspot);
    }
    if (callback) callback(ADRewardType::Close);
  });
}

}  // namespace PlayRewardAd
