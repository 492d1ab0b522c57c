/*
 * Hands a request, with its callback moved along, to one process-wide hook; with no hook, a
 * non-empty callback runs before ShowRewardAd returns.
 */
#include "play/reward_ad.h"

#include <utility>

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
  // No advertisement service: no video.
  if (callback) callback(ADRewardType::LoadFail);
}

}  // namespace PlayRewardAd
