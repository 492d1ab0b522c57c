#pragma once
// The games service for the rest of the game: automatic and manual sign-in, achievements and
// leaderboards, their screens, and the cloud copy of the player record as the saved game
// "game_save_data_zentro" (the local stand-in keeps it in cloud/ in the data folder).
// Results arrive as fields the callers poll (isProcessing, loadedData, Account flags).
//
// The cloud copy is guarded: until a read of it has succeeded in this run, nothing is
// uploaded over it, so a failed, timed-out or unreadable read never lets a new profile
// replace a real copy.
#include <functional>
#include <memory>
#include <string>

#include "online/resting_service_mgr.h"
#include "platform/services/games_service.h"

struct GamesIds {
  // Achievement ids by type (1-6 and 11-15; the others have none) and leaderboards 1-3.
  std::string achievements[16];
  std::string leaderboards[4];
  static GamesIds Defaults();
};

class GooglePlayMgr : public RestingServiceMgr<GooglePlayMgr, zv::GamesService> {
 public:
  static constexpr const char* m_saveFileName = "game_save_data_zentro";
  // A read or write that has not answered after this long (real time) has failed.
  static constexpr float kCloudTimeoutSeconds = 30.0f;

  enum class CloudState { Unknown, Known };

  void Awake() override;
  void Update() override;

  void Initialize(zv::GamesServiceSettings settings, GamesIds ids = GamesIds::Defaults());

  void activePlayGame();
  void googleLogin(std::function<void(zv::ServiceStatus)> logindelegate);
  void UnlockAchievement(int type_);
  void ReportScore(int score, int type);
  void ShowAchievementUI();
  void ShowLeaderboardUI();
  void LoadFromCloud();
  void SaveToCloud(const std::string& dataToSave);

  bool isProcessing() const { return is_processing_; }
  const std::string& loadedData() const { return loaded_data_; }
  bool isAuthenticated() const { return service_ && service_->IsAuthenticated(); }
  CloudState cloud_state() const { return cloud_state_; }
  // The last save did not reach the cloud (refused, failed to open or to commit).
  bool last_save_failed() const { return last_save_failed_; }

  static std::string AchievementId(const GamesIds& ids, int type);
  static std::string LeaderboardId(const GamesIds& ids, int type);

 private:
  void EndRead(bool readable);
  bool ServiceReady(const char* operation);

  GamesIds ids_;
  bool is_processing_ = false;
  std::string loaded_data_;
  CloudState cloud_state_ = CloudState::Unknown;
  bool last_save_failed_ = false;
  // Real time left to the running cloud operation; negative while none runs.
  float operation_left_ = -1.0f;
  bool reading_ = false;
  int operation_ = 0;  // counts operations, so a late answer of an abandoned one is ignored
  bool warned_uninitialized_ = false;
};
