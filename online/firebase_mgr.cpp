/*
 * Sends game events to the analytics service once it reports itself available. Initialize starts a
 * dependency check whose answer crosses from a worker thread through the atomic answer_; Update
 * polls it and runs OnReady at most once. Until OnReady sets m_loadend, the logging and consent
 * methods return without sending, and nothing is queued here. Flags in Account carry a few things
 * across that wait or mark what was already sent.
 */
#include "online/firebase_mgr.h"

#include <openssl/evp.h>

#include <cstdio>

#include "core/account.h"
#include "online/service_log.h"

void FirebaseMgr::Awake() {
  node()->MarkPersistent();
}

void FirebaseMgr::Initialize(bool used, zv::AnalyticsSettings settings) {
  // The first call decides for the life of the component; a later one changes neither isused nor
  // the service.
  if (service_) return;
  isused = used;
  service_ = std::make_unique<zv::AnalyticsService>(std::move(settings));
  // With analytics off the service object exists, but no check runs and so no answer is stored.
  if (!isused) return;
  // The callback holds its own share of the answer and not this, so a late reply still has valid
  // storage to write to if the component is gone.
  std::shared_ptr<std::atomic<int>> answer = answer_;
  service_->CheckAndFixDependencies([answer](zv::AnalyticsService::Status status) {
    // Worker thread: only the hand-over happens here.
    answer->store(status == zv::AnalyticsService::Status::Available ? 1 : 2);
  });
}

void FirebaseMgr::Update() {
  if (answer_taken_) return;
  // 0 means no reply yet, 1 available and 2 any other status. answer_taken_ makes the reply count
  // once.
  const int answer = answer_->load();
  if (answer == 0) return;
  answer_taken_ = true;
  if (answer == 1) {
    OnReady();
  } else {
    spdlog::info("analytics unavailable: events are not sent in this run");
  }
}

void FirebaseMgr::OnReady() {
  // Must be set before the calls below, because FirebaseLog and SetConsent return early while it
  // is false.
  m_loadend = true;
  SERVICE_DEBUG("analytics ready");
  FirebaseLog("ci_logo");
  Account& account = *Account::Instance();
  service_->SetUserId(AnalyticsUserId(account.m_userid));
  // These two flags stand for work left from before readiness; each is cleared as it is handled,
  // so it is not repeated.
  if (account.m_firebase_loadstageend_write) {
    account.m_firebase_loadstageend_write = false;
    FirebaseLog("lobbycontinue_ad_loadend");
  }
  if (account.m_firebase_loadgdpr_write) {
    account.m_firebase_loadgdpr_write = false;
    SetConsent();
  }
}

// Gives the first 16 of SHA-256's 32 bytes as 32 lower-case hex characters, so the id itself is
// not what is sent. An empty id stays empty instead of becoming the hash of nothing.
std::string FirebaseMgr::AnalyticsUserId(const std::string& cs_id) {
  if (cs_id.empty()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(cs_id.data(), cs_id.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  // Two hex digits and the terminating zero.
  char byte[3];
  for (unsigned int i = 0; i < length && i < 16; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

void FirebaseMgr::FirebaseLog(const std::string& _value) {
  if (!isused || !m_loadend || !service_) return;
  service_->LogEvent(_value);
}

void FirebaseMgr::LogWithParameter(const std::string& event, const std::string& parameter,
                                   const std::string& value) {
  if (!isused || !m_loadend || !service_) return;
  service_->LogEvent(event, parameter, value);
}

// The one milestone rule, for the lobby's stage start and play's "next". The flag is set only
// when the event can be sent, so a milestone reached before readiness is not lost.
void FirebaseMgr::FirebaseLog_Stage(const std::string& _value) {
  if (!isused || !m_loadend || !service_) return;
  Account& a = *Account::Instance();
  // Pointers, so that setting an entry changes Account itself. The order must follow the stage
  // numbers, since the position is computed from the stage.
  bool* flags[] = {&a.m_stage_clear_10, &a.m_stage_clear_20, &a.m_stage_clear_30,
                   &a.m_stage_clear_40, &a.m_stage_clear_50, &a.m_stage_clear_60,
                   &a.m_stage_clear_70, &a.m_stage_clear_80, &a.m_stage_clear_90,
                   &a.m_stage_clear_100};
  const int stage = a.select_stagenum;
  // Leaves only 10, 20 and so on to 100, which keeps the index below within 0 to 9: stage 30 uses
  // entry 2, m_stage_clear_30.
  if (stage < 10 || stage > 100 || stage % 10 != 0) return;
  bool& sent = *flags[stage / 10 - 1];
  if (sent) return;
  // The flag belongs to the stage and not to the event name, so once it is set a different _value
  // for the same stage sends nothing either.
  sent = true;
  FirebaseLog(_value);
}

// This and the wrappers below fix only the event and parameter names; readiness is tested in
// LogWithParameter, so an early call is dropped.
void FirebaseMgr::FireBaseLog_StageStart(const std::string& s) {
  LogWithParameter("stage_start", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageStart_Lobby(const std::string& s) {
  LogWithParameter("stage_start_lobby", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageStart_Stop(const std::string& s) {
  LogWithParameter("stage_start_stop", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageStart_Next(const std::string& s) {
  LogWithParameter("stage_start_next", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageStart_Fail(const std::string& s) {
  LogWithParameter("stage_start_fail", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageCancel_Stop(const std::string& s) {
  LogWithParameter("stage_cancel_stop", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageCancel_Clear(const std::string& s) {
  LogWithParameter("stage_cancel_clear", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageCancel_Fail(const std::string& s) {
  LogWithParameter("stage_cancel_fail", "StageID_", s);
}
// Stage and count share one value: "12" and "3" are sent as "12_3".
void FirebaseMgr::FireBaseLog_StageContinue(const std::string& s, const std::string& count) {
  LogWithParameter("stage_continue", "StageID_", s + "_" + count);
}
void FirebaseMgr::FireBaseLog_StageClear(const std::string& s) {
  LogWithParameter("stage_clear", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_StageFail(const std::string& s) {
  LogWithParameter("stage_fail", "StageID_", s);
}
void FirebaseMgr::FireBaseLog_ShopContent(const std::string& content) {
  LogWithParameter("shop_b_content", "Shop_Content_", content);
}

// One answer sets all four consent kinds, analytics storage included. A call before readiness
// sends nothing; OnReady sends consent itself when m_firebase_loadgdpr_write is set, using the
// default argument.
void FirebaseMgr::SetConsent(bool advertising_granted) {
  if (!isused || !m_loadend || !service_) return;
  service_->SetConsent({{"analytics_storage", advertising_granted},
                        {"ad_storage", advertising_granted},
                        {"ad_user_data", advertising_granted},
                        {"ad_personalization", advertising_granted}});
}
