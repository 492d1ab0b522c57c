/*
 * Tests the missions panel, with its daily and achievement tabs, from the account's progress to
 * the carat paid out. The fixture loads the tables and puts the account in a known state. Each
 * test then sets counts and success flags, opens the panel and checks its rows, its tabs and the
 * reward popup. A claim runs from a press on a row through the account record to the popup, which
 * the tests close before they claim the next row.
 */
#include "menus/achieve_ment_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

using RT = MessageBox::ResultType;

class MissionsTest : public ScreensServicesTest {
 protected:
  // Drawing is off unless a derived fixture asks for it, as the picture test does.
  explicit MissionsTest(bool draw = false) : ScreensServicesTest(draw) {}
  void SetUp() override {
    ScreensServicesTest::SetUp();
    DBMgr* db = DBMgr::Instance();
    db->Initialize();
    ASSERT_TRUE(db->LoadDataBase());
    // Proves that the table has records, so that a failed load shows up here and not as odd labels
    // later.
    ASSERT_NE(db->Get<DBAchievement>(5), nullptr);
    Account& a = account();
    a.ResetDailyAchievements();
    // Both indexes pick a table record, which supplies the row's target; for stage clears, index 2
    // has a target of 20 and index 5 one of 50.
    a.Achievement_StageClear_Index = 1;
    a.Achievement_CollectStar_Index = 2001;
    for (bool* b : {&a.Achievement_StageClear_Success, &a.Achievement_StageFail_Success,
                    &a.Achievement_CollectStar_Success, &a.Achievement_StageContinue_Success,
                    &a.Achievement_UseItem_Success, &a.Achievement_StageClear_Reward,
                    &a.Achievement_StageFail_Reward, &a.Achievement_CollectStar_Reward,
                    &a.Achievement_StageContinue_Reward, &a.Achievement_UseItem_Reward})
      *b = false;
    for (int* n : {&a.Achievement_StageClear_Count, &a.Achievement_StageFail_Count,
                   &a.Achievement_CollectStar_Count, &a.Achievement_StageContinue_Count,
                   &a.Achievement_UseItem_Count})
      *n = 0;
    // Starting from zero makes the balance equal to what the claims have paid.
    a.m_myjewel = 0;
  }
  AchieveMentPanel* Open() {
    // The panel from an earlier opening is passed back in, null the first time. The cast leaves
    // panel null if the result is of another type, so a test may assert on it.
    panel = dynamic_cast<AchieveMentPanel*>(
        OpenMissionPanel(panel, [this](RT r) { answers.push_back(r); }));
    h.Step(20);
    return panel;
  }
  // Rows count from 0 here but groups from 1 in the template: Row(false, 3) leads to Grid_Item2
  // and Group_4.
  std::string Row(bool daily, int row, const char* below = "") {
    return "UI Root/" + panel->node()->name() + "/Group_Content/" +
           (daily ? "Grid_Item1" : "Grid_Item2") + "/Drag contents/Group_" +
           std::to_string(row + 1) + below;
  }
  // True means only that the press reached the row's target; whether anything was paid has to be
  // read from the balance.
  bool Claim(bool daily, int row) { return h.Press(Row(daily, row, "/Labe_Background")); }
  // The reward popup on top, if any.
  RewardObj* Popup() {
    // The popup object can outlast its closing, so isOpened decides whether it counts as present.
    RewardObj* p = panel->m_rewardobj.popup();
    return p != nullptr && p->isOpened ? p : nullptr;
  }
  void ClosePopup() {
    if (RewardObj* p = Popup()) p->CloseRewardObj();
    h.Step();
  }
  // Takes the parents into account, so a node on the hidden tab counts as not shown.
  bool Shown(zv::Node* n) { return n != nullptr && n->active_in_hierarchy(); }
  bool Claimable(const AchieveMentPanel_ItemData& row) { return !row.m_collider->disabled; }

  AchieveMentPanel* panel = nullptr;
  std::vector<RT> answers;
};

// Labels and gauge widths (truncated to whole pixels; a count of 0 hides the bar).
TEST_F(MissionsTest, LabelsAndGauges) {
  Account& a = account();
  a.Achievement_Daily_AllClear_Count = 3;
  a.Achievement_Daily_StageStart_Count = 7;
  a.Achievement_Daily_Ball100Start_Count = 1;
  a.Achievement_Daily_WatchAD_Count = 2;
  a.Achievement_StageClear_Index = 5;  // target 50
  // CollectStar is left at the 0 from SetUp, which gives the achievement row without a bar.
  a.Achievement_StageClear_Count = 7;
  a.Achievement_StageFail_Count = 29;
  a.Achievement_StageContinue_Count = 45;
  a.Achievement_StageContinue_Success = true;
  a.Achievement_UseItem_Count = 30;
  Open();
  ASSERT_NE(panel, nullptr);
  struct Case {
    bool daily;
    int row;
    const char* label;
    int width;  // 0: no bar
  };
  // A full bar is 266 wide. 3/4 of it is 199.5, cut to 199, and 7/50 is 37.24, cut to 37; 45/30 is
  // capped at 266.
  const Case cases[] = {
      {true, 0, "3/4", 199},    {true, 1, "7/10", 186}, {true, 2, "0/1", 0},
      {true, 3, "1/1", 266},    {true, 4, "2/5", 106},  {false, 0, "7/50", 37},
      {false, 1, "29/30", 257}, {false, 2, "0/30", 0},  {false, 3, "45/30", 266},
      {false, 4, "30/30", 266},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.daily ? "daily " : "achievement ") << c.row + 1);
    // A row's index is fixed by its mission: 0 is the all-clear in the daily list and the
    // stage-clear mission in the other.
    const AchieveMentPanel_ItemData& row = (c.daily ? panel->DailyList : panel->NormalList)[c.row];
    EXPECT_EQ(row.m_gauge_label->text, c.label);
    // Asks for the node's own state, because the rows of the tab that is not open are hidden by
    // their parent whatever their bar does.
    EXPECT_EQ(row.m_gauge_bar->node()->active_self(), c.width != 0);
    if (c.width != 0) {
      EXPECT_FLOAT_EQ(row.m_gauge_bar->width, static_cast<float>(c.width));
    }
  }
  const char* rewards[] = {"x20", "x50", "x20", "x100", "x100"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->NormalList[i].m_reward_label->text, rewards[i]);
}

// The tab opened by what is claimable, and the notice dots.
TEST_F(MissionsTest, OpensOnTheTabOfWhatIsClaimable) {
  struct Case {
    bool daily_ready, normal_ready, shows_daily;
  };
  // Daily wins when both tabs have something to claim and also when neither has; the second tab
  // opens only when it alone is ready.
  for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, true},
                        Case{true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.daily_ready << c.normal_ready);
    // One ready mission on a tab is enough to light its dot, so a single flag stands for each
    // side.
    account().Achievement_Daily_ClassicStart_Success = c.daily_ready;
    account().Achievement_StageFail_Success = c.normal_ready;
    Open();
    EXPECT_EQ(Shown(panel->m_griditem1), c.shows_daily);
    EXPECT_EQ(Shown(panel->m_griditem2), !c.shows_daily);
    EXPECT_EQ(Shown(panel->m_togglback1_img), c.shows_daily);
    EXPECT_EQ(Shown(panel->m_togglback2_img_off), c.shows_daily);
    EXPECT_EQ(Shown(panel->m_Tab1_notice), c.daily_ready);
    EXPECT_EQ(Shown(panel->m_Tab2_notice), c.normal_ready);
    EXPECT_TRUE(panel->Close());
  }
  // The four openings were each closed once, so there are four answers.
  EXPECT_EQ(answers, std::vector<RT>(4, RT::Yes));
}

// A claim pays once through the record, shows the reward popup and leaves the row done; a
// second press pays nothing.
TEST_F(MissionsTest, AClaimPaysOnce) {
  account().Achievement_StageContinue_Count = 45;
  account().Achievement_StageContinue_Success = true;
  Open();
  ASSERT_TRUE(Claim(false, 3));
  EXPECT_EQ(account().m_myjewel, 100);
  // The claim takes the target off the count: 45 - 30 leaves 15, which the gauge then shows.
  EXPECT_EQ(account().Achievement_StageContinue_Count, 15);
  EXPECT_FALSE(Claimable(panel->NormalList[3]));
  EXPECT_EQ(panel->NormalList[3].m_gauge_label->text, "15/30");
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->RewardLabel->text, zv::Localization::Get("Carat") + " x100");
  EXPECT_EQ(Popup()->m_getspot, 9);
  EXPECT_FALSE(Shown(Popup()->ADBtn));
  // Cleared while the popup is open, so a true value afterwards can come only from closing it.
  account().m_shopbuyjewel = false;
  ClosePopup();
  EXPECT_TRUE(account().m_shopbuyjewel);  // the openers refresh their carat count

  EXPECT_FALSE(Claimable(panel->NormalList[3]));
  Claim(false, 3);
  // Calls the handler directly, past the disabled collider, to show that the handler itself
  // refuses a second payment.
  panel->OnClick_Reward_Normal(3);
  EXPECT_EQ(account().m_myjewel, 100);
  EXPECT_EQ(Popup(), nullptr);
}

// A stage-clear step pays the amount of the step completed, then moves to the next row.
TEST_F(MissionsTest, AStageClearClaimPaysItsStepAndMovesOn) {
  account().Achievement_StageClear_Count = 12;
  account().Achievement_StageClear_Success = true;
  Open();
  ASSERT_TRUE(Claim(false, 0));
  EXPECT_EQ(account().m_myjewel, 20);
  EXPECT_EQ(account().Achievement_StageClear_Index, 2);
  // Unlike the stage-continue mission, the count is kept: 12 carries over to the next step, falls
  // short of 20 and leaves the row locked.
  EXPECT_EQ(panel->NormalList[0].m_gauge_label->text, "12/20");
  EXPECT_FALSE(Claimable(panel->NormalList[0]));
}

// Without its table record the row is left as the template has it and pays nothing.
TEST_F(MissionsTest, AMissingTableRecordLeavesTheRowAlone) {
  // No record has this index, so the row has no target or reward to work with, although its
  // success flag is set.
  account().Achievement_StageClear_Index = 999;
  account().Achievement_StageClear_Count = 5;
  account().Achievement_StageClear_Success = true;
  Open();
  const AchieveMentPanel_ItemData& row = panel->NormalList[0];
  // This is the template's own text, not a computed 5 out of something.
  EXPECT_EQ(row.m_gauge_label->text, "0/0");
  EXPECT_FALSE(Claimable(row));
  // The handler is called directly because the disabled row would not let a press through.
  panel->OnClick_Reward_Normal(0);
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(Popup(), nullptr);
}

// The fourth small daily claim makes the all-clear row claimable and lights the daily dot.
TEST_F(MissionsTest, TheFourthDailyClaimLightsTheAllClear) {
  Account& a = account();
  a.Achievement_Daily_StageStart_Success = a.Achievement_Daily_ClassicStart_Success =
      a.Achievement_Daily_Ball100Start_Success = a.Achievement_Daily_WatchAD_Success = true;
  Open();
  // Starts at 1 because row 0 is the all-clear itself.
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    // Checked before each of the four claims, so the all-clear must stay locked until the last of
    // them is made.
    EXPECT_FALSE(Claimable(panel->DailyList[0]));
    ASSERT_TRUE(Claim(true, row));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Shown(Popup()->ADBtn));  // the raise offer
    ClosePopup();
    EXPECT_TRUE(Shown(panel->DailyList[row].m_coverobj));
  }
  // Four small missions at 20 each.
  EXPECT_EQ(a.m_myjewel, 80);
  EXPECT_TRUE(Claimable(panel->DailyList[0]));
  EXPECT_TRUE(Shown(panel->m_Tab1_notice));
  ASSERT_TRUE(Claim(true, 0));
  // The all-clear adds 200 to the 80 already paid.
  EXPECT_EQ(a.m_myjewel, 280);
  EXPECT_FALSE(Shown(Popup()->ADBtn));
  ClosePopup();
  EXPECT_FALSE(Shown(panel->m_Tab1_notice));
}

// A claimed small mission raised by the video ends 100 carat above where it started.
TEST_F(MissionsTest, TheVideoRaisesASmallMissionTo100) {
  // The video needs the ads service, and the event counted further down needs analytics, so both
  // are started before the panel opens.
  StartAds();
  StartAnalytics();
  account().Achievement_Daily_WatchAD_Count = 5;
  account().Achievement_Daily_WatchAD_Success = true;
  account().m_myjewel = 40;
  Open();
  ASSERT_TRUE(Claim(true, 4));
  // The claim pays its 20 at once, before any video: 40 + 20.
  EXPECT_EQ(account().m_myjewel, 60);
  RewardObj* popup = Popup();
  ASSERT_NE(popup, nullptr);
  h.Step(20);
  ASSERT_TRUE(h.Press("UI Root/" + popup->node()->name() + "/Reward/Button_ad"));
  // Waits up to 240 frames, four seconds of game time, for the video to finish and the popup to
  // change its amount.
  ASSERT_TRUE(h.WaitFor([&] { return popup->isvaluechange; }, 240));
  h.Step();
  // The raise adds the missing 80 to the 20 already paid, and does not add 100 on top: 60 + 80 =
  // 140.
  EXPECT_EQ(account().m_myjewel, 140);
  EXPECT_FALSE(account().m_videoviewmore_achievement);
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_achievement_daily_get"), 1);
  // Another second of frames gives a late second payment the chance to show up.
  h.Step(60);
  EXPECT_EQ(account().m_myjewel, 140);  // paid once
}

// The back key and the close button answer Yes once; a closed panel ignores its button.
TEST_F(MissionsTest, ClosesAtOnceAndAnswersYesOnce) {
  Open();
  BackKey();
  EXPECT_FALSE(panel->isOpened);
  EXPECT_FALSE(panel->node()->active_self());
  // The panel is already closed, so this call must not add another answer.
  panel->PanelClose();
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  Open();
  ASSERT_TRUE(h.Press("UI Root/" + panel->node()->name() + "/Group_Content/Button_close"));
  EXPECT_EQ(answers, (std::vector<RT>{RT::Yes, RT::Yes}));
}

// Pictures of both tabs for a look by eye (ZV_SHOTS_DIR, else the data folder).
class MissionsPictureTest : public MissionsTest {
 protected:
  MissionsPictureTest() : MissionsTest(true) {}
};

TEST_F(MissionsPictureTest, BothTabs) {
  // The values mix rows that are already claimed, ready to claim and partly filled, so that the
  // pictures show each look.
  Account& a = account();
  a.Achievement_Daily_StageStart_Count = 10;
  a.Achievement_Daily_StageStart_Success = a.Achievement_Daily_StageStart_Reward = true;
  a.Achievement_Daily_AllClear_Count = 1;
  a.Achievement_Daily_ClassicStart_Count = 1;
  a.Achievement_Daily_ClassicStart_Success = true;
  a.Achievement_Daily_WatchAD_Count = 2;
  a.Achievement_StageClear_Index = 5;
  a.Achievement_StageClear_Count = 37;
  a.Achievement_StageFail_Count = 30;
  a.Achievement_StageFail_Success = true;
  a.Achievement_CollectStar_Count = 12;
  a.Achievement_StageContinue_Count = 4;
  a.Achievement_UseItem_Count = 17;
  Open();
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "missions_daily.png"));
  // Switches tabs through the toggle itself, then lets some frames pass before the second picture.
  // Nothing compares the pixels: the test fails only if a picture cannot be made.
  panel->m_toggle2->Set(true);
  h.Step(10);
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "missions_achievements.png"));
}

}  // namespace
