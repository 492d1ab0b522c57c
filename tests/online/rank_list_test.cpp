/*
 * Opens the rank list panel in a test rig and compares what its rows show with what the reply
 * held. A test fills the reply before Open, which has the manager's state take it over and then
 * opens the panel; helpers read labels, sprites and colours back from the nodes. List rows arrive
 * as JSON texts, while the player's own place is a plain struct. The last test drops the prepared
 * reply and gets one from the scripted server instead.
 */
#include <gtest/gtest.h>

#include "core/account.h"
#include "online/ranking_records.h"
#include "online/ui_rank_list_panel.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_markup.h"
#include "platform/ui/toggle.h"
#include "tests/online/ranking_screens_rig.h"

namespace {

using namespace ranking_test;

// Each list entry is itself a JSON text, which lets a test mix good rows with empty or malformed
// ones.
std::string RowJson(int rank, int stage, int star, int flag, const std::string& nick) {
  return nlohmann::json{
      {"Rank", rank}, {"Stage", stage}, {"Star", star}, {"Flag", flag}, {"NickName", nick}}
      .dump();
}

// What a row shows: the label texts as the player reads them, the colour of the place, the
// background and the flag picture.
struct Shown {
  // The numbers are kept as text too, so a dash for a missing value compares like any other.
  std::string rank, name, stage, star, colour, bg, flag;
  bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print the fields instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << s.rank << "|" << s.name << "|" << s.stage << "|" << s.star << "|" << s.colour << "|"
           << s.bg << "|" << s.flag;
}

// Channels run from 0 to 1. Adding 0.5 rounds to the nearest step: a channel stored as 229.9999 /
// 255 gives e6, where plain truncation would give e5. The buffer holds six digits and the
// terminator.
std::string Hex(const zv::Color& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                int(c.b * 255 + 0.5f));
  return buf;
}

std::string Text(zv::Node* row, const char* part) {
  return zv::StripMarkup(
      row->Find(std::string("NickNameBG_Input/") + part)->GetComponent<zv::Label>()->text);
}

// The background comes in separately because the player's own row keeps it in a panel field, not
// on the row's node.
Shown Read(zv::Node* row, zv::Sprite* bg) {
  const std::string name_text = row->Find("NickNameBG_Input/name")->GetComponent<zv::Label>()->text;
  // The place's colour is read from the markup around the name. Unless the whole name is one
  // coloured span, the colour reads "?" and the comparison fails, which also catches a nickname
  // whose codes took effect.
  const auto spans = zv::ParseMarkup(name_text);
  return {Text(row, "rank"),
          Text(row, "name"),
          Text(row, "stage_value"),
          Text(row, "star_value"),
          spans.size() == 1 && spans[0].has_color ? Hex(spans[0].color) : "?",
          bg->sprite_name,
          row->Find("NickNameBG_Input/flag")->GetComponent<zv::Sprite>()->sprite_name};
}

class RankList : public ::testing::Test {
 protected:
  explicit RankList(ranking_peer::Options options = {}, Peer peer = Peer::Absent)
      : rig(std::move(options), peer) {}
  void SetUp() override {
    Account& a = *rig.account;
    // The brackets check that the own name is shown as it stands, and 42 differs from the flag in
    // the own-place data, so a row reveals which source it used.
    a.RankingNickname = "me[b]";
    a.RankingFlag = 42;
    reply = std::make_shared<ResponseRankListData_v93>();
    // The pointer is shared, so what a test writes to reply later is seen by the manager, provided
    // it is written before Open.
    rig.mgr->state().m_Receive_SendServer_RequestRankList_Data = reply;
  }
  void Open() {
    rig.mgr->state().Change_RequestRankList_Data();
    panel = dynamic_cast<UIRankListPanel*>(
        OpenRankList([this](MessageBox::ResultType r) { answers.push_back(r); }));
    ASSERT_NE(panel, nullptr);
    // Gives the panel time to lay out its rows before they are read.
    rig.h.Step(30);
  }
  // The index starts at 0, so place 1 is Row_00. Both lists exist side by side, and the hidden one
  // can be read as well.
  zv::Node* ListRow(bool global, int i) {
    char name[96];
    std::snprintf(name, sizeof name, "inner_Background_%s/Panel_Stage/Drag contents/Row_%02d",
                  global ? "global" : "region", i);
    return rig.h.Find(ScreensRig::Under(UIRankListPanel::kTemplate, name));
  }
  Shown RowShown(bool global, int i) {
    zv::Node* row = ListRow(global, i);
    return Read(row, row->GetComponent<zv::Sprite>());
  }
  Shown OwnShown() {
    return Read(panel->node()->Find("Group_Content/Sprite_Background"), panel->m_mybg_sprite);
  }
  bool OwnCovered() const { return panel->m_reflashcover->active_self(); }
  void PressTab(const char* tab) {
    ASSERT_TRUE(
        rig.h.Press(ScreensRig::Under(UIRankListPanel::kTemplate, std::string("tap/") + tab)));
    rig.h.Step(10);
  }

  ScreensRig rig;
  std::shared_ptr<ResponseRankListData_v93> reply;
  UIRankListPanel* panel = nullptr;
  std::vector<MessageBox::ResultType> answers;
};

// Backgrounds for place 1, for places 2 and 3, and for the remaining rows, those with dashes
// included.
constexpr const char* kTop = "zentro_inshop_package_bar_2";
constexpr const char* kPodium = "zentro_inshop_package_bar_1";
constexpr const char* kOther = "zentro_inshop_bar_bg_1";

// Rows by place, from a reply with a gap, a repeated place, an empty and a malformed row, a
// flag no picture has and a nickname with codes in it: each place shows the first row at it,
// in the place's colour, and nicknames as they stand.
TEST_F(RankList, RowsShowTheirPlaces) {
  // A row goes to its place, not to its position in the reply. Nobody holds place 4, so index 3
  // shows dashes and "fifth" stays at index 4. Place 2 comes twice and "second at 2" is passed
  // over. Flag 300 turns into flag_255, the picture that rows with dashes also show.
  reply->RankDataInfo.TopRankList = {
      RowJson(1, 900, 2700, 18, "top"),        "",
      RowJson(2, 800, 2400, 300, "[ff0000]x"), "{not json",
      RowJson(2, 1, 1, 1, "second at 2"),      RowJson(3, 700, 2100, 0, "third"),
      RowJson(5, 500, 1500, 255, "fifth"),     RowJson(6, 1, 2, 7, "[-][b]six"),
  };
  Open();
  const Shown expected[] = {
      {"1", "top", "900", "2700", "e6646f", kTop, "flag_18"},
      {"2", "[ff0000]x", "800", "2400", "60c859", kPodium, "flag_255"},
      {"3", "third", "700", "2100", "60c859", kPodium, "flag_0"},
      {"-", "-", "-", "-", "64a1e6", kOther, "flag_255"},
      {"5", "fifth", "500", "1500", "64a1e6", kOther, "flag_255"},
      {"6", "[-][b]six", "1", "2", "64a1e6", kOther, "flag_7"},
      {"-", "-", "-", "-", "64a1e6", kOther, "flag_255"},
  };
  // Place 7 lies past the last entry and shows dashes like the gap at place 4.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(RowShown(true, i), expected[i]) << "place " << i + 1;
  // An empty list shows dashes at every place.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(RowShown(false, i), expected[3]) << "country place " << i + 1;
}

// The own row by the reply's own place.
TEST_F(RankList, OwnRowByPlace) {
  struct Case {
    int rank;
    Shown shown;
    bool covered;
  };
  // Places 1 to 3 show the nickname from the reply, the others the account's. The flag is the
  // account's 42 throughout, although the reply says 9. With 0 or -1 the player has no place:
  // stage and star become dashes despite 120 and 300, and the cover is on. Place 57 shows its
  // numbers in the ordinary colour.
  const Case cases[] = {
      {1, {"1", "server name", "120", "300", "e6646f", kTop, "flag_42"}, false},
      {2, {"2", "server name", "120", "300", "60c859", kPodium, "flag_42"}, false},
      {3, {"3", "server name", "120", "300", "60c859", kPodium, "flag_42"}, false},
      {-1, {"-", "me[b]", "-", "-", "64a1e6", kOther, "flag_42"}, true},
      {0, {"-", "me[b]", "-", "-", "64a1e6", kOther, "flag_42"}, true},
      {57, {"57", "me[b]", "120", "300", "64a1e6", kOther, "flag_42"}, false},
  };
  for (const Case& c : cases) {
    reply->RankDataInfo.MyRank = {c.rank, 120, 300, 9, "server name"};
    Open();
    EXPECT_EQ(OwnShown(), c.shown) << c.rank;
    EXPECT_EQ(OwnCovered(), c.covered) << c.rank;
    panel->Close();
    // The panel has to be gone before the next round, so that each opening builds a new one and
    // gives its own answer.
    rig.h.Step(30);
  }
  EXPECT_EQ(answers.size(), std::size(cases));  // each opening answered once
}

// The tabs: each shows its own list and its own row of the player; switching back fills the
// global one again. A flag changed from the panel shows on the own row at once, while the
// list rows keep the reply's flags.
TEST_F(RankList, TabsAndFlag) {
  // The two lists differ in every value that is checked, so each expectation shows which one was
  // read: own place 12 against 2, flag 18 against 42.
  reply->RankDataInfo.TopRankList = {RowJson(1, 900, 2700, 18, "world")};
  reply->RankDataInfo.MyRank = {12, 50, 60, 0, ""};
  reply->RankDataInfo_MyCountry.TopRankList = {RowJson(1, 400, 800, 42, "local")};
  reply->RankDataInfo_MyCountry.MyRank = {2, 51, 61, 0, "me here"};
  Open();
  EXPECT_TRUE(panel->m_Panel_global_bg->active_self());
  EXPECT_FALSE(panel->m_Panel_region_bg->active_self());  // laid out, then hidden
  EXPECT_EQ(RowShown(false, 0).name, "local");
  EXPECT_EQ(OwnShown().rank, "12");

  PressTab("btn_region");
  EXPECT_TRUE(panel->m_toggle_region->value);
  EXPECT_FALSE(panel->m_toggle_global->value);
  EXPECT_FALSE(panel->m_Panel_global_bg->active_self());
  EXPECT_TRUE(panel->m_Panel_region_bg->active_self());
  // The cover lies on the tab that is not chosen, and that tab is also moved to y -8.
  EXPECT_TRUE(panel->m_toggle_global_cover->active_self());
  EXPECT_FALSE(panel->m_toggle_region_cover->active_self());
  EXPECT_FLOAT_EQ(panel->m_toggle_global_trans->local_position().y, -8.0f);
  // The country place is 2, so the reply's nickname and the podium look appear; at place 12 the
  // account's nickname would show.
  EXPECT_EQ(OwnShown(), (Shown{"2", "me here", "51", "61", "60c859", kPodium, "flag_42"}));

  PressTab("btn_global");
  EXPECT_TRUE(panel->m_Panel_global_bg->active_self());
  EXPECT_FALSE(panel->m_Panel_region_bg->active_self());
  EXPECT_EQ(OwnShown().rank, "12");

  ASSERT_TRUE(rig.h.Press(ScreensRig::Under(UIRankListPanel::kTemplate, "Button_flag")));
  rig.h.Step(20);
  // Stage-5 in the first row of the flag panel stands for flag 5.
  ASSERT_TRUE(rig.h.Press(ScreensRig::Under(
      "Panel_ChangeFlag", "inner_Background/Panel_Stage/Drag contents/Row_00/Stage-5")));
  ASSERT_TRUE(rig.h.Press(ScreensRig::Under("Panel_ChangeFlag", "Button_close")));
  rig.h.Step(30);
  EXPECT_EQ(OwnShown().flag, "flag_5");
  EXPECT_EQ(RowShown(true, 0).flag, "flag_18");
  // The choice also has to outlast the panel, so the stored value is checked as well.
  EXPECT_EQ(rig.StoredFlag(), 5);
}

// The lists as the test server sent them, opened by the rank-list exchange the way the lobby
// opens them.
class RankListFromServer : public RankList {
 protected:
  // Static because it runs to build the argument for the base constructor, before the object's own
  // members exist.
  static ranking_peer::Options Script() {
    ranking_peer::Options o;
    o.script.global_rows = 30;
    o.script.country_rows = 3;
    // The flag 5 here is not the one shown: the own row keeps the account's 42.
    o.script.my_rank = {2, 77, 88, 5, "me"};
    return o;
  }
  RankListFromServer() : RankList(Script(), Peer::Scripted) {}
};

TEST_F(RankListFromServer, RowsOfTheReply) {
  Account& a = *rig.account;
  // Removes the reply from SetUp, so the rows can come only from the server.
  rig.mgr->state().m_Receive_SendServer_RequestRankList_Data = nullptr;
  a.Connected_Server = 1;
  // The hook has to be in place before the request, since the arriving answer opens the panel
  // through it.
  CurrentRankingUiHooks().title_open_rank_list = [] { OpenRankList(nullptr); };
  rig.mgr->Check_SendServer_RequestRankList();
  // The panel appears some steps after the request. A negative result means that it did not open
  // within the limit of 2400.
  ASSERT_GE(rig.StepUntil([] { return UIRankListPanel::instance.get() != nullptr; }, 2400), 0);
  panel = UIRankListPanel::instance.get();
  rig.StepUntilIdle();
  rig.h.Step(30);
  EXPECT_EQ(RowShown(true, 0), (Shown{"1", "player1", "1000", "3000", "e6646f", kTop, "flag_0"}));
  // Row names count from 1, so index 9 is player10. The country list has 3 rows, so index 3 is the
  // first with dashes.
  EXPECT_EQ(RowShown(true, 9).name, "player10");
  EXPECT_EQ(RowShown(false, 2).name, "player3");
  EXPECT_EQ(RowShown(false, 3).name, "-");
  EXPECT_EQ(OwnShown(), (Shown{"2", "me", "77", "88", "60c859", kPodium, "flag_42"}));
}

}  // namespace
