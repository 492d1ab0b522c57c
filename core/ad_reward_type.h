#pragma once
// What an advertisement reports to the screen that asked for it. The advertisement manager
// only ever gives Close and LoadFail.
enum class ADRewardType {
  None = 0,
  Playing = 1,
  Close = 2,
  RewardClose = 3,
  ADFREEBUY = 4,
  LoadFail = 5
};
