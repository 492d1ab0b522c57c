#pragma once
// The 24 ball skins of the shop: id 10 × theme + size class (themes 0 to 5, size classes 1 to
// 4), each bought once for the same price and chosen for free after. Ownership lives in the
// record's m_shop_millile_<id> flags.
#include <array>
#include <string>

class Account;

inline constexpr int kBallSkinPrice = 300;

inline constexpr std::array<int, 24> kBallSkinIds{1,  2,  3,  4,  11, 12, 13, 14, 21, 22, 23, 24,
                                                  31, 32, 33, 34, 41, 42, 43, 44, 51, 52, 53, 54};

constexpr bool IsBallSkinId(int id) {
  const int theme = id / 10, size = id % 10;
  return id > 0 && theme <= 5 && size >= 1 && size <= 4;
}

// "BuyBall_" + theme name + "_" + ball size ("BuyBall_D_BaseBall_22" for 32), the content name
// a purchase reports; empty for an id outside the catalogue.
std::string BallSkinContentName(int id);
// The cell of a skin under the shop's grid: "Drag contents/Group_Item<theme +
// 1>/Button_<size>/ani".
std::string BallSkinCellPath(int id);
// The record's ownership flag of a skin; null for an id outside the catalogue.
bool* BallSkinOwned(Account& account, int id);
