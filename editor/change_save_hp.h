#pragma once
// Hit points of one generated line: the line's own and its bonus squares'.

struct ChangeSaveHP {
  int LineNum = 0;  // row - 1
  int Hp = 0;
  int BonusHp = 0;

  ChangeSaveHP() = default;
  ChangeSaveHP(int line, int hp, int bonus) : LineNum(line), Hp(hp), BonusHp(bonus) {}
  bool operator==(const ChangeSaveHP&) const = default;
};
