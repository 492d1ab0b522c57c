/*
 * Maps a skin id to its content name, its cell path in the shop and its ownership flag. The tens
 * of an id pick the theme and the units the size class; an id outside the catalogue gives an empty
 * string or null.
 */
#include "screens/ball_skin_catalogue.h"

#include "core/account.h"

namespace {

// Indexed by id / 10, so the order is part of the id scheme.
constexpr const char* kThemeNames[] = {"A_Default",  "B_Soccer", "C_BasketBall",
                                       "D_BaseBall", "E_Iron",   "F_Rainbow"};
constexpr int kBallSizes[] = {18, 22, 26, 30};

}  // namespace

std::string BallSkinContentName(int id) {
  if (!IsBallSkinId(id)) return {};
  // 14 takes theme 1 and size index 3: "BuyBall_B_Soccer_30".
  return std::string("BuyBall_") + kThemeNames[id / 10] + "_" +
         std::to_string(kBallSizes[id % 10 - 1]);
}

std::string BallSkinCellPath(int id) {
  if (!IsBallSkinId(id)) return {};
  // Groups count from 1 while themes count from 0: 32 lies in Group_Item4 under Button_2.
  return "Drag contents/Group_Item" + std::to_string(id / 10 + 1) + "/Button_" +
         std::to_string(id % 10) + "/ani";
}

// The pointer leads into the account itself, so writing through it changes ownership there. A new
// id needs a case here as well as in kBallSkinIds and IsBallSkinId.
bool* BallSkinOwned(Account& a, int id) {
  switch (id) {
    case 1:
      return &a.m_shop_millile_1;
    case 2:
      return &a.m_shop_millile_2;
    case 3:
      return &a.m_shop_millile_3;
    case 4:
      return &a.m_shop_millile_4;
    case 11:
      return &a.m_shop_millile_11;
    case 12:
      return &a.m_shop_millile_12;
    case 13:
      return &a.m_shop_millile_13;
    case 14:
      return &a.m_shop_millile_14;
    case 21:
      return &a.m_shop_millile_21;
    case 22:
      return &a.m_shop_millile_22;
    case 23:
      return &a.m_shop_millile_23;
    case 24:
      return &a.m_shop_millile_24;
    case 31:
      return &a.m_shop_millile_31;
    case 32:
      return &a.m_shop_millile_32;
    case 33:
      return &a.m_shop_millile_33;
    case 34:
      return &a.m_shop_millile_34;
    case 41:
      return &a.m_shop_millile_41;
    case 42:
      return &a.m_shop_millile_42;
    case 43:
      return &a.m_shop_millile_43;
    case 44:
      return &a.m_shop_millile_44;
    case 51:
      return &a.m_shop_millile_51;
    case 52:
      return &a.m_shop_millile_52;
    case 53:
      return &a.m_shop_millile_53;
    case 54:
      return &a.m_shop_millile_54;
    default:
      return nullptr;
  }
}
