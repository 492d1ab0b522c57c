// The settings' cloud save and customer-service reward claim.
#include <algorithm>
#include <fstream>

#include "core/save_data_cloud.h"
#include "core/save_data_utility.h"
#include "online/google_play_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "tests/menus/setting_fixture.h"

namespace {

using RT = MessageBox::ResultType;

// Drives the settings' cloud-save button against a games service whose cloud is a file in the
// run's data directory. A test plants or omits that file, presses the button, waits for a message
// and then compares the file. The message's open value tells the outcomes apart: 6 follows a
// finished save, 9 a missing network or a failed read.
class CloudSave : public SettingTest {
 protected:
  std::filesystem::path CloudFile() const {
    return h.data_dir() / "cloud" / GooglePlayMgr::m_saveFileName;
  }
  // A missing file reads as an empty string, because both iterators are then at the end. A
  // before-and-after comparison therefore proves something only once PutCloudCopy has written a
  // file.
  std::string CloudBytes() const {
    std::ifstream in(CloudFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void PutCloudCopy(int level, int carat) {
    SaveData_Cloud copy;
    copy.level = level;
    copy.jewelCounts = carat;
    // An output stream does not create folders, and no service may have written here yet. The
    // temporary stream on the next line closes at the end of its statement, so the bytes are
    // complete before the services read them.
    std::filesystem::create_directories(CloudFile().parent_path());
    std::ofstream(CloudFile(), std::ios::binary) << copy.ToJson();
  }
  // The services start again on other settings (a failing read, a signed-out player).
  void RestartGames(const char* setting) {
    zv::GamesServiceSettings games;
    games.data_dir = h.data_dir();
    if (std::string(setting) == "fail_read") games.fail_read = true;
    if (std::string(setting) == "signed_out") games.sign_in_succeeds = false;
    // Destroying the node at once, not at the end of the frame, makes the next Instance() build a
    // new manager that takes the new settings. The data directory stays the same, so a copy
    // planted earlier survives the restart.
    zv::Node::DestroyImmediate(GooglePlayMgr::Instance()->node());
    GooglePlayMgr::Instance()->Initialize(games);
  }
  bool SignedIn() { return GooglePlayMgr::Instance()->isAuthenticated(); }
  void SignIn() {
    GooglePlayMgr::Instance()->activePlayGame();
    // A fatal assertion in a helper leaves only the helper: the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(h.WaitFor([this] { return SignedIn(); }, 300));
  }
  GamePopupPanel* Message() { return panel_->m_PopupPanel_inner.popup(); }
  bool MessageUp(int value) {
    GamePopupPanel* p = Message();
    return p != nullptr && p->isOpened && p->m_openvalue == value;
  }
  bool Loading() { return panel_->LoadingObj && panel_->LoadingObj->isOpened; }
};

TEST_F(CloudSave, ACopyInTheCloudIsShownAndOnlyOverwrittenWhenThePlayerAgrees) {
  SignIn();
  PutCloudCopy(41, 950);
  const std::string before = CloudBytes();
  Open();
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_CloudSave"));
  GamePopupCloudPanel* question = nullptr;
  ASSERT_TRUE(h.WaitFor([&] {
    question = panel_->m_PopupPanel_SaveQuestion.popup();
    return question != nullptr && question->isOpened;
  }));
  EXPECT_FALSE(Loading());
  const std::string text = question->bodytext_text->text;
  // The record holds the last cleared stage and the question names the one after it: level 41
  // reads as stage 42. Carats are shown as stored.
  EXPECT_NE(text.find("Stage: 42"), std::string::npos) << text;
  EXPECT_NE(text.find("Carat: 950"), std::string::npos) << text;

  BackKey();  // declines
  // Gives an upload started in spite of the refusal time to reach the file before the comparison.
  h.Step(120);
  EXPECT_EQ(CloudBytes(), before);
  EXPECT_FALSE(panel_->googlesendload);

  // Differs from the planted 950, so the value read back at the end can only come from this
  // account's upload.
  account().m_myjewel = 1234;
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_CloudSave"));
  // The pointer from the first press is used again: the question panel is reused within the scene,
  // not rebuilt.
  ASSERT_TRUE(h.WaitFor([&] { return question->isOpened; }));
  question->OnClickOk();
  ASSERT_TRUE(h.WaitFor([&] { return MessageUp(6); }, 30 * 60));
  EXPECT_FALSE(Loading());
  const auto saved = SaveData_Cloud::FromJson(CloudBytes());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->jewelCounts, 1234);
}

TEST_F(CloudSave, WithoutACopyTheSaveGoesStraightOnAndCompletesAfterTheFirstSecond) {
  Open();  // signed out: the press signs in and goes on without a second press
  ASSERT_FALSE(SignedIn());
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_CloudSave"));
  EXPECT_TRUE(Loading());
  ASSERT_TRUE(h.WaitFor([&] { return MessageUp(6); }, 30 * 60));
  // A null popup means that the question was never built. A question opened and closed again would
  // still be there.
  EXPECT_EQ(panel_->m_PopupPanel_SaveQuestion.popup(), nullptr);  // never asked
  EXPECT_TRUE(account().m_lastgooglelogin);
  EXPECT_TRUE(SaveData_Cloud::FromJson(CloudBytes()).has_value());
}

// A failed read says nothing about the copy: it is kept, and the player hears of the failure.
TEST_F(CloudSave, AFailedReadOverwritesNothingAndSaysSo) {
  PutCloudCopy(41, 950);
  const std::string before = CloudBytes();
  RestartGames("fail_read");
  SignIn();
  Open();
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_CloudSave"));
  ASSERT_TRUE(h.WaitFor([&] { return MessageUp(9); }, 30 * 60));
  EXPECT_FALSE(Loading());
  // The failure message alone does not rule out a save still on its way, so time passes before the
  // success message and the file are checked.
  h.Step(180);
  EXPECT_FALSE(MessageUp(6));
  EXPECT_EQ(CloudBytes(), before);
}

TEST_F(CloudSave, NoNetworkOrAFailedSignInEndsWithoutSaving) {
  os_.Configure([] {
    zv::OsSettings s;
    s.network = "off";
    return s;
  }());
  Open();
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_CloudSave"));
  // Checked without waiting: with the network off the refusal comes within the two frames that
  // Press steps.
  EXPECT_TRUE(MessageUp(9));
  EXPECT_FALSE(Loading());
  Message()->Close();

  os_.Configure(Network());
  RestartGames("signed_out");
  // Set beforehand so that finding it false below shows the failed sign-in clearing it, not a
  // value it already had.
  account().m_lastgooglelogin = true;
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_CloudSave"));
  ASSERT_TRUE(h.WaitFor([&] { return !Loading(); }, 600));
  EXPECT_FALSE(account().m_lastgooglelogin);
  // No copy was planted in this test, so the file's mere existence would mean that something was
  // saved.
  EXPECT_FALSE(std::filesystem::exists(CloudFile()));
}

// Runs the reward claim against the loopback server: Serve queues an answer, Claim presses the
// button and returns what the notice lists. The id is set in the constructor because the reward
// button takes no press without one, and the panel reads it on opening.
class RewardClaim : public SettingTest {
 protected:
  RewardClaim() { account().m_userid = "A1"; }
  // Takes the rewards as JSON array text and wraps it in a successful answer. Call it before
  // Claim, whose press sends the request.
  void Serve(const std::string& rewards) {
    server.Push(http_peer::Answer(200, R"({"result":0,"rewards":)" + rewards + "}"));
  }
  // Opens the settings, presses the reward button and gives the notice text ("" when the
  // no-reward message came up instead).
  std::string Claim() {
    // An open panel is kept, so two calls in a row are two presses of one opening. Close the
    // settings between calls to get a fresh claim.
    if (!panel_ || !panel_->isOpened) Open();
    EXPECT_TRUE(Press("Group_Content/Sprite_Background/Button_reward"));
    if (GamePopupPurchasePanel* notice = panel_->m_PopupPurchasePanel.popup();
        notice != nullptr && notice->isOpened)
      return notice->bodytext_text->text;
    GamePopupPanel* message = panel_->m_PopupPanel.popup();
    EXPECT_TRUE(message != nullptr && message->isOpened && message->m_openvalue == 10);
    return {};
  }
  void CloseTop() {
    Top()->Close();
    h.Step(2);
  }
  // A stage without an entry counts as 0 stars, the same as an entry holding none.
  int Stars(int stage) {
    const StageStar* s = account().GetMapStarData(stage);
    return s != nullptr ? s->clearstar : 0;
  }
};

TEST_F(RewardClaim, CaratCodesGrantAndNameThemselvesOnePerLine) {
  account().m_myjewel = 100;
  Serve(R"([{"type":"carat","value":3},{"type":"carat","value":7}])");
  // A carat value is a code, not an amount: codes 3 and 7 together give 1200 carats and the
  // removal of ads, so 100 becomes 1300.
  EXPECT_EQ(Claim(), "1200 Carat\nRemove Ads");
  EXPECT_EQ(account().m_myjewel, 1300);
  EXPECT_TRUE(account().m_adfreebuy);
  EXPECT_TRUE(account().m_shopbuyjewel);
  // Reads the stored record instead of the account, to show that the grant was saved and not just
  // held in memory.
  const auto stored = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->jewelCounts, 1300);
  CloseTop();
  EXPECT_EQ(answers, std::vector<RT>{});  // no stage: the lobby is not reloaded
}

TEST_F(RewardClaim, AStageRewardUnlocksWithThreeStarsAndTheLobbyReloads) {
  Serve(R"([{"type":"carat","value":1},{"type":"stage","value":250}])");
  EXPECT_EQ(Claim(), "300 Carat\n250 " + zv::Localization::Get("stage"));
  EXPECT_EQ(account().Last_ClearStageNum(), 250);
  EXPECT_EQ(Stars(1), 3);
  EXPECT_EQ(Stars(250), 3);
  EXPECT_EQ(Stars(251), 0);
  // Stages 1 to 250 at three stars each: 250 * 3 = 750.
  EXPECT_EQ(account().m_allstarcount, 750);
  CloseTop();
  EXPECT_EQ(answers, std::vector<RT>{RT::ReturnLobbyScene});
  h.Step(2);
  EXPECT_EQ(h.engine().scenes().active_name(), "Title");
}

// Stages outside 1..12000 grant nothing; a second press in one opening asks nothing.
TEST_F(RewardClaim, StagesOutOfRangeAndASecondPressChangeNothing) {
  for (int stage : {0, -5, 99999}) {
    SCOPED_TRACE(stage);
    Serve(R"([{"type":"stage","value":)" + std::to_string(stage) + "}]");
    EXPECT_EQ(Claim(), "");
    EXPECT_EQ(account().Last_ClearStageNum(), 0);
    // Both an unset star map and an empty one count as nothing granted.
    EXPECT_FALSE(account().mapstars.has_value() && !account().mapstars->empty());
    CloseTop();
    const size_t asked = server.Requests().size();
    EXPECT_EQ(Claim(), "");  // the second press of this opening
    EXPECT_EQ(server.Requests().size(), asked);
    CloseTop();
    // The claim is limited per opening, so each stage value needs its own. The steps after it let
    // the panel finish closing, and Claim then opens it again.
    panel_->OnClickResume();
    h.Step(30);
  }
  EXPECT_EQ(answers, (std::vector<RT>{RT::Yes, RT::Yes, RT::Yes}));
}

// An unlock below the player's progress lowers nothing: stars, the highest stage, the gauge
// and the achievement steps stay.
TEST_F(RewardClaim, AnUnlockNeverLowersProgress) {
  // Stage 5 starts with three stars and the other 299 with one, so the unlock meets both a stage
  // it must raise and one it must leave.
  for (int i = 1; i <= 300; ++i) account().SetMapStarData({i, i == 5 ? 3 : 1}, false);
  account().lastclearstage = 300;
  account().m_currentstarcount = 7;
  const int stars_before = account().m_allstarcount;
  account().Achievement_StageClear_Index = 110;
  account().Achievement_CollectStar_Index = 2110;
  Serve(R"([{"type":"stage","value":100}])");
  EXPECT_EQ(Claim(), "100 " + zv::Localization::Get("stage"));
  EXPECT_EQ(account().Last_ClearStageNum(), 300);
  EXPECT_EQ(account().m_currentstarcount, 7);
  EXPECT_EQ(Stars(100), 3);
  EXPECT_EQ(Stars(101), 1);
  // Of stages 1 to 100, 99 rise from one star to three, adding 198. Stage 5 adds nothing, and
  // stages above 100 are untouched.
  EXPECT_EQ(account().m_allstarcount, stars_before + 99 * 2);  // stage 5 already had three
  EXPECT_EQ(account().Achievement_StageClear_Index, 110);
  EXPECT_EQ(account().Achievement_CollectStar_Index, 2110);
}

// Every stage: the last stage-clear and star steps of the table are reached and paid.
TEST_F(RewardClaim, TheLastStageMarksTheTablesLastStepsReachedAndPaid) {
  const DBRecords* all = DBMgr::Instance()->GetAll<DBAchievement>();
  ASSERT_NE(all, nullptr);
  int last_clear = 0, last_star = 0;
  // Takes the highest index of each type, so the result does not depend on the order of the rows.
  for (const auto& [index, row] : *all) {
    const auto* a = static_cast<const DBAchievement*>(row.get());
    if (a->Type == AchievementType::StageClear) last_clear = std::max(last_clear, a->Index);
    if (a->Type == AchievementType::CollectStar) last_star = std::max(last_star, a->Index);
  }
  // Without rows of this type the maximum stays 0 and the comparisons below would have no real
  // step to check.
  ASSERT_GT(last_clear, 0) << "the achievement table is not built";
  ASSERT_GT(last_star, 0);
  Serve(R"([{"type":"stage","value":12000}])");
  EXPECT_NE(Claim(), "");
  EXPECT_EQ(account().Last_ClearStageNum(), 12000);
  EXPECT_EQ(account().Achievement_StageClear_Index, last_clear);
  EXPECT_EQ(account().Achievement_CollectStar_Index, last_star);
  EXPECT_TRUE(account().Achievement_StageClear_Success);
  EXPECT_TRUE(account().Achievement_StageClear_Reward);
  EXPECT_TRUE(account().Achievement_CollectStar_Success);
  EXPECT_TRUE(account().Achievement_CollectStar_Reward);
}

TEST_F(RewardClaim, AFailedOrEmptyAnswerShowsNoReward) {
  server.Push(http_peer::Answer(200, R"({"result":1})"));
  EXPECT_EQ(Claim(), "");
  // One request shows that the press did reach the server, so the missing reward comes from the
  // answer and not from an ignored press.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(account().m_myjewel, 0);
}

}  // namespace
