/*
 * Drives BillingMgr against a scripted HTTP server and checks both directions: the requests it
 * sends and what it keeps or returns from the replies. The fixture writes the server's address to
 * the config, and a test queues replies with Push before the calls that consume them. The id
 * travels through Account::m_userid: CsNameCreate fills it from csName, and CheckAndGetReward puts
 * it in its request body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "online/billing_mgr.h"
#include "tests/harness/harness.h"
#include "tests/peers/http_test_server.h"

namespace {

HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

class BillingMgrTest : public ::testing::Test {
 protected:
  BillingMgrTest() : h(LogicOnly()) {
    EXPECT_TRUE(server.Start());
    UseServer("http://" + server.Address());
    account().MarkRecordReady();
  }
  // The expectation covers only the config's acceptance of the text. A URL that BillingMgr later
  // turns down, such as one with ftp, still passes here.
  void UseServer(const std::string& url) {
    std::string error;
    EXPECT_TRUE(h.config().SetFromText("cs_server", url, error)) << error;
  }
  Account& account() { return *Account::Instance(); }
  BillingMgr& billing() { return *BillingMgr::Instance(); }

  // Declared before the server, so the harness is built first and destroyed last. The constructor
  // body runs when both exist.
  Harness h;
  http_peer::Server server;
};

TEST_F(BillingMgrTest, RequestsGoOutAsPostsWithTheirKeysInRecordOrder) {
  server.Push(http_peer::Answer(200, R"({"result":0,"csName":"A1"})"));
  server.Push(http_peer::Answer(200, R"({"result":1})"));
  // The order matters: this call stores A1 in the account, and the next one reads it from there
  // for its body.
  billing().CsNameCreate();
  billing().CheckAndGetReward();

  const auto got = server.Requests();
  // The loop below indexes both requests, so a wrong count must end the test here.
  ASSERT_EQ(got.size(), 2u);
  const struct {
    const char* target;
    const char* body;
  } want[] = {
      {"/request/csNameCreate", R"({"packageName":"org.zentrovalle.game"})"},
      {"/request/csReward", R"({"packageName":"org.zentrovalle.game","csName":"A1"})"},
  };
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(got[i].method, "POST");
    EXPECT_EQ(got[i].target, want[i].target);
    EXPECT_EQ(got[i].Header("Content-Type"), "text/json");
    // The length counts the bytes of the body: 38 for the first request and 52 for the second,
    // which adds the 14 bytes of ,"csName":"A1".
    EXPECT_EQ(got[i].Header("Content-Length"), std::to_string(std::string(want[i].body).size()));
    // Bodies are compared as text, so a changed key order or an added space fails.
    EXPECT_EQ(got[i].body, want[i].body);
  }
}

TEST_F(BillingMgrTest, ANewIdIsKeptAndSavedAtOnce) {
  server.Push(http_peer::Answer(200, R"({"result":0,"csName":"A1","extra":[1,2]})"));
  billing().CsNameCreate();
  EXPECT_EQ(account().m_userid, "A1");
  // Reads the stored record back instead of the account, so an id kept only in memory would fail.
  const auto stored = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->userid, "A1");
}

TEST_F(BillingMgrTest, AnIdOutOfFormOrAFailedAnswerKeepsNothing) {
  // One character more than the 64 that an id may have.
  const std::string too_long(65, 'a');
  // The result must be the integer 0, so "0", 0.0 and a missing key all fail. The id must be a
  // string, not empty, without spaces, angle brackets or line breaks. The reply as a whole must be
  // a JSON object.
  const std::string replies[] = {
      R"({"result":1,"csName":"A1"})",
      R"({"result":0,"csName":"a b"})",
      R"({"result":0,"csName":"<img src=x>"})",
      R"({"result":0,"csName":"A1\r\nX"})",
      R"({"result":0,"csName":""})",
      R"({"result":0,"csName":")" + too_long + R"("})",
      R"({"result":0,"csName":7})",
      R"({"result":"0","csName":"A1"})",
      R"({"result":0.0,"csName":"A1"})",
      R"({"csName":"A1"})",
      "garbage",
      R"(["result",0])",
  };
  for (const std::string& reply : replies) {
    // Starts each round empty, so an id wrongly kept in one round is not blamed on the next reply.
    account().m_userid.clear();
    server.Push(http_peer::Answer(200, reply));
    billing().CsNameCreate();
    EXPECT_EQ(account().m_userid, "") << reply;
  }
}

TEST_F(BillingMgrTest, RewardRepliesAreReadTypedAndInOrder) {
  using Rewards = std::vector<TypeValueObj>;
  // The body decides, not the HTTP status: the 500 reply still yields its reward. A value must be
  // an integer in range; 4294967296 is 2^32 and voids the reply. An empty list and a list of
  // unknown kinds both give nullopt, not an empty vector.
  const struct {
    int status;
    std::string body;
    std::optional<Rewards> want;
  } cases[] = {
      {200, R"({"result":1,"rewards":[{"type":"carat","value":3}]})", std::nullopt},
      {200, R"({"result":0,"rewards":[{"type":"carat","value":3},{"type":"stage","value":150}]})",
       Rewards{{"carat", 3}, {"stage", 150}}},
      {200, R"({"result":0,"rewards":[]})", std::nullopt},
      {200, R"({"result":0})", std::nullopt},
      {500, R"({"result":0,"rewards":[{"type":"stage","value":250}]})", Rewards{{"stage", 250}}},
      {200, "<html>busy</html>", std::nullopt},
      {200, R"({"result":0,"rewards":[{"type":"carat","value":3.5}]})", std::nullopt},
      {200, R"({"result":0,"rewards":[{"type":"carat","value":"3"}]})", std::nullopt},
      {200, R"({"result":0,"rewards":[{"type":"carat","value":4294967296}]})", std::nullopt},
      {200, R"({"result":0,"rewards":[{"type":"carat"}]})", std::nullopt},
      {200, R"({"result":0,"rewards":{"type":"carat","value":3}})", std::nullopt},
      // A kind the game does not know is left out; the rest still counts.
      {200, R"({"result":0,"rewards":[{"type":"gems","value":9},{"type":"carat","value":7}]})",
       Rewards{{"carat", 7}}},
      {200, R"({"result":0,"rewards":[{"type":"gems","value":9}]})", std::nullopt},
      {200,
       R"({"result":0,"rewards":[{"type":"carat","value":1}],"pad":")" +
           std::string(70 * 1024, 'x') + R"("})",
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Without a usable id no request goes out, and the queued reply would be left for the next
    // case.
    account().m_userid = "A1";
    server.Push(http_peer::Answer(c.status, c.body));
    EXPECT_EQ(billing().CheckAndGetReward(), c.want) << c.body.substr(0, 80);
  }
}

TEST_F(BillingMgrTest, WithoutAUsableIdNoRewardRequestIsSent) {
  for (const char* id : {"", "a b", "A1\nB"}) {
    account().m_userid = id;
    EXPECT_EQ(billing().CheckAndGetReward(), std::nullopt);
  }
  // The server keeps its requests, so one check after the loop covers all three ids.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BillingMgrTest, AServerAddressOutOfFormFallsBackToTheDefault) {
  // The default (port 3000 on loopback) is not this server: nothing reaches it.
  for (const char* url : {"ftp://127.0.0.1:1", "http://127.0.0.1:1/path", "file:///tmp/x"}) {
    // Each address breaks the form in its own way, by a scheme other than http or by a path after
    // the port.
    UseServer(url);
    account().m_userid.clear();
    billing().CsNameCreate();
  }
  EXPECT_TRUE(server.Requests().empty());
}

// Against any server that speaks the protocol (ZENTROVALLE_TEST_CS_SERVER, else ours).
TEST_F(BillingMgrTest, StandardServerIssuesAnIdThatTheRewardRequestCarries) {
  const auto external = http_peer::ExternalServerFromEnv();
  if (external) {
    UseServer("http://" + *external);
  } else {
    // Replies are taken in the order they were pushed: the id first, then the rewards.
    server.Push(http_peer::Answer(200, R"({"result":0,"csName":"cs-0001"})"));
    server.Push(http_peer::Answer(200, R"({"result":0,"rewards":[]})"));
  }
  account().m_userid.clear();
  billing().CsNameCreate();
  // An empty id would stop the reward request, and the rest would then test nothing.
  ASSERT_FALSE(account().m_userid.empty());
  EXPECT_LE(account().m_userid.size(), 64u);
  // Whatever the server keeps for a new id, the answer is a list or nothing, never an error.
  const auto rewards = billing().CheckAndGetReward();
  if (rewards) {
    for (const TypeValueObj& r : *rewards) EXPECT_TRUE(r.type == "carat" || r.type == "stage");
  }
}

}  // namespace
