#pragma once
// Mission and achievement kinds; the values are bits, used one at a time.
enum class AchievementDailyType : int {
  None = 0,
  StageStart = 1,
  ClassicStart = 2,
  Ball100Start = 4,
  WatchAD = 8,
  DailyAllClear = 16,
};

enum class AchievementType : int {
  None = 0,
  StageClear = 1,
  StageFail = 2,
  CollectStar = 4,
  StageContinue = 8,
  UseItem = 16,
};
