/*
 * Runs GooglePlayMgr against a local games service whose sign-in, read and commit results are set
 * per test. Start signs in and steps the harness until Account reports the attempt over; Load then
 * reads the cloud copy and SaveToCloud writes it. A read that ends in the Unknown state blocks a
 * later upload. Operations finish some steps after the call, so the tests wait on isProcessing and
 * the account flags.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/save_data_cloud.h"
#include "tests/online/services_fixture.h"

namespace {

class GooglePlayMgrTest : public ServicesTest {
 protected:
  GooglePlayMgr& Start(zv::GamesServiceSettings s = {}) {
    s.data_dir = h().data_dir();
    s.answer_seconds = 0.02f;
    GooglePlayMgr& g = *GooglePlayMgr::Instance();
    g.Initialize(s);
    // Cleared first, since the wait below would return at once on a flag left from an earlier
    // sign-in.
    account().m_TrygoogleloginEnd = false;
    g.activePlayGame();
    h().WaitFor([] { return Account::Instance()->m_TrygoogleloginEnd; });
    return g;
  }
  bool Load(GooglePlayMgr& g) {
    account().isGoogleLoad = false;
    g.LoadFromCloud();
    // Both must hold: the answer has reached the account, and the manager has finished the
    // operation.
    return h().WaitFor([&] { return account().isGoogleLoad && !g.isProcessing(); });
  }
  std::filesystem::path CloudFile() const { return data("cloud") / GooglePlayMgr::m_saveFileName; }
  // Writes a copy and its side file, named by adding .meta.json to the whole file name. The played
  // seconds in it are what a conflict is decided by.
  void WriteCopy(const std::filesystem::path& file, const std::string& text, double played) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager reads it.
    std::ofstream(file) << text;
    std::ofstream(file.string() + ".meta.json") << "{\"played_seconds\": " << played << "}";
  }
  std::string CloudText(int level) {
    SaveData_Cloud c;
    c.level = level;
    return c.ToJson();
  }
};

TEST_F(GooglePlayMgrTest, ReportsNeedTheLoginFlagASignedInPlayerAndAScore) {
  struct Case {
    bool login_flag;
    bool signed_in;
    int score;
    bool recorded;
  };
  // Each of the last three cases takes away one condition: the flag, the player or the score.
  for (const Case c : {Case{true, true, 5, true}, Case{false, true, 5, false},
                       Case{true, false, 5, false}, Case{true, true, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.login_flag << c.signed_in << c.score);
    // Records from the case before would otherwise satisfy the checks below.
    std::filesystem::remove(data("games.json"));
    zv::GamesServiceSettings s;
    s.sign_in_succeeds = c.signed_in;
    GooglePlayMgr& g = Start(s);
    // Set after the sign-in has ended, so the case's own value is in force when the reports are
    // made.
    account().m_lastgooglelogin = c.login_flag;
    g.UnlockAchievement(c.score > 0 ? 3 : 11);
    g.ReportScore(c.score, 2);
    const nlohmann::json games = g.service()->Records();
    EXPECT_EQ(games.value("leaderboards", nlohmann::json::object()).contains("leaderboard_2"),
              c.recorded);
    // A score of 0 blocks only the leaderboard entry. The last case still records achievement 11,
    // since an unlock needs just the flag and the signed-in player.
    EXPECT_EQ(games.value("achievements", nlohmann::json::object()).size(),
              c.login_flag && c.signed_in ? 1u : 0u);
    zv::Node::DestroyImmediate(g.node());
  }
}

TEST_F(GooglePlayMgrTest, ManualSignInWhileSignedInNeverAnswers) {
  GooglePlayMgr& g = Start();
  bool answered = false;
  g.googleLogin([&](zv::ServiceStatus) { answered = true; });
  h().Step(30);
  EXPECT_FALSE(answered);
}

TEST_F(GooglePlayMgrTest, ZeroBytesReadAsTheEmptyTextAndThenUploadsGoThrough) {
  GooglePlayMgr& g = Start();
  // No cloud file exists yet. The read counts as a success with zero bytes, which leaves the state
  // Known and so permits the upload below.
  ASSERT_TRUE(Load(g));
  EXPECT_EQ(g.loadedData(), "");
  EXPECT_EQ(g.cloud_state(), GooglePlayMgr::CloudState::Known);
  account().m_playtime = 120.0f;
  g.SaveToCloud(CloudText(7));
  // SaveToCloud returns before the commit is done.
  EXPECT_TRUE(g.isProcessing());
  ASSERT_TRUE(h().WaitFor([&] { return !g.isProcessing(); }));
  EXPECT_FALSE(g.last_save_failed());
  ASSERT_TRUE(Load(g));
  ASSERT_TRUE(SaveData_Cloud::FromJson(g.loadedData()).has_value());
  EXPECT_EQ(SaveData_Cloud::FromJson(g.loadedData())->level, 7);
}

TEST_F(GooglePlayMgrTest, ASaveWhileSignedOutChangesNothing) {
  zv::GamesServiceSettings s;
  s.sign_in_succeeds = false;
  GooglePlayMgr& g = Start(s);
  g.SaveToCloud(CloudText(3));
  // The save is turned down within the call, so there is no operation to wait for.
  EXPECT_FALSE(g.isProcessing());
  EXPECT_EQ(g.loadedData(), "");
  EXPECT_FALSE(std::filesystem::exists(CloudFile()));
}

TEST_F(GooglePlayMgrTest, AFailedOrUnreadableReadIsNeverFollowedByAnUpload) {
  struct Case {
    const char* name;
    bool fail_read;
    bool never_answer;
    const char* stored;
  };
  for (const Case c : {Case{"failed", true, false, "{}"}, Case{"timed out", false, true, "{}"},
                       Case{"unreadable", false, false, "not a record"}}) {
    SCOPED_TRACE(c.name);
    WriteCopy(CloudFile(), c.stored, 50.0);
    zv::GamesServiceSettings s;
    s.fail_read = c.fail_read;
    s.never_answer = c.never_answer;
    GooglePlayMgr& g = Start(s);
    account().isGoogleLoad = false;
    g.LoadFromCloud();
    // The case without an answer ends only when the manager gives up, hence the longer limit of
    // 2400.
    ASSERT_TRUE(h().WaitFor([&] { return account().isGoogleLoad && !g.isProcessing(); }, 2400));
    EXPECT_EQ(g.loadedData(), "");
    EXPECT_EQ(g.cloud_state(), GooglePlayMgr::CloudState::Unknown);
    g.SaveToCloud(CloudText(1));  // a new profile
    h().Step(30);
    EXPECT_TRUE(g.last_save_failed());
    std::ifstream in(CloudFile());
    // The stored text must be unchanged: an upload here would put a level 1 profile over progress
    // that could not be read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.stored);
    zv::Node::DestroyImmediate(g.node());
  }
}

TEST_F(GooglePlayMgrTest, AFailedCommitEndsTheOperationAndSaysSo) {
  zv::GamesServiceSettings s;
  s.fail_commit = true;
  GooglePlayMgr& g = Start(s);
  // A good read comes first, so the failure below can come only from the commit.
  ASSERT_TRUE(Load(g));
  g.SaveToCloud(CloudText(2));
  ASSERT_TRUE(h().WaitFor([&] { return !g.isProcessing(); }));
  EXPECT_TRUE(g.last_save_failed());
}

TEST_F(GooglePlayMgrTest, TheLongestPlayedCopyWinsAConflict) {
  WriteCopy(CloudFile(), CloudText(10), 100.0);
  WriteCopy(CloudFile().string() + ".conflict", CloudText(20), 300.0);
  GooglePlayMgr& g = Start();
  ASSERT_TRUE(Load(g));
  // The conflict copy has 300 played seconds against 100, so its level 20 is loaded, and settling
  // the conflict removes its file.
  EXPECT_EQ(SaveData_Cloud::FromJson(g.loadedData())->level, 20);
  EXPECT_FALSE(std::filesystem::exists(CloudFile().string() + ".conflict"));
}

TEST_F(GooglePlayMgrTest, TheServiceScreensListTheRecords) {
  GooglePlayMgr& g = Start();
  // Without this flag ReportScore records nothing and the list would have no row.
  account().m_lastgooglelogin = true;
  g.ReportScore(1234, 3);
  g.ShowLeaderboardUI();
  EXPECT_TRUE(g.service()->panel_open());
  EXPECT_EQ(h().LabelText("TestGamesService/Row0"), "leaderboard_3   1234");
  EXPECT_TRUE(h().Press("TestGamesService/Button_Close"));
  h().Step();
  EXPECT_FALSE(g.service()->panel_open());
}

}  // namespace
