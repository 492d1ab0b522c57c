/*
 * Schedules the reminders and records their ids and times in Account. Initialize must supply the
 * service first. Each reschedule cancels everything, then fills the slots and saves the record
 * once at the end.
 */
#include "online/push_mgr.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/global_variables.h"
#include "core/save_data_utility.h"
#include "platform/os/os_services.h"
#include "platform/ui/localization.h"

void PushMgr::Awake() {
  node()->MarkPersistent();
}

void PushMgr::Update() {
  DeliverAnswers();
  RestWhileIdle();
}

zv::PermissionAnswer PushMgr::RequestPermission(std::function<void()> granted,
                                                std::function<void()> refused) {
  if (!service_) return zv::PermissionAnswer::Granted;
  return service_->RequestPermission(std::move(granted), std::move(refused));
}

void PushMgr::Initialize(zv::NotificationSettings settings, std::string korean_title) {
  Drive(std::make_unique<zv::NotificationService>(std::move(settings)));
  korean_title_ = std::move(korean_title);
}

void PushMgr::CancelNotification(int id) {
  if (service_) service_->Cancel(id);
}

void PushMgr::SendPush_GetFreeBox(bool _changetime) {
  if (!service_) {
    spdlog::error("PushMgr.SendPush_GetFreeBox before Initialize: no reminders scheduled");
    return;
  }
  GlobalVariables& globals = *GlobalVariables::Instance();
  const DateTime now = DateTime::Now();
  // Comes before the alarmOn check, so the next bonus moves even when reminders are off.
  if (_changetime) globals.SetNextBonus(now.AddHours(24));
  // Cancelling before the alarmOn check means that a call with reminders off clears those already
  // scheduled.
  service_->CancelAll();
  if (!globals.alarmOn) return;

  const int api_level = zv::OsServices::Current().ApiLevel();
  const std::string& language = zv::Localization::language();
  const std::string title = language == "KR" && !korean_title_.empty() ? korean_title_ : kTitle;
  const std::string text = zv::Localization::Get("pushmsg");
  Account& account = *Account::Instance();
  // API level 18 gets only the 24-hour reminder, level 19 all thirteen.
  const int slots = api_level > 18 ? kSlots : 1;
  for (int slot = 1; slot <= slots; ++slot) {
    // Slots count from 1 but the table from 0: slot 2 reads entry 1, 72 hours.
    const int hours = kDelayHours[slot - 1];
    account.Noti(slot) = service_->Schedule(std::chrono::hours(hours), title, text);
    account.NotiPushOn(slot) = true;
    account.NotiTime(slot) = now.AddHours(hours);
  }
  SaveDataUtility::Save();
}
