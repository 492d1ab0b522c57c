// Pictures of the ranking screens for the README (ZV_SHOTS_DIR=docs ranking_screen_tests
// --gtest_filter='RankingPictures.*').
#include <gtest/gtest.h>

#include "core/account.h"
#include "core/back_button_handler.h"
#include "online/ranking_mgr.h"
#include "online/ranking_records.h"
#include "online/ranking_screens.h"
#include "online/ui_change_flag_panel.h"
#include "online/ui_rank_create_popup.h"
#include "online/ui_rank_list_panel.h"
#include "platform/ui/ui_root.h"
#include "tests/harness/harness.h"

namespace {

// One line of a rank list as JSON text, because TopRankList holds its rows as strings. Row(1,
// 1200, 3400, 22, "x") gives an object with Rank 1, Stage 1200, Star 3400, Flag 22 and NickName x.
std::string Row(int rank, int stage, int star, int flag, const char* nick) {
  return nlohmann::json{
      {"Rank", rank}, {"Stage", stage}, {"Star", star}, {"Flag", flag}, {"NickName", nick}}
      .dump();
}

TEST(RankingPictures, PopupChooserAndBothTabs) {
  Harness h;
  h.engine().scenes().Register("Title", [](zv::Scene&) {});
  ASSERT_TRUE(h.Start("Title"));
  zv::Scene& scene = h.engine().scenes().active();
  scene.CreateRoot("Keys")->AddComponent<BackButtonHandler>();
  scene.CreateRoot("UI Root")->AddComponent<zv::UiRoot>();
  h.Step();
  const auto shots = h.ShotsDir();
  Account& a = *Account::Instance();
  a.RankingFlag = 18;
  a.RankingNickname = "별빛Zé9";

  auto* popup = dynamic_cast<UIRankCreatePopup*>(OpenNicknamePopup(nullptr));
  ASSERT_NE(popup, nullptr);
  h.Step(20);
  const std::string base = "UI Root/Panel_RankCreate/Group_Content/Sprite_Background/";
  ASSERT_TRUE(h.Press(base + "inner_Background/NickNameBG_Input"));
  h.TypeText("별빛Zé");
  // The last character stays in composition, so the picture shows committed and composing text
  // together. The composition is dropped again before the flag is pressed.
  h.ComposeText("9");
  h.Step(2);
  EXPECT_TRUE(h.Screenshot(shots / "ranking_nickname.png"));
  h.ComposeText("");
  ASSERT_TRUE(h.Press(base + "inner_Background/Flag_Texture"));
  h.Step(20);
  EXPECT_TRUE(h.Screenshot(shots / "ranking_flags.png"));
  // The chooser was opened from the popup, so it is closed first; the steps that follow give both
  // time to go before the rank list opens.
  popup->m_ChangeFlagpanel->Close();
  popup->Close();
  h.Step(30);

  auto reply = std::make_shared<ResponseRankListData_v93>();
  const char* names[] = {"Morgenrot", "하늘빛",  "[ff0000]Brick", "さくら", "Lumière",
                         "Волна",     "ดาวเหนือ", "Kaplan",        "Aurora", "Mặt Trời"};
  const int flags[] = {22, 18, 45, 122, 170, 26, 155, 157, 66, 56};
  for (int i = 0; i < 10; ++i)
    reply->RankDataInfo.TopRankList.push_back(
        Row(i + 1, 1200 - 37 * i, 3400 - 101 * i, flags[i], names[i]));
  // Rank 57 lies outside the ten rows above, so the world picture has a player who is not in the
  // list.
  reply->RankDataInfo.MyRank = {57, 412, 1033, 18, "별빛Zé9"};
  for (int i = 0; i < 3; ++i)
    reply->RankDataInfo_MyCountry.TopRankList.push_back(Row(i + 1, 1100 - 90 * i, 3000 - 300 * i,
                                                            18,
                                                            i == 0   ? "하늘빛"
                                                            : i == 1 ? "별빛Zé9"
                                                                     : "바람"));
  // The same numbers as the second row above: 1100 - 90 = 1010 and 3000 - 300 = 2700. Change one
  // and the other must follow, or the picture contradicts itself.
  reply->RankDataInfo_MyCountry.MyRank = {2, 1010, 2700, 18, "별빛Zé9"};
  RankingState& kept = RankingMgr::Instance()->state();
  // The reply goes straight into the manager's state in place of an exchange with a server, before
  // the rank list is opened on it.
  kept.m_Receive_SendServer_RequestRankList_Data = reply;
  kept.Change_RequestRankList_Data();
  ASSERT_NE(OpenRankList(nullptr), nullptr);
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(shots / "ranking_world.png"));
  ASSERT_TRUE(h.Press("UI Root/Panel_RankList/Group_Content/Sprite_Background/tap/btn_region"));
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(shots / "ranking_country.png"));
}

}  // namespace
