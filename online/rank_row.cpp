/*
 * Fills the labels and sprites of a rank row from a rank entry. Find collects the parts by their
 * paths, EntryAt picks the entry of a place, and FillListRow or FillOwnRow writes it, with colours
 * and background from StyleOf. Both fill functions write every part on each path, so a reused row
 * keeps nothing of its former entry.
 */
#include "online/rank_row.h"

#include <string>

#include "core/account.h"
#include "online/ranking_screen_parts.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

using namespace ranking_parts;

RankRowParts RankRowParts::Find(zv::Node* row, zv::Sprite* bg) {
  RankRowParts p;
  p.name = ranking_parts::Under<zv::Label>(row, "NickNameBG_Input/name");
  p.rank = ranking_parts::Under<zv::Label>(row, "NickNameBG_Input/rank");
  p.stage = ranking_parts::Under<zv::Label>(row, "NickNameBG_Input/stage_value");
  p.star = ranking_parts::Under<zv::Label>(row, "NickNameBG_Input/star_value");
  p.flag = ranking_parts::Under<zv::Sprite>(row, "NickNameBG_Input/flag");
  p.bg = bg;
  return p;
}

namespace rank_row {

namespace {

struct PlaceStyle {
  const char* colour;
  const char* background;
};

// Every place outside 1 to 3, including 0 and negative ones, gets the last style.
PlaceStyle StyleOf(int rank) {
  if (rank == 1) return {Account::Rank_Num1, kTopBackground};
  if (rank == 2 || rank == 3) return {Account::Rank_Num2, kPodiumBackground};
  return {Account::Rank_Num_Over4, kOtherBackground};
}

}  // namespace

const RankDataInfo2* EntryAt(const std::vector<RankDataInfo2>* rows, int place) {
  if (rows == nullptr) return nullptr;
  // Searches by the row's own Rank and not by index, so rows that were left out or are out of
  // order do not shift the others. The result points into the vector and is valid only while that
  // stays unchanged.
  for (const RankDataInfo2& r : *rows)
    if (r.Rank == place) return &r;
  return nullptr;
}

void FillListRow(const RankRowParts& parts, const RankDataInfo2* entry) {
  // The empty row has Rank 0, so a null entry gets the plain background from StyleOf.
  static const RankDataInfo2 kNone{};
  const RankDataInfo2& e = entry != nullptr ? *entry : kNone;
  const PlaceStyle style = StyleOf(e.Rank);
  SetSprite(parts.bg, style.background);
  if (entry == nullptr) {
    SetColouredText(parts.name, Account::Rank_Num_Over4, "-");
    SetColouredText(parts.rank, Account::Rank_Num_Over4, "-");
    SetText(parts.stage, "-");
    SetText(parts.star, "-");
    SetFlag(parts.flag, 255);
    return;
  }
  SetColouredText(parts.name, style.colour, e.NickName);
  SetColouredText(parts.rank, style.colour, std::to_string(e.Rank));
  SetText(parts.stage, std::to_string(e.Stage));
  SetText(parts.star, std::to_string(e.Star));
  SetFlag(parts.flag, e.Flag);
}

void FillOwnRow(const RankRowParts& parts, zv::Node* cover, const RankDataInfo2& mine) {
  const Account& a = *Account::Instance();
  // Written as for a placed player; the branch for -1 and 0 further down replaces stage and stars
  // with dashes.
  SetText(parts.stage, std::to_string(mine.Stage));
  SetText(parts.star, std::to_string(mine.Star));
  SetFlag(parts.flag, a.RankingFlag);
  SetActive(cover, false);
  const int r = mine.Rank;
  const PlaceStyle style = StyleOf(r);
  SetSprite(parts.bg, style.background);
  // The same range that StyleOf singles out, so a change to one needs the other changed too.
  if (r >= 1 && r <= 3) {
    SetColouredText(parts.name, style.colour, mine.NickName);
    SetColouredText(parts.rank, style.colour, std::to_string(r));
    return;
  }
  SetColouredText(parts.name, Account::Rank_Num_Over4, a.RankingNickname);
  if (r == -1 || r == 0) {
    SetColouredText(parts.rank, Account::Rank_Num_Over4, "-");
    SetText(parts.stage, "-");
    SetText(parts.star, "-");
    SetActive(cover, true);
    return;
  }
  SetColouredText(parts.rank, Account::Rank_Num_Over4, std::to_string(r));
}

}  // namespace rank_row
