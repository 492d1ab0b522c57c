/*
 * Plays a games service on local files, with sign-in, records and saved games. Sign-in and the
 * saved-game calls queue their work through After and do it only on delivery, so their checks see
 * the state of that moment; progress and score reports are written at once through ChangeRecords,
 * which rewrites games.json whole. Saved games follow an order: OpenSavedGame checks the name,
 * settles a conflict copy and returns metadata marked valid, which ReadBinaryData and CommitUpdate
 * then require.
 */
#include "platform/services/games_service.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "platform/os/bounded_file.h"
#include "platform/services/stand_in_file.h"
#include "platform/services/trace_file.h"

namespace zv {
namespace {

constexpr const char* kLogName = "games service (test)";
// A few dozen achievements and three leaderboards; a saved game's name, time and size.
constexpr size_t kMaxRecordsBytes = 256 * 1024;
constexpr size_t kMaxMetaBytes = 4096;

// A missing or non-numeric play time counts as 0, so a copy without usable metadata cannot beat
// one with a positive time.
double PlayedSeconds(const std::filesystem::path& meta) {
  const nlohmann::json m = ReadStandInJson(meta, kMaxMetaBytes, kLogName).value;
  const auto it = m.find("played_seconds");
  return it != m.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::filesystem::path MetaOf(const std::filesystem::path& data) {
  return data.string() + ".meta.json";
}

}  // namespace

GamesService::GamesService(GamesServiceSettings settings) : settings_(std::move(settings)) {}

void GamesService::After(std::function<void()> deliver, bool cloud) {
  // The callback is dropped, not postponed, so the caller hears nothing at all. Sign-in leaves
  // cloud at false and is still answered.
  if (cloud && settings_.never_answer) return;
  answers_.After(settings_.answer_seconds, std::move(deliver));
}

void GamesService::AuthenticateAuto(std::function<void(ServiceStatus)> answer) {
  AuthenticateManual(std::move(answer));
}

void GamesService::AuthenticateManual(std::function<void(ServiceStatus)> answer) {
  After([this, answer = std::move(answer)] {
    // Until this runs, IsAuthenticated gives the old value. A failing sign-in also ends an earlier
    // one. The state is set before answer is called, so the callback can report progress straight
    // away.
    signed_in_ = settings_.sign_in_succeeds;
    // The local player's records start with the first sign-in.
    if (signed_in_) ChangeRecords([](nlohmann::json& g) { g["player"] = "local player"; });
    if (answer) answer(signed_in_ ? ServiceStatus::Success : ServiceStatus::Failure);
  });
}

void GamesService::ChangeRecords(const std::function<void(nlohmann::json&)>& change) {
  if (settings_.data_dir.empty()) return;
  const auto path = settings_.data_dir / "games.json";
  StandInJson read = ReadStandInJson(path, kMaxRecordsBytes, kLogName);
  if (!read.writable) return;
  nlohmann::json& games = read.value;
  // Indexing creates a missing key as null, which is then replaced by an empty object, as is a
  // section of another type; the change callbacks can therefore index both sections without
  // checking.
  for (const char* key : {"achievements", "leaderboards"})
    if (!games[key].is_object()) games[key] = nlohmann::json::object();
  change(games);
  ReplaceFile(path, games.dump(1) + "\n");
}

nlohmann::json GamesService::Records() const {
  if (settings_.data_dir.empty()) return nlohmann::json::object();
  return ReadStandInJson(settings_.data_dir / "games.json", kMaxRecordsBytes, kLogName).value;
}

void GamesService::ReportProgress(const std::string& achievement_id, double percent) {
  if (!signed_in_) return;
  ChangeRecords([&](nlohmann::json& g) {
    auto& a = g["achievements"];
    // Progress only rises: with 40 stored, a report of 25 keeps 40 and one of 60 stores 60. An
    // absent or non-numeric entry counts as 0.
    const double before = a.contains(achievement_id) && a[achievement_id].is_number()
                              ? a[achievement_id].get<double>()
                              : 0.0;
    a[achievement_id] = std::max(before, percent);
  });
}

void GamesService::ReportScore(const std::string& leaderboard_id, int64_t score) {
  if (!signed_in_) return;
  ChangeRecords([&](nlohmann::json& g) {
    auto& board = g["leaderboards"];
    // The highest score stays: with 900 stored, 850 changes nothing. A first score is stored
    // whatever its value, even a negative one, because there is no entry to compare with.
    if (!board.contains(leaderboard_id) || !board[leaderboard_id].is_number_integer() ||
        board[leaderboard_id].get<int64_t>() < score)
      board[leaderboard_id] = score;
  });
}

std::filesystem::path GamesService::cloud_dir() const {
  return settings_.data_dir.empty() ? std::filesystem::path() : settings_.data_dir / "cloud";
}

bool GamesService::ValidName(const std::string& name) const {
  // Names become file names in cloud/. With no dot or slash allowed, a name cannot leave that
  // folder or clash with the .conflict and .meta.json files beside a save. Without a data folder
  // no name passes, so opening fails.
  if (name.empty() || name.size() > 100 || settings_.data_dir.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path GamesService::GamePath(const std::string& name) const {
  return cloud_dir() / name;
}

void GamesService::OpenSavedGame(const std::string& name,
                                 std::function<void(ServiceStatus, SavedGameMetadata)> answer) {
  After(
      [this, name, answer = std::move(answer)] {
        SavedGameMetadata meta;
        meta.name = name;
        if (!signed_in_ || settings_.fail_open || !ValidName(name)) {
          if (answer) answer(ServiceStatus::Failure, meta);
          return;
        }
        std::error_code ec;
        std::filesystem::create_directories(cloud_dir(), ec);
        const auto path = GamePath(name);
        const std::filesystem::path conflict = path.string() + ".conflict";
        // Two copies: the one played longer stays.
        if (std::filesystem::exists(conflict, ec)) {
          // The comparison is strict, so a tie keeps the local copy: 120 against 90 seconds brings
          // the conflict copy in, 90 against 90 does not.
          if (PlayedSeconds(MetaOf(conflict)) > PlayedSeconds(MetaOf(path))) {
            std::filesystem::rename(conflict, path, ec);
            std::filesystem::rename(MetaOf(conflict), MetaOf(path), ec);
          }
          std::filesystem::remove(conflict, ec);
          std::filesystem::remove(MetaOf(conflict), ec);
        }
        // Read after the conflict is settled, so this is the surviving copy's time.
        meta.played_seconds = PlayedSeconds(MetaOf(path));
        meta.valid = true;
        if (answer) answer(ServiceStatus::Success, meta);
      },
      true);
}

void GamesService::ReadBinaryData(
    const SavedGameMetadata& game,
    std::function<void(ServiceStatus, std::optional<std::vector<uint8_t>>)> answer) {
  After(
      [this, game, answer = std::move(answer)] {
        // GamePath does not test the name, so the metadata must come from a successful
        // OpenSavedGame, where ValidName has passed it.
        if (!game.valid || settings_.fail_read) {
          if (answer) answer(ServiceStatus::Failure, std::nullopt);
          return;
        }
        const BoundedRead read = ReadBoundedFile(GamePath(game.name), settings_.max_saved_bytes);
        if (read.missing) {
          // A new saved game: no bytes yet.
          if (answer) answer(ServiceStatus::Success, std::vector<uint8_t>{});
          return;
        }
        if (!read.ok()) {
          // This read fails, so nothing is uploaded over the copy in this run; kept aside, it
          // no longer stands in the way of later saves.
          std::string error;
          const std::filesystem::path aside = KeepFileAside(GamePath(game.name), error);
          spdlog::warn("{}: saved game {} cannot be read: {}; {}", kLogName, game.name, read.error,
                       aside.empty() ? "it stays in place (" + error + ")"
                                     : "kept aside as " + aside.string());
          if (answer) answer(ServiceStatus::Failure, std::nullopt);
          return;
        }
        if (answer)
          answer(ServiceStatus::Success, std::vector<uint8_t>(read.text.begin(), read.text.end()));
      },
      true);
}

void GamesService::CommitUpdate(const SavedGameMetadata& game, std::vector<uint8_t> bytes,
                                double played_seconds, std::function<void(ServiceStatus)> answer) {
  After(
      [this, game, bytes = std::move(bytes), played_seconds, answer = std::move(answer)] {
        // The size limit is the one ReadBinaryData reads with; a commit of exactly max_saved_bytes
        // is accepted.
        if (!game.valid || !signed_in_ || settings_.fail_commit ||
            bytes.size() > settings_.max_saved_bytes) {
          if (answer) answer(ServiceStatus::Failure);
          return;
        }
        const auto path = GamePath(game.name);
        // The bytes go first and the metadata only if they were written, so a failed first write
        // does not touch the stored play time. Both must succeed for Success.
        const bool ok =
            ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                               bytes.size())) &&
            ReplaceFile(MetaOf(path), nlohmann::json{{"name", game.name},
                                                     {"played_seconds", played_seconds},
                                                     {"bytes", bytes.size()}}
                                              .dump(1) +
                                          "\n");
        if (answer) answer(ok ? ServiceStatus::Success : ServiceStatus::Failure);
      },
      true);
}

}  // namespace zv
