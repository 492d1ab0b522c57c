/*
 * Sends sign-in, achievement, leaderboard and cloud requests to one service object, which
 * Initialize must set up first. Requests return at once and their callbacks finish the work later,
 * leaving results in fields here and in Account. Cloud reads and writes share one countdown and
 * one operation number, so a single operation is current at a time and Update ends it when its
 * time runs out. A successful LoadFromCloud has to come before SaveToCloud, which otherwise
 * refuses to upload.
 */
#include "online/google_play_mgr.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_cloud.h"
#include "core/save_data_utility.h"
#include "online/service_log.h"
#include "platform/engine/engine.h"

GamesIds GamesIds::Defaults() {
  GamesIds ids;
  // The arrays are indexed by the type itself, so slots 0 and 7 to 10 stay empty and AchievementId
  // gives an empty string for them, as it does for a type outside 1 to 15.
  for (int type : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15})
    ids.achievements[type] = "achievement_" + std::to_string(type);
  for (int type = 1; type <= 3; ++type)
    ids.leaderboards[type] = "leaderboard_" + std::to_string(type);
  return ids;
}

std::string GooglePlayMgr::AchievementId(const GamesIds& ids, int type) {
  return type >= 1 && type <= 15 ? ids.achievements[type] : std::string();
}

std::string GooglePlayMgr::LeaderboardId(const GamesIds& ids, int type) {
  return type >= 1 && type <= 3 ? ids.leaderboards[type] : std::string();
}

void GooglePlayMgr::Awake() {
  node()->MarkPersistent();
}

void GooglePlayMgr::Initialize(zv::GamesServiceSettings settings, GamesIds ids) {
  // A second call changes nothing: the first service and its ids stay in use.
  if (service_) return;
  Drive(std::make_unique<zv::GamesService>(std::move(settings)));
  ids_ = std::move(ids);
}

// Logs only the first refused operation; later ones return false silently, so a caller that runs
// often does not flood the log.
bool GooglePlayMgr::ServiceReady(const char* operation) {
  if (service_) return true;
  if (!warned_uninitialized_) {
    spdlog::error("GooglePlayMgr.{} before Initialize: the games service is off", operation);
    warned_uninitialized_ = true;
  }
  return false;
}

void GooglePlayMgr::Update() {
  // Answers are taken before the countdown, so one that arrives in the frame of the deadline still
  // counts.
  const float delta = DeliverAnswers();
  // No cloud operation running (none runs without a service).
  if (operation_left_ < 0.0f) {
    RestWhileIdle();
    return;
  }
  operation_left_ -= delta;
  // Exactly zero counts as timed out. The expiry is handled in this same call, so a negative value
  // at the top of Update means that nothing is running.
  if (operation_left_ > 0.0f) return;
  // No answer in time: the operation has failed; a late answer is ignored.
  spdlog::warn("games service: the cloud {} timed out", reading_ ? "read" : "write");
  // Makes the number held by the pending callbacks stale: if operation 4 times out the counter
  // becomes 5, and a callback holding 4 returns at its first check.
  ++operation_;
  operation_left_ = -1.0f;
  if (reading_) {
    EndRead(false);
  } else {
    last_save_failed_ = true;
    is_processing_ = false;
  }
}

void GooglePlayMgr::activePlayGame() {
  Account& account = *Account::Instance();
  if (!ServiceReady("activePlayGame")) {
    // Without a service the attempt counts as finished and failed, so code polling this flag is
    // not left waiting.
    account.m_TrygoogleloginEnd = true;
    account.m_lastgooglelogin = false;
    return;
  }
  service_->AuthenticateAuto([](zv::ServiceStatus status) {
    Account& a = *Account::Instance();
    a.m_TrygoogleloginEnd = true;
    a.m_lastgooglelogin = status == zv::ServiceStatus::Success;
    SERVICE_DEBUG("games service: automatic sign-in {}", a.m_lastgooglelogin ? "ok" : "failed");
  });
}

void GooglePlayMgr::googleLogin(std::function<void(zv::ServiceStatus)> logindelegate) {
  // The delegate is called only for an attempt started here, not when there is no service or the
  // player is already signed in.
  if (!ServiceReady("googleLogin") || service_->IsAuthenticated()) return;
  service_->AuthenticateManual(std::move(logindelegate));
}

void GooglePlayMgr::UnlockAchievement(int type_) {
  // Needs both the flag from the last sign-in result and a live sign-in; isAuthenticated also
  // covers a null service, so this returns without logging an error.
  if (!Account::Instance()->m_lastgooglelogin || !isAuthenticated()) return;
  service_->ReportProgress(AchievementId(ids_, type_), 100.0);
}

void GooglePlayMgr::ReportScore(int score, int type) {
  if (!Account::Instance()->m_lastgooglelogin || !isAuthenticated() || score <= 0) return;
  service_->ReportScore(LeaderboardId(ids_, type), static_cast<int64_t>(score));
}

void GooglePlayMgr::ShowAchievementUI() {
  if (!ServiceReady("ShowAchievementUI")) return;
  if (service_->IsAuthenticated()) {
    service_->ShowAchievementsUI();
    Account::Instance()->m_lastgooglelogin = true;
    SaveDataUtility::Save();
    return;
  }
  service_->AuthenticateManual([this](zv::ServiceStatus status) {
    const bool ok = status == zv::ServiceStatus::Success;
    if (ok) service_->ShowAchievementsUI();
    Account::Instance()->m_lastgooglelogin = ok;
    SaveDataUtility::Save();
  });
}

void GooglePlayMgr::ShowLeaderboardUI() {
  if (!ServiceReady("ShowLeaderboardUI")) return;
  if (service_->IsAuthenticated()) {
    service_->ShowLeaderboardsUI();
    Account::Instance()->m_lastgooglelogin = true;
    SaveDataUtility::Save();
    return;
  }
  service_->AuthenticateManual([this](zv::ServiceStatus status) {
    // A failed sign-in leaves the flag and the save untouched here, whereas ShowAchievementUI
    // stores the failure.
    if (status != zv::ServiceStatus::Success) return;
    service_->ShowLeaderboardsUI();
    Account::Instance()->m_lastgooglelogin = true;
    SaveDataUtility::Save();
  });
}

// Common end of a read that was started, whether it succeeded, failed or timed out. isGoogleLoad
// therefore means that the read is over, not that it worked; cloud_state_ tells the two apart. A
// failed read also takes back an earlier Known, which blocks uploads until a later read succeeds.
void GooglePlayMgr::EndRead(bool readable) {
  cloud_state_ = readable ? CloudState::Known : CloudState::Unknown;
  operation_left_ = -1.0f;
  Account::Instance()->isGoogleLoad = true;
  is_processing_ = false;
}

void GooglePlayMgr::LoadFromCloud() {
  if (!ServiceReady("LoadFromCloud")) {
    loaded_data_.clear();
    Account::Instance()->isGoogleLoad = true;
    return;
  }
  is_processing_ = true;
  // What an earlier read left must not pass for this read's result.
  loaded_data_.clear();
  reading_ = true;
  operation_left_ = kCloudTimeoutSeconds;
  WakeUpdate();
  // Taking a new number also abandons an operation still running. All state is set before the
  // service is called, so the callback finds it complete however soon it runs.
  const int operation = ++operation_;
  service_->OpenSavedGame(m_saveFileName, [this, operation](zv::ServiceStatus status,
                                                            zv::SavedGameMetadata game) {
    if (operation != operation_) return;
    if (status != zv::ServiceStatus::Success) {
      EndRead(false);
      return;
    }
    // Opening and reading share one time limit, as the countdown is not restarted here: if opening
    // took 20 seconds, 10 remain for the read.
    service_->ReadBinaryData(
        game, [this, operation](zv::ServiceStatus read, std::optional<std::vector<uint8_t>> bytes) {
          if (operation != operation_) return;
          if (read != zv::ServiceStatus::Success || !bytes) {
            EndRead(false);
            return;
          }
          std::string text(bytes->begin(), bytes->end());
          // Zero bytes: there is no cloud copy yet. Anything else must be a cloud record.
          const bool readable = text.empty() || SaveData_Cloud::FromJson(text).has_value();
          if (!readable) spdlog::warn("games service: the cloud copy cannot be read; it is kept");
          loaded_data_ = readable ? std::move(text) : std::string();
          // Zero bytes end as Known, which lets a first upload go ahead. Text that FromJson
          // rejects ends as Unknown with loaded_data_ empty, so SaveToCloud leaves that copy
          // alone.
          EndRead(readable);
        });
  });
}

void GooglePlayMgr::SaveToCloud(const std::string& dataToSave) {
  if (!isAuthenticated()) return;
  if (cloud_state_ != CloudState::Known) {
    // The copy in the cloud is not known to be older than this one.
    spdlog::warn("games service: no upload until the cloud copy has been read");
    last_save_failed_ = true;
    return;
  }
  // Doubles as the upload buffer, which the callback below reads once the game is open. A
  // LoadFromCloud in between clears it but also changes operation_, so the callback returns before
  // it could upload the emptied text.
  loaded_data_ = dataToSave;
  is_processing_ = true;
  last_save_failed_ = false;
  reading_ = false;
  operation_left_ = kCloudTimeoutSeconds;
  WakeUpdate();
  const int operation = ++operation_;
  service_->OpenSavedGame(
      m_saveFileName, [this, operation](zv::ServiceStatus status, zv::SavedGameMetadata game) {
        if (operation != operation_) return;
        if (status != zv::ServiceStatus::Success) {
          // As before, isProcessing stays set: the callers' waits report it; the flag says why.
          last_save_failed_ = true;
          operation_left_ = -1.0f;
          return;
        }
        std::vector<uint8_t> bytes(loaded_data_.begin(), loaded_data_.end());
        const double played = Account::Instance()->m_playtime;
        service_->CommitUpdate(game, std::move(bytes), played,
                               [this, operation](zv::ServiceStatus committed) {
                                 if (operation != operation_) return;
                                 operation_left_ = -1.0f;
                                 is_processing_ = false;
                                 // cloud_state_ stays Known after a failed commit, so a retry
                                 // needs no new read.
                                 last_save_failed_ = committed != zv::ServiceStatus::Success;
                                 if (last_save_failed_)
                                   spdlog::warn("games service: the cloud copy was not written");
                               });
      });
}
