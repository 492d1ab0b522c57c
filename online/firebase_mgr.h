#pragma once
// Analytics: named events with at most one text parameter, on the analytics service (the
// local stand-in writes analytics.jsonl). The service's readiness answers on a worker thread
// and is taken up on the main thread at the next frame; events before that are dropped, and
// the two pieces of work held back in Account run once when it is ready.
#include <atomic>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/services/analytics_service.h"

class FirebaseMgr : public Singleton<FirebaseMgr> {
 public:
  void Awake() override;
  void Update() override;

  // Starts the readiness check when `used`; until then (or without it) every event is dropped.
  void Initialize(bool used, zv::AnalyticsSettings settings);
  bool isused = false;
  bool m_loadend = false;

  void FirebaseLog(const std::string& _value);
  // Logs `_value` when `Account.select_stagenum` is 10, 20, … 100 and that milestone has not
  // been sent for this record (its flag in Account is then set).
  void FirebaseLog_Stage(const std::string& _value);
  void FireBaseLog_StageStart(const std::string& _stagenum);
  void FireBaseLog_StageStart_Lobby(const std::string& _stagenum);
  void FireBaseLog_StageStart_Stop(const std::string& _stagenum);
  void FireBaseLog_StageStart_Next(const std::string& _stagenum);
  void FireBaseLog_StageStart_Fail(const std::string& _stagenum);
  void FireBaseLog_StageCancel_Stop(const std::string& _stagenum);
  void FireBaseLog_StageCancel_Clear(const std::string& _stagenum);
  void FireBaseLog_StageCancel_Fail(const std::string& _stagenum);
  void FireBaseLog_StageContinue(const std::string& _stagenum, const std::string& _count);
  void FireBaseLog_StageClear(const std::string& _stagenum);
  void FireBaseLog_StageFail(const std::string& _stagenum);
  void FireBaseLog_ShopContent(const std::string& _content);
  // Any event with one parameter.
  void LogWithParameter(const std::string& event, const std::string& parameter,
                        const std::string& value);
  // Sets the consent the player gave to advertising (analytics storage always with it).
  void SetConsent(bool advertising_granted);
  void SetConsent() { SetConsent(consent_granted_); }
  // What the consent step answered; applied now when ready, else when it becomes ready.
  void SetConsentAnswer(bool advertising_granted) { consent_granted_ = advertising_granted; }

  // The analytics user id for a customer-service id: never the id itself.
  static std::string AnalyticsUserId(const std::string& cs_id);

 private:
  void OnReady();

  std::unique_ptr<zv::AnalyticsService> service_;
  // Written by the worker: 0 no answer yet, 1 available, 2 unavailable.
  std::shared_ptr<std::atomic<int>> answer_ = std::make_shared<std::atomic<int>>(0);
  bool answer_taken_ = false;
  bool consent_granted_ = false;
};
