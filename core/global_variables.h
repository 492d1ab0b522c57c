#pragma once
// Values kept directly in the preference store outside the player record: the first-play
// mark, attendance, the next free bonus box, the reminder switch and some older values.
// Loaded once by Initialize; every setter writes its key at once.
#include <cstdint>

#include "core/date_time.h"
#include "core/init_check.h"
#include "core/singleton.h"

class GlobalVariables : public Singleton<GlobalVariables> {
 public:
  void Awake() override;

  bool initialized = false;
  InitCheck init_check_{"GlobalVariables"};
  bool isFirstPlay = false;
  int cumulativeCoin = 0;
  DateTime lastVideoAdsPlayTime;
  int attendanceCount = 0;
  DateTime lastAttendanceDate;
  DateTime nextBonusItemDate;
  DateTime lastServerTime;
  int64_t localToServerTimeSpan = 0;  // ticks: server time minus local time
  bool hasReceviedFacebookLoginReward = false;
  bool alarmOn = true;
  bool skipNextPauseEvent = false;
  int lastLevel = 0;

  void Initialize();
  bool IsInitialized() const { return initialized; }
  bool IsFirstPlay() const { return isFirstPlay; }
  void IncreaseCumulativeCoin(int amount);
  DateTime GetLastVideoAdsPlayTime() const { return lastVideoAdsPlayTime; }
  void SetLastVideoAdsPlayTime(DateTime time);
  int GetAttendanceCount() const { return attendanceCount; }
  DateTime GetLastAttendanceDate() const { return lastAttendanceDate; }
  // True when the calendar date of `dateTime` is later than that of the last attendance.
  bool CheckAttendance(DateTime dateTime) const {
    return dateTime.DayNumber() > lastAttendanceDate.DayNumber();
  }
  bool SetAttendance(DateTime dateTime);
  DateTime GetNextBonusDate() const { return nextBonusItemDate; }
  bool CheckNextBonus(DateTime dateTime) const { return dateTime > nextBonusItemDate; }
  bool SetNextBonus(DateTime dateTime);
  DateTime GetLastServerTime() const { return lastServerTime; }
  void SetLastSeverTime(DateTime serverTime);
  DateTime GetEstimatedServerTime() const;
  // The same for a local time already read.
  DateTime EstimatedServerTimeAt(DateTime local_now) const {
    return local_now.AddTicks(localToServerTimeSpan);
  }
  bool HasReceivedFacebookLoginReward() const { return hasReceviedFacebookLoginReward; }
  void SetFacebookLoginRewardStatus(bool value);
  // Only after Initialize; before it they change nothing.
  void AlarmOn();
  void AlarmOff();
  bool IsAlarmOn() const { return alarmOn; }
  void SetSkipNextPauseEvent(bool value) { skipNextPauseEvent = value; }
  bool GetSkipNextPauseEvent() const { return skipNextPauseEvent; }
  void SetLastLevel(int level) { lastLevel = level; }
  int GetLastLevel() const { return lastLevel; }
};
