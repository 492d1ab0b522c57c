#pragma once
// Local reminders that invite the player back: one a day after the last reschedule and, on
// systems that allow many, twelve more over the following 50 days. Every reschedule cancels
// all earlier ones first. reminders.json in the data folder is the schedule of record; on a
// desktop with a user session each reminder is also a user timer that shows it while the
// game is closed (platform/services/notification_service.h).
#include <functional>
#include <memory>
#include <string>

#include "online/resting_service_mgr.h"
#include "platform/services/notification_service.h"

class PushMgr : public RestingServiceMgr<PushMgr, zv::NotificationService> {
 public:
  static constexpr int kSlots = 13;
  // Delay of each slot from the reschedule, in hours.
  static constexpr int kDelayHours[kSlots] = {24,      3 * 24,  5 * 24,  7 * 24,  10 * 24,
                                              13 * 24, 16 * 24, 20 * 24, 25 * 24, 30 * 24,
                                              35 * 24, 40 * 24, 50 * 24};
  static constexpr const char* kTitle = "Zentrovalle";

  void Awake() override;
  void Update() override;

  // `korean_title`: the title shown while the interface language is "KR".
  void Initialize(zv::NotificationSettings settings, std::string korean_title);

  void SendPush_GetFreeBox(bool _changetime);
  void CancelNotification(int id);
  // The system's permission to post notifications (see NotificationService); without a
  // service it counts as granted, as on a desktop.
  zv::PermissionAnswer RequestPermission(std::function<void()> granted,
                                         std::function<void()> refused);

 private:
  std::string korean_title_;
};
