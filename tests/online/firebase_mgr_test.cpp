/*
 * Checks which analytics events reach analytics.jsonl, and when. StartAnalytics launches the
 * service, whose answer comes later; events logged before it are dropped, while a consent answer
 * waits for it. The flags for the milestone and the pending consent live in Account, where the
 * tests set them up and read back whether the work is done.
 */
#include <gtest/gtest.h>

#include "tests/online/services_fixture.h"

namespace {

class FirebaseMgrTest : public ServicesTest {};

TEST_F(FirebaseMgrTest, EventsBeforeReadyAreDroppedAndCiLogoComesFirst) {
  account().m_userid = "CS-123456";
  FirebaseMgr& f = StartAnalytics();
  f.FirebaseLog("too_early");
  ASSERT_TRUE(WaitForAnalyticsAnswer(f));
  // The two arguments are joined with an underscore into one parameter, here 0042_2.
  f.FireBaseLog_StageContinue("0042", "2");
  EXPECT_EQ(Events(), (std::vector<std::string>{"ci_logo", "stage_continue"}));
  const auto lines = zv::ReadJsonLines(data("analytics.jsonl"));
  std::string user_id;
  for (const auto& line : lines) {
    if (line.contains("user_id")) user_id = line["user_id"];
    if (line.value("event", "") == "stage_continue") {
      EXPECT_EQ(line["params"]["StageID_"], "0042_2");
    }
  }
  // An empty user_id would also pass the search below, so its presence is checked first.
  EXPECT_FALSE(user_id.empty());
  EXPECT_EQ(user_id.find("CS-123456"), std::string::npos);  // never the id in the clear
}

TEST_F(FirebaseMgrTest, TheMilestoneIsSentOncePerRecord) {
  FirebaseMgr& f = StartAnalytics();
  account().select_stagenum = 20;
  f.FirebaseLog_Stage("stage_a_0020_start");  // before ready: dropped, and still owed
  EXPECT_FALSE(account().m_stage_clear_20);
  ASSERT_TRUE(WaitForAnalyticsAnswer(f));
  f.FirebaseLog_Stage("stage_a_0020_start");
  f.FirebaseLog_Stage("stage_a_0020_start");
  account().select_stagenum = 21;
  f.FirebaseLog_Stage("stage_a_0021_start");
  account().m_stage_clear_20 = false;  // a new record
  account().select_stagenum = 20;
  f.FirebaseLog_Stage("stage_a_0020_start");
  // The two calls at stage 20 give one event, the call at stage 21 gives none, and clearing the
  // flag allows one more.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"ci_logo", "stage_a_0020_start", "stage_a_0020_start"}));
}

TEST_F(FirebaseMgrTest, ConsentFollowsTheAnswerAndWaitsForReadiness) {
  account().m_firebase_loadgdpr_write = true;
  FirebaseMgr& f = StartAnalytics();
  f.SetConsentAnswer(false);
  ASSERT_TRUE(WaitForAnalyticsAnswer(f));
  EXPECT_FALSE(account().m_firebase_loadgdpr_write);
  int consents = 0;
  for (const auto& line : zv::ReadJsonLines(data("analytics.jsonl"))) {
    if (!line.contains("consent")) continue;
    ++consents;
    for (const auto& [kind, value] : line["consent"].items()) EXPECT_EQ(value, "denied") << kind;
  }
  // The answer given before readiness is written once, not once for the early call and again
  // later.
  EXPECT_EQ(consents, 1);
}

TEST_F(FirebaseMgrTest, UnusedOrUnavailableAnalyticsSendsNothing) {
  for (const auto& [used, available] : {std::pair{false, true}, std::pair{true, false}}) {
    account().m_firebase_loadgdpr_write = true;
    FirebaseMgr& f = StartAnalytics(used, available);
    // No answer is expected, so there is nothing to wait on; the short real sleeps give a wrong
    // one time to arrive.
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h().Step();
    }
    f.FirebaseLog("anything");
    EXPECT_FALSE(f.m_loadend);
    EXPECT_TRUE(Events().empty());
    // Consent was never sent, so the flag stays set and the write is still owed.
    EXPECT_TRUE(account().m_firebase_loadgdpr_write);
    zv::Node::DestroyImmediate(f.node());
  }
}

}  // namespace
