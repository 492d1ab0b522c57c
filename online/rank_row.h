#pragma once
// How a rank row is drawn, on the rows of both lists and on the player's own row: the place's
// colour and background, then the nickname, place, stage, stars and flag. Nicknames are the
// server's data and are shown as they stand.
#include <vector>

#include "online/rank_data_info.h"

namespace zv {
class Label;
class Node;
class Sprite;
}  // namespace zv

struct RankRowParts {
  zv::Label* name = nullptr;
  zv::Label* rank = nullptr;
  zv::Label* stage = nullptr;
  zv::Label* star = nullptr;
  zv::Sprite* flag = nullptr;
  zv::Sprite* bg = nullptr;

  // The parts below `row` ("NickNameBG_Input/name", ...) with the given background.
  static RankRowParts Find(zv::Node* row, zv::Sprite* bg);
};

namespace rank_row {

inline constexpr const char* kTopBackground = "zentro_inshop_package_bar_2";
inline constexpr const char* kPodiumBackground = "zentro_inshop_package_bar_1";
inline constexpr const char* kOtherBackground = "zentro_inshop_bar_bg_1";

// The first entry of `rows` at `place`, or null (also when there are no rows).
const RankDataInfo2* EntryAt(const std::vector<RankDataInfo2>* rows, int place);
// A row of a list for `place`: the entry's values, or dashes and the no-country flag.
void FillListRow(const RankRowParts& parts, const RankDataInfo2* entry);
// The player's own row from the reply's MyRank: a place of -1 or 0 shows dashes and the
// cover; outside the top three the row shows the player's own nickname. The flag is always
// the player's.
void FillOwnRow(const RankRowParts& parts, zv::Node* cover, const RankDataInfo2& mine);

}  // namespace rank_row
