/*
 * Loads a handful of values from the preference store and afterwards writes each kept change
 * through Persist, which saves at once. The setters change the field first and the store second,
 * so without a store the values still work for the session. The server time is held in memory
 * only, as the last value received and an offset from the local clock.
 */
#include "core/global_variables.h"

#include <spdlog/spdlog.h>

#include "core/current_prefs.h"
#include "core/preference_keys.h"
#include "platform/store/preference_store.h"

namespace {

// Writes one change and commits it; without a store the value lives in memory only.
template <class Write>
void Persist(const char* what, Write&& write) {
  zv::PreferenceStore* prefs = CurrentPrefs();
  if (prefs == nullptr) {
    spdlog::warn("GlobalVariables: no preference store; {} is not kept", what);
    return;
  }
  write(*prefs);
  prefs->Save();
}

DateTime DateFromStore(const zv::PreferenceStore& prefs, std::string_view key) {
  const int64_t stored = prefs.GetInt64(key, 0);
  // Zero is both the default for a missing key and the stored form of no date, so neither case is
  // logged.
  if (stored == 0) return DateTime();
  auto date = DateTime::FromBinary(stored);
  if (!date) {
    spdlog::warn("GlobalVariables: \"{}\" holds no date ({}); taken as none", key, stored);
    return DateTime();
  }
  return *date;
}

}  // namespace

void GlobalVariables::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
}

void GlobalVariables::Initialize() {
  zv::PreferenceStore* prefs = CurrentPrefs();
  if (prefs == nullptr) {
    spdlog::warn("GlobalVariables.Initialize: no preference store; using defaults");
    isFirstPlay = true;
  } else {
    // A missing key reads as 1, so a fresh store counts as a first play. The store is set to 0
    // right after, while the field stays true until Initialize runs again.
    isFirstPlay = prefs->GetInt(pref_keys::kFirstPlay, 1) != 0;
    prefs->SetInt(pref_keys::kFirstPlay, 0);
    cumulativeCoin = prefs->GetInt(pref_keys::kCumulativeCoin, 0);
    const std::string last_video = prefs->GetString(pref_keys::kLastVideoAdsPlayTime);
    if (!last_video.empty()) {
      if (auto parsed = DateTime::ParseDateText(last_video)) {
        lastVideoAdsPlayTime = *parsed;
      } else {
        spdlog::warn("GlobalVariables: \"{}\" does not parse as a date; taken as none",
                     pref_keys::kLastVideoAdsPlayTime);
      }
    }
    attendanceCount = prefs->GetInt(pref_keys::kAttendanceCount, 0);
    lastAttendanceDate = DateFromStore(*prefs, pref_keys::kLastAttendanceDate);
    nextBonusItemDate = DateFromStore(*prefs, pref_keys::kNextBonusItemDate);
    hasReceviedFacebookLoginReward = prefs->GetInt(pref_keys::kFacebookLoginReward, 0) != 0;
    // A missing key reads as 1, so the reminder is on until AlarmOff has stored a 0.
    alarmOn = prefs->GetInt(pref_keys::kAlarmOn, 1) != 0;
    prefs->Save();
  }
  lastServerTime = DateTime();
  initialized = true;
}

void GlobalVariables::IncreaseCumulativeCoin(int amount) {
  // Added in 64 bits because an int overflow is undefined, then held to int's range: 2147483600 +
  // 100 makes 2147483700, which is kept as 2147483647.
  const int64_t sum = static_cast<int64_t>(cumulativeCoin) + amount;
  cumulativeCoin = sum > INT32_MAX   ? INT32_MAX
                   : sum < INT32_MIN ? INT32_MIN
                                     : static_cast<int>(sum);
  Persist("the cumulative coin",
          [&](zv::PreferenceStore& p) { p.SetInt(pref_keys::kCumulativeCoin, cumulativeCoin); });
}

void GlobalVariables::SetLastVideoAdsPlayTime(DateTime time) {
  lastVideoAdsPlayTime = time;
  Persist("the last video time", [&](zv::PreferenceStore& p) {
    p.SetString(pref_keys::kLastVideoAdsPlayTime, time.ToDateText());
  });
}

bool GlobalVariables::SetAttendance(DateTime dateTime) {
  // Only a later calendar day counts, so a second call on the same day, or one with an earlier
  // date, returns false and writes nothing.
  if (!CheckAttendance(dateTime)) return false;
  lastAttendanceDate = dateTime;
  ++attendanceCount;
  // Count and date are written under one save, so both are committed together.
  Persist("the attendance", [&](zv::PreferenceStore& p) {
    p.SetInt(pref_keys::kAttendanceCount, attendanceCount);
    p.SetInt64(pref_keys::kLastAttendanceDate, lastAttendanceDate.ToBinary());
  });
  return true;
}

bool GlobalVariables::SetNextBonus(DateTime dateTime) {
  // The new time must be strictly later than the kept one: passing the same time twice gives true,
  // then false.
  if (!CheckNextBonus(dateTime)) return false;
  nextBonusItemDate = dateTime;
  Persist("the next bonus time", [&](zv::PreferenceStore& p) {
    p.SetInt64(pref_keys::kNextBonusItemDate, nextBonusItemDate.ToBinary());
  });
  return true;
}

void GlobalVariables::SetLastSeverTime(DateTime serverTime) {
  lastServerTime = serverTime;
  // Positive when the server is ahead: 12:05 there against 12:00 here gives five minutes in ticks,
  // which EstimatedServerTimeAt adds to a local time. Until the first call the span is 0 and the
  // estimate equals local time.
  localToServerTimeSpan = serverTime.ticks() - DateTime::Now().ticks();
}

DateTime GlobalVariables::GetEstimatedServerTime() const {
  return EstimatedServerTimeAt(DateTime::Now());
}

void GlobalVariables::SetFacebookLoginRewardStatus(bool value) {
  hasReceviedFacebookLoginReward = value;
  Persist("the login reward flag", [&](zv::PreferenceStore& p) {
    p.SetInt(pref_keys::kFacebookLoginReward, value ? 1 : 0);
  });
}

void GlobalVariables::AlarmOn() {
  if (!init_check_.Ready(initialized, "AlarmOn")) return;
  alarmOn = true;
  Persist("the reminder switch", [&](zv::PreferenceStore& p) { p.SetInt(pref_keys::kAlarmOn, 1); });
}

void GlobalVariables::AlarmOff() {
  if (!init_check_.Ready(initialized, "AlarmOff")) return;
  alarmOn = false;
  Persist("the reminder switch", [&](zv::PreferenceStore& p) { p.SetInt(pref_keys::kAlarmOn, 0); });
}
