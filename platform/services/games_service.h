#pragma once
// Stand-in for the games service: a local player who signs in (or not, by setting),
// achievements and leaderboards kept in games.json, and saved games as files in cloud/:
// "<name>" holds the bytes, "<name>.meta.json" the metadata. A copy written elsewhere may
// stand beside it as "<name>.conflict" (with its own metadata); opening resolves the conflict
// by keeping the copy with the longest play time. Answers come after a short delay, on the
// main thread, from Update. Failures of each step can be forced by the settings.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/object_ref.h"
#include "platform/services/delayed_answer_service.h"

namespace zv {

class UiRoot;

struct GamesServiceSettings {
  std::filesystem::path data_dir;  // games.json and cloud/ live here; empty keeps nothing
  bool sign_in_succeeds = true;    // both sign-ins answer success
  float answer_seconds = 0.1f;     // delay of every answer, real time
  bool fail_open = false;
  bool fail_read = false;
  bool fail_commit = false;
  bool never_answer = false;         // cloud operations never answer (a time-out)
  size_t max_saved_bytes = 1 << 20;  // a saved game larger than this cannot be read
};

enum class ServiceStatus { Success, Failure };

struct SavedGameMetadata {
  std::string name;
  double played_seconds = 0.0;
  bool valid = false;
};

class GamesService : public DelayedAnswerService {
 public:
  explicit GamesService(GamesServiceSettings settings = {});
  ~GamesService();
  GamesService(const GamesService&) = delete;
  GamesService& operator=(const GamesService&) = delete;
  GamesServiceSettings& settings() { return settings_; }

  void AuthenticateAuto(std::function<void(ServiceStatus)> answer);
  void AuthenticateManual(std::function<void(ServiceStatus)> answer);
  bool IsAuthenticated() const { return signed_in_; }
  void SignOut() { signed_in_ = false; }

  // Recorded only while signed in; the answer is not reported.
  void ReportProgress(const std::string& achievement_id, double percent);
  void ReportScore(const std::string& leaderboard_id, int64_t score);
  // games.json as it stands ({"achievements": {...}, "leaderboards": {...}}).
  nlohmann::json Records() const;

  // The service's own screens: a list panel over the game with a close button.
  void ShowAchievementsUI();
  void ShowLeaderboardsUI();
  bool panel_open() const;
  void ClosePanel();

  // Refused without a signed-in player.
  void OpenSavedGame(const std::string& name,
                     std::function<void(ServiceStatus, SavedGameMetadata)> answer);
  // No data (nullopt) when the read failed.
  void ReadBinaryData(
      const SavedGameMetadata& game,
      std::function<void(ServiceStatus, std::optional<std::vector<uint8_t>>)> answer);
  // Replaces the saved game's bytes (temporary file and rename) and its play time.
  void CommitUpdate(const SavedGameMetadata& game, std::vector<uint8_t> bytes,
                    double played_seconds, std::function<void(ServiceStatus)> answer);

  std::filesystem::path cloud_dir() const;

 private:
  void After(std::function<void()> deliver, bool cloud = false);
  void ChangeRecords(const std::function<void(nlohmann::json&)>& change);
  std::filesystem::path GamePath(const std::string& name) const;
  bool ValidName(const std::string& name) const;

  void ShowPanel(const char* title, const char* section);

  GamesServiceSettings settings_;
  bool signed_in_ = false;
  Ref<UiRoot> panel_;
};

}  // namespace zv
