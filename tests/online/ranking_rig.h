#pragma once
// A headless run of the game with the ranking manager talking to a ranking server over
// loopback. The screens the exchanges ask for are replaced by a record of what was asked.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/account.h"
#include "online/client.h"
#include "online/ranking_defaults.h"
#include "online/ranking_mgr.h"
#include "online/ranking_ui.h"
#include "tests/harness/harness.h"
#include "tests/peers/ranking_test_server.h"

namespace ranking_test {

using namespace std::chrono_literals;

// A loopback UDP port nobody listens on (taken and released again).
inline uint16_t UnusedUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t len = sizeof(a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

inline HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

enum class Peer {
  Scripted,  // the test server with the given script and faults
  Standard,  // ZENTROVALLE_TEST_RANKING_SERVER when set, else the test server
  Absent,    // nothing listens on the port
};

class Rig {
 public:
  explicit Rig(ranking_peer::Options options = {}, Peer peer = Peer::Scripted,
               const std::string& scene = "Title") {
    auto& scenes = h.engine().scenes();
    // "Elsewhere": a scene that is neither the lobby nor play.
    for (const char* name : {"Title", "Game", "Elsewhere"})
      if (!scenes.Has(name)) scenes.Register(name, [](zv::Scene&) {});
    // The play scene needs a stage it can play, or it goes back.
    if (scene == "Game") Account::Instance()->select_stagenum = 1;
    EXPECT_TRUE(h.Start(scene));
    // The exchanges need the lobby scene's name only: its screens would add routines of their
    // own to the ones the tests count.
    if (scene == "Title")
      if (zv::Node* lobby = h.Find("UI Root")) zv::Node::DestroyImmediate(lobby);

    std::string host = "127.0.0.1";
    std::string key(ranking_defaults::kKey);
    uint16_t port = 0;
    if (peer == Peer::Standard) {
      if (auto ext = ranking_peer::ExternalServerFromEnv()) {
        host = ext->host;
        port = ext->port;
        key = ranking_peer::ExternalServerKey();
        external = true;
      } else {
        peer = Peer::Scripted;
      }
    }
    if (peer == Peer::Scripted) {
      server = std::make_unique<ranking_peer::Server>(options);
      EXPECT_TRUE(server->Start());
      port = server->Port();
    } else if (peer == Peer::Absent) {
      port = UnusedUdpPort();
    }
    Set(std::string(ranking_defaults::kHostKey), host);
    Set(std::string(ranking_defaults::kPortKey), std::to_string(port));
    Set(std::string(ranking_defaults::kKeyKey), key);

    RankingUiHooks& ui = CurrentRankingUiHooks();
    ui = {};
    ui.show_warning = [this](int n) { warnings.push_back(n); };
    ui.open_loading = [this] {
      loading = true;
      ++loading_opens;
    };
    ui.close_loading = [this] { loading = false; };
    ui.close_nickname_popup = [this] { opened.push_back("close popup"); };
    ui.title_open_create_nickname = [this] { opened.push_back("Title nickname"); };
    ui.title_open_rank_list = [this] { opened.push_back("Title rank list"); };
    ui.game_open_create_nickname = [this] { opened.push_back("Game nickname"); };
    ui.game_open_rank_list = [this] { opened.push_back("Game rank list"); };
    ui.pause_audio_output = [this](bool paused) { audio_paused = paused; };

    account = Account::Instance();
    mgr = RankingMgr::Instance();
  }
  ~Rig() { CurrentRankingUiHooks() = {}; }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  void Set(const std::string& key, const std::string& value) {
    std::string error;
    EXPECT_TRUE(h.config().SetFromText(key, value, error)) << error;
  }

  Client& client() { return *Client::Instance(); }
  size_t routines() { return h.engine().routines().count(); }

  // Steps frames, giving the network thread `pause` of real time after each, until `done`
  // holds: the frames stepped, or -1 when it did not hold within max_frames.
  int StepUntil(const std::function<bool()>& done, int max_frames,
                std::chrono::microseconds pause = kPace) {
    if (pause == kPace) pause = pace;
    for (int i = 0;; ++i) {
      if (done()) return i;
      if (i == max_frames) return -1;
      h.Step();
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
  }
  void StepFrames(int frames, std::chrono::microseconds pause = kPace) {
    StepUntil([] { return false; }, frames, pause);
  }
  // Steps until no ranking routine runs any more.
  int StepUntilIdle(int max_frames = 2400, std::chrono::microseconds pause = kPace) {
    return StepUntil([this] { return routines() == 0; }, max_frames, pause);
  }

  std::vector<std::string> RequestTypes() const {
    std::vector<std::string> types;
    if (server)
      for (auto& r : server->Requests()) types.push_back(r.type);
    return types;
  }

  // Real time given to the network thread after each frame, unless a step says otherwise.
  static constexpr std::chrono::microseconds kPace{-1};
  std::chrono::microseconds pace = 1ms;

  Harness h{LogicOnly()};
  std::unique_ptr<ranking_peer::Server> server;
  bool external = false;
  Account* account = nullptr;
  RankingMgr* mgr = nullptr;

  std::vector<int> warnings;
  std::vector<std::string> opened;
  bool loading = false;
  int loading_opens = 0;
  bool audio_paused = false;
};

}  // namespace ranking_test
