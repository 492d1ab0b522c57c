// Soak run of the ranking exchanges through RankingMgr, as the game runs them headless:
//   ranksoak --rounds 1000 --loss 0.2 --duplicate 0.2 --reorder 0.2
// Each round runs a version check, a nickname creation, a record submit and a rank-list
// request, one after the other, against the server named by ZENTROVALLE_TEST_RANKING_SERVER
// (host:port, key from ZENTROVALLE_TEST_RANKING_KEY) or else the test server started here
// with the given faults. Prints a JSON summary: each exchange's results, time-outs, replies
// delivered more than once, and the mean and worst round time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "core/account.h"
#include "online/client.h"
#include "online/ranking_defaults.h"
#include "online/ranking_enums.h"
#include "online/ranking_mgr.h"
#include "online/ranking_records.h"
#include "online/ranking_ui.h"
#include "platform/os/os_services.h"
#include "tests/harness/harness.h"
#include "tests/peers/ranking_test_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a submit's reply may take to end its connection (10 s of frames).
constexpr int kSubmitReplyFrames = 600;

// Counts the client's reply deliveries by the lines it logs for them.
class DeliverySink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::map<std::string, int> counts;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string_view text(msg.payload.data(), msg.payload.size());
    for (const char* kind : {"version reply", "nickname reply", "rank-list reply"})
      if (text.find(std::string("ranking: ") + kind) == 0) ++counts[kind];
  }
  void flush_() override {}
};

std::string ResultName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Success:
      return "Success";
    case ErrorCode::NoRegisterData:
      return "NoRegisterData";
    case ErrorCode::SameNickname:
      return "SameNickname";
    case ErrorCode::BlockData:
      return "BlockData";
    case ErrorCode::LowVersion:
      return "LowVersion";
    case ErrorCode::BlockData2:
      return "BlockData2";
    case ErrorCode::DifferentData:
      return "DifferentData";
    case ErrorCode::DifferentData2:
      return "DifferentData2";
    case ErrorCode::DataChanging:
      return "DataChanging";
    default:
      return "code " + std::to_string(static_cast<int>(code));
  }
}

class Soak {
 public:
  Soak(Harness& h, std::shared_ptr<DeliverySink> sink, std::chrono::microseconds frame)
      : h_(h), sink_(std::move(sink)), frame_(frame) {}

  // Steps frames (giving the network thread a moment after each) until no ranking routine
  // runs, then a few more so that late or repeated replies still land in this exchange.
  void RunExchange() {
    for (int i = 0; i < 6000 && h_.engine().routines().count() > 0; ++i) Frame();
    for (int i = 0; i < 3; ++i) Frame();
  }

  // One exchange: `start` begins it; the result is the reply's code when `kind` was delivered,
  // else a time-out. Every delivery beyond the first, and any of another kind, counts as
  // delivered more than once.
  template <class Reply>
  void Exchange(const char* name, const char* kind, std::shared_ptr<Reply> RankingState::*kept,
                const std::function<void()>& start) {
    sink_->counts.clear();
    RankingState& state = RankingMgr::Instance()->state();
    state.*kept = nullptr;
    start();
    RunExchange();
    int own = 0;
    for (const auto& [k, n] : sink_->counts) {
      if (k == kind) {
        own = n;
        duplicates_ += std::max(0, n - 1);
      } else {
        duplicates_ += n;
      }
    }
    std::string result = "timeout";
    if (own > 0 && state.*kept) {
      result = ResultName((state.*kept)->ErrorCode);
    } else {
      ++timeouts_;
    }
    ++results_[name][result];
  }

  void Round(int round, ranking_peer::Server* server) {
    Account& a = *Account::Instance();
    RankingMgr& mgr = *RankingMgr::Instance();

    a.Connected_Server = 0;
    Exchange("version_check", "version reply",
             &RankingState::m_Receive_SendServer_CheckServerVersion_Data,
             [&] { mgr.start_CheckServerVersion(); });

    // No rank-list chain after the nickname: the lists are their own exchange below.
    a.Connected_Server = 2;
    a.m_SendServer_TempNickname = "soak" + std::to_string(round % 100000);
    Exchange("nickname_creation", "nickname reply",
             &RankingState::m_Receive_SendServer_CreateNickname_Data,
             [&] { mgr.Check_SendServer_CreateNickname(); });
    a.Connected_Server = 1;
    if (a.RankingNickname.empty()) a.RankingNickname = "soak";

    // The submit has no reply wait: it counts as received when the test server saw it. Its
    // reply stops the connection, so the rank list waits for that: a request sent meanwhile
    // would share the connection and be cut off with it (the exchanges' rule, not a loss).
    const size_t before = server != nullptr ? CountSubmits(*server) : 0;
    sink_->counts.clear();
    mgr.Check_SendServer_RequestReflashRankList();
    RunExchange();
    for (int i = 0; i < kSubmitReplyFrames && a.Rank_SandIsEnd; ++i) Frame();
    duplicates_ += TotalDeliveries();
    if (server == nullptr) {
      ++results_["record_submit"]["sent"];
    } else if (CountSubmits(*server) > before) {
      ++results_["record_submit"]["received"];
    } else {
      ++results_["record_submit"]["lost"];
      ++timeouts_;
    }

    Exchange("rank_list", "rank-list reply",
             &RankingState::m_Receive_SendServer_RequestRankList_Data,
             [&] { mgr.Check_SendServer_RequestRankList(); });
  }

  nlohmann::json Summary(int rounds, const std::vector<double>& round_ms) const {
    double sum = 0, worst = 0;
    for (double ms : round_ms) {
      sum += ms;
      worst = std::max(worst, ms);
    }
    nlohmann::json exchanges = nlohmann::json::object();
    for (const auto& [name, counts] : results_) exchanges[name] = counts;
    return {
        {"rounds", rounds},
        {"exchanges", exchanges},
        {"timeouts", timeouts_},
        {"delivered_more_than_once", duplicates_},
        {"warnings", warnings},
        {"round_ms", {{"mean", round_ms.empty() ? 0.0 : sum / round_ms.size()}, {"worst", worst}}}};
  }

  std::map<std::string, int> warnings;

 private:
  void Frame() {
    h_.Step();
    std::this_thread::sleep_for(frame_);
  }
  int TotalDeliveries() const {
    int n = 0;
    for (const auto& [k, c] : sink_->counts) n += c;
    return n;
  }
  static size_t CountSubmits(const ranking_peer::Server& server) {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.type == "RequestReflashRankData_v93";
    return n;
  }

  Harness& h_;
  std::shared_ptr<DeliverySink> sink_;
  std::chrono::microseconds frame_;
  std::map<std::string, std::map<std::string, int>> results_;
  int timeouts_ = 0;
  int duplicates_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 100;
  double frame_ms = 1000.0 / 60.0;
  ranking_peer::Faults faults;
  CLI::App app{"Soak run of the ranking exchanges"};
  app.add_option("--rounds", rounds, "rounds of the four exchanges")->check(CLI::PositiveNumber);
  app.add_option("--loss", faults.loss, "test server: probability of losing a datagram");
  app.add_option("--duplicate", faults.duplicate, "test server: probability of a duplicate");
  app.add_option("--reorder", faults.reorder, "test server: probability of holding one back");
  app.add_option("--seed", faults.seed, "test server: seed of its faults");
  app.add_option("--frame-ms", frame_ms,
                 "real time given to the network after each 1/60 s frame (the game's pace by "
                 "default; less runs faster but leaves the transport less time than a player's "
                 "waits give it)")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  auto sink = std::make_shared<DeliverySink>();
  auto logger = std::make_shared<spdlog::logger>("soak", sink);
  logger->set_level(spdlog::level::debug);
  spdlog::set_default_logger(logger);

  HarnessOptions options;
  options.draw = false;
  Harness h(options);
  h.engine().scenes().Register("Title", [](zv::Scene&) {});
  if (!h.Start("Title")) return 1;
  zv::OsSettings os;
  os.network = "on";
  zv::OsServices::Current().Configure(os);

  std::unique_ptr<ranking_peer::Server> server;
  std::string host = "127.0.0.1", key(ranking_defaults::kKey), named;
  uint16_t port = 0;
  if (auto ext = ranking_peer::ExternalServerFromEnv()) {
    host = ext->host;
    port = ext->port;
    key = ranking_peer::ExternalServerKey();
    named = ext->host + ":" + std::to_string(ext->port);
  } else {
    ranking_peer::Options o;
    o.key = key;
    o.faults = faults;
    o.time_limit = std::chrono::hours(24);
    server = std::make_unique<ranking_peer::Server>(o);
    if (!server->Start()) {
      std::fprintf(stderr, "the test server could not start\n");
      return 1;
    }
    port = server->Port();
  }
  std::string error;
  for (const auto& [k, v] : {std::pair{ranking_defaults::kHostKey, host},
                             std::pair{ranking_defaults::kPortKey, std::to_string(port)},
                             std::pair{ranking_defaults::kKeyKey, key}}) {
    if (!h.config().SetFromText(std::string(k), v, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }

  Soak soak(h, sink, std::chrono::microseconds(static_cast<int64_t>(frame_ms * 1000.0)));
  RankingUiHooks& ui = CurrentRankingUiHooks();
  ui = {};
  ui.show_warning = [&soak](int n) { ++soak.warnings["rank" + std::to_string(n)]; };
  Account::Instance()->MarkRecordReady();
  RankingMgr::Instance();

  std::vector<double> round_ms;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = Clock::now();
    soak.Round(r, server.get());
    round_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  nlohmann::json summary = soak.Summary(rounds, round_ms);
  summary["server"] = server ? "test server" : named;
  summary["frame_ms"] = frame_ms;
  if (server)
    summary["faults"] = {{"loss", faults.loss},
                         {"duplicate", faults.duplicate},
                         {"reorder", faults.reorder},
                         {"seed", faults.seed}};
  std::printf("%s\n", summary.dump(2).c_str());
  return 0;
}
