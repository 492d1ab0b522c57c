#pragma once
// Rewarded videos as the play scene asks for them: by reward spot, answered with the
// advertisement service's result. app/ registers the advertisement manager; without it every
// request answers LoadFail.
#include <functional>

#include "core/ad_reward_type.h"

namespace PlayRewardAd {

using Callback = std::function<void(ADRewardType)>;

// The registered service.
std::function<void(Callback, int getspot)>& Hook();

// Shows the rewarded video of `getspot` (1 to 10). An earned reward sets the spot's flag in the
// player record and raises the daily watch-video mission before the callback gets Close; a
// video that cannot show gives LoadFail at once.
void ShowRewardAd(Callback callback, int getspot);

}  // namespace PlayRewardAd
