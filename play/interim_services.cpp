// Stand-ins for the advertisement, analytics and games services until the online layer
// registers them: no advertisement is ever ready, analytics events go to analytics.jsonl
// (one JSON line each) and games-service reports to games.json in the data folder.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "core/app_context.h"
#include "play/play_hooks.h"

namespace {

// An empty path means there is no current context or no data folder. Both writers below test for
// it and return, so a report made then is dropped without an error.
std::filesystem::path DataFile(const char* name) {
  AppContext* context = AppContext::current();
  if (context == nullptr || context->data_dir().empty()) return {};
  return context->data_dir() / name;
}

void AppendAnalytics(std::string_view event, std::string_view param, std::string_view value) {
  const auto path = DataFile("analytics.jsonl");
  if (path.empty()) return;
  nlohmann::json line = {{"event", std::string(event)}};
  // Without a param the "params" key is left out. A stage event for stage 7 adds {"StageID_":
  // "0007"}.
  if (!param.empty()) line["params"] = {{std::string(param), std::string(value)}};
  std::ofstream out(path, std::ios::app);
  out << line.dump() << '\n';
}

// games.json: {"leaderboards": {"<type>": best}, "achievements": [types]}, replaced whole.
void UpdateGames(const std::function<void(nlohmann::json&)>& change) {
  const auto path = DataFile("games.json");
  if (path.empty()) return;
  nlohmann::json games = nlohmann::json::object();
  if (std::ifstream in(path); in) {
    // With exceptions switched off, malformed text gives a discarded value that is no object, so a
    // damaged file counts as empty and is then replaced.
    games = nlohmann::json::parse(in, nullptr, false);
    if (!games.is_object()) games = nlohmann::json::object();
  }
  change(games);
  // The new text goes to a temporary file first, so games.json keeps its former content until the
  // rename. The block below closes the stream, which flushes it, before the file is moved.
  const auto temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << games.dump(1) << '\n';
    if (!out) {
      spdlog::warn("games service stand-in: cannot write {}", temp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec)
    spdlog::warn("games service stand-in: cannot replace {}: {}", path.string(), ec.message());
}

}  // namespace

// The hooks are built on the first call and handed out by reference, so a hook set here takes
// effect at the next service call.
PlayHooks& CurrentPlayHooks() {
  static PlayHooks hooks;
  return hooks;
}

namespace PlayServices {

bool CheckRewardAD() {
  auto& h = CurrentPlayHooks();
  return h.check_reward_ad ? h.check_reward_ad() : false;
}

void ShowBannerAd() {
  if (auto& f = CurrentPlayHooks().show_banner) f();
}
void DestroyBanner() {
  if (auto& f = CurrentPlayHooks().destroy_banner) f();
}
void ShowSquareBannerAd() {
  if (auto& f = CurrentPlayHooks().show_square_banner) f();
}
void DestroySquareBanner() {
  if (auto& f = CurrentPlayHooks().destroy_square_banner) f();
}

void LogEvent(std::string_view event) {
  LogEvent(event, {}, {});
}

void LogEvent(std::string_view event, std::string_view param, std::string_view value) {
  if (auto& f = CurrentPlayHooks().log_event) {
    f(event, param, value);
  } else {
    AppendAnalytics(event, param, value);
  }
}

void LogStageEvent(std::string_view event, int stage) {
  char digits[16];
  // Four digits are the minimum, not a limit: 7 gives "0007" and 12345 gives "12345". Sixteen
  // bytes hold a 32-bit number with its sign and terminator.
  std::snprintf(digits, sizeof digits, "%04d", stage);
  LogEvent(event, "StageID_", digits);
}

void ReportScore(int score, int type) {
  if (auto& f = CurrentPlayHooks().report_score) return f(score, type);
  // Only the local record ignores scores of 0 or less; a registered hook has already received them
  // above.
  if (score <= 0) return;
  UpdateGames([&](nlohmann::json& g) {
    auto& board = g["leaderboards"];
    const std::string key = std::to_string(type);
    // Keeps the best score per type: with 50 stored, 40 changes nothing and 60 replaces it. A
    // missing board starts as null and becomes an object at the first assignment.
    if (!board.contains(key) || board[key].get<int>() < score) board[key] = score;
  });
}

void UnlockAchievement(int type) {
  if (auto& f = CurrentPlayHooks().unlock_achievement) return f(type);
  // The return inside the loop leaves only the lambda, so an achievement already listed is not
  // added twice, but the file is still rewritten.
  UpdateGames([&](nlohmann::json& g) {
    auto& list = g["achievements"];
    if (!list.is_array()) list = nlohmann::json::array();
    for (const auto& v : list)
      if (v == type) return;
    list.push_back(type);
  });
}

}  // namespace PlayServices
