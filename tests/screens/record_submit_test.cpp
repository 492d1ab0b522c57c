// The end-of-play screen sends the player's record to the ranking server once, 1.9 s after it
// opens, and only for a cleared stage of the stage mode by a player with a nickname. Over the
// real transport to the test ranking server, or to the server named by
// ZENTROVALLE_TEST_RANKING_SERVER; the submit must get its reply either way.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "online/client.h"
#include "online/ranking_defaults.h"
#include "platform/os/os_services.h"
#include "screens/game_clear_panel.h"
#include "screens/play_screen_openers.h"
#include "tests/peers/ranking_test_server.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kSubmit = "RequestReflashRankData_v93";

class RecordSubmit : public ScreensServicesTest {
 protected:
  void SetUp() override {
    ScreensServicesTest::SetUp();
    zv::OsSettings online;
    online.network = "on";
    os_.Configure(online);
    zv::OsServices::Install(&os_);
    // The connection takes its server from the settings when it is made.
    if (Client* made = Client::InstanceOrNull()) zv::Node::DestroyImmediate(made->node());
  }
  void TearDown() override {
    zv::OsServices::Install(nullptr);
    ScreensServicesTest::TearDown();
  }

  // The test server, or the outside one when `standard` and the variable names one.
  void UseServer(bool standard) {
    std::string host = "127.0.0.1", key(ranking_defaults::kKey);
    uint16_t port = 0;
    if (auto outside = standard ? ranking_peer::ExternalServerFromEnv() : std::nullopt) {
      host = outside->host;
      port = outside->port;
      key = ranking_peer::ExternalServerKey();
    } else {
      server = std::make_unique<ranking_peer::Server>(ranking_peer::Options{});
      ASSERT_TRUE(server->Start());
      port = server->Port();
    }
    Set(std::string(ranking_defaults::kHostKey), host);
    Set(std::string(ranking_defaults::kPortKey), std::to_string(port));
    Set(std::string(ranking_defaults::kKeyKey), key);
  }
  void Set(const std::string& key, const std::string& value) {
    std::string error;
    ASSERT_TRUE(h.config().SetFromText(key, value, error)) << error;
  }

  GameClearPanel* Open(int mode, bool cleared) {
    auto* screen = dynamic_cast<GameClearPanel*>(MakeEndOfPlayScreen());
    if (screen != nullptr)
      screen->Open(cleared ? 3 : 0, cleared ? 3 : 0, cleared, mode, 10, 4, 0, 0, 0);
    return screen;
  }
  // One frame, with real time for the transport's thread.
  void Frame() {
    h.Step();
    std::this_thread::sleep_for(5ms);
  }
  bool SubmitStarted() { return account().Rank_SandIsEnd; }
  int Submits() const {
    int n = 0;
    if (server)
      for (const auto& r : server->Requests()) n += r.type == kSubmit;
    return n;
  }
  int64_t ReplyTicks() const {
    Client* client = Client::InstanceOrNull();
    if (client == nullptr) return 0;
    auto reply = client->_netPacketProcessor.Instance<ResponseReflashRankData_v93>();
    return reply ? reply->ServerTimeTicks : 0;
  }

  zv::OsServices os_;
  std::unique_ptr<ranking_peer::Server> server;
};

TEST_F(RecordSubmit, AClearedStageSendsItsRecordOnceAfterOnePointNineSeconds) {
  UseServer(true);
  account().RankingNickname = "clearer";
  account().lastclearstage = 4;
  ASSERT_NE(Open(0, true), nullptr);

  float started_at = -1.0f;
  for (float t = kFrame; t < 3.0f && started_at < 0; t += kFrame) {
    Frame();
    if (SubmitStarted()) started_at = t;
  }
  EXPECT_GT(started_at, GameClearPanel::kSubmitAfter);
  EXPECT_LT(started_at, GameClearPanel::kSubmitAfter + 2.5f * kFrame);

  // The reply ends the connection: connected, then stopped with the reply read.
  bool ended = false;
  for (int i = 0; i < 600 && !ended; ++i) {
    Frame();
    ended = account().m_Receive_ConnectServer && !account().Rank_SandIsEnd;
  }
  ASSERT_TRUE(ended) << "no reply to the record";
  EXPECT_NE(ReplyTicks(), 0);
  for (int i = 0; i < 180; ++i) Frame();  // nothing is sent again while the screen stays
  EXPECT_FALSE(account().Rank_SandIsEnd);
  if (!server) return;
  EXPECT_EQ(ReplyTicks(), ranking_peer::Script{}.server_ticks);
  EXPECT_EQ(Submits(), 1);
  const auto requests = server->Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().fields.at("NickName"), "clearer");
  EXPECT_EQ(requests.back().fields.at("HighStage"), "4");
}

TEST_F(RecordSubmit, NothingIsSentOutsideAClearedStageOfThePlayerWithANickname) {
  struct Case {
    const char* what;
    int mode;
    bool cleared, nickname, network;
  };
  const Case cases[] = {
      {"a failed stage", 0, false, true, true},  {"the hundred-ball mode", 1, true, true, true},
      {"the classic mode", 2, true, true, true}, {"no nickname", 0, true, false, true},
      {"no network", 0, true, true, false},
  };
  UseServer(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    account().RankingNickname = c.nickname ? "clearer" : "";
    zv::OsSettings settings;
    settings.network = c.network ? "on" : "off";
    os_.Configure(settings);
    GameClearPanel* screen = Open(c.mode, c.cleared);
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 180; ++i) Frame();
    EXPECT_FALSE(SubmitStarted());
    EXPECT_EQ(Submits(), 0);
    zv::Node::DestroyImmediate(screen->node());
  }
}

}  // namespace
