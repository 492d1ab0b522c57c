/*
 * Starts the player's record, answers small lookups on it and gives it the values of a first run.
 * The progress fields live in the record itself, while the privacy consent goes straight to the
 * preference store. A new profile is built as a SaveData and passed through
 * SaveDataUtility::ApplyLoaded, the same path as loaded data. Saving works only after the record
 * is marked ready, which ApplyNewProfile does last.
 */
#include "core/account.h"

#include <spdlog/spdlog.h>

#include "core/country_flags.h"
#include "core/current_prefs.h"
#include "core/db_mgr.h"
#include "core/preference_keys.h"
#include "core/save_data_utility.h"
#include "platform/os/os_services.h"
#include "platform/store/preference_store.h"

Account::Account() = default;

void Account::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
}

// The unchecked dereference holds because 1 January 1900 is a valid date.
DateTime Account::kRankingEpoch() {
  return *DateTime::FromParts(1900, 1, 1);
}

// Built on the first call and shared by reference, so hooks set through it reach every later
// caller.
AccountHooks& CurrentAccountHooks() {
  static AccountHooks hooks;
  return hooks;
}

int Account::Last_ClearStageNum() {
  if (lastclearstage < 0) lastclearstage = 0;
  return lastclearstage;
}

// Without a store the answer is 0, the same as for a key never written.
int Account::IsOnPrivacy() const {
  zv::PreferenceStore* prefs = CurrentPrefs();
  return prefs != nullptr ? prefs->GetInt(pref_keys::kIsOnPrivacy, 0) : 0;
}

void Account::IsOnPrivacy(int v) {
  zv::PreferenceStore* prefs = CurrentPrefs();
  if (prefs == nullptr) {
    spdlog::warn("Account.IsOnPrivacy: no preference store; the consent is not kept");
    return;
  }
  prefs->SetInt(pref_keys::kIsOnPrivacy, v);
  prefs->Save();
}

// Scans from the front, so calling it once per stage grows with the square of the list.
StageStar* Account::GetMapStarData(int stagenum) {
  if (!mapstars) return nullptr;
  for (StageStar& star : *mapstars) {
    if (star.stagename == stagenum) return &star;
  }
  return nullptr;
}

void Account::ApplyNewProfile(DateTime now) {
  // Every persisted counter, stock and flag starts from zero; then the first-run values.
  SaveData fresh;
  fresh.adcount = 2;
  fresh.adcount_fail = fresh.adcount_goout = 3;
  fresh.adcount_new = fresh.adcount_new_mode = fresh.adcount_pretry = 3;
  fresh.firstAttendance = true;
  fresh.use_millile_1 = 2;
  fresh.shop_millile_2 = true;
  fresh.state_brickpass_possible = true;
  // Indexes are table rows, and each kind has its own range: clears start at row 1, fails at 1001.
  fresh.Achievement_StageClear_Index = kStageClearBase;
  fresh.Achievement_StageFail_Index = kStageFailBase;
  fresh.Achievement_CollectStar_Index = kCollectStarBase;
  fresh.Achievement_StageContinue_Index = kStageContinueBase;
  fresh.Achievement_UseItem_Index = kUseItemBase;
  // ApplyLoaded writes over the record, so the values that must outlive it are set aside here and
  // put back afterwards.
  const int keep_level = lastclearstage;
  auto keep_stars = std::move(mapstars);
  const DateTime keep_ranking_time = RankingNicknameTime;
  const std::string keep_languages[] = {m_LastLanguage, m_Language_device};
  SaveDataUtility::ApplyLoaded(fresh, *this, now);
  lastclearstage = keep_level;
  mapstars = std::move(keep_stars);
  RankingNicknameTime = keep_ranking_time;
  m_LastLanguage = keep_languages[0];
  m_Language_device = keep_languages[1];
  // ApplyLoaded forces the old counters; a new profile has its own values for them.
  m_adcount = 2;
  m_adcount_fail = m_adcount_goout = 3;
  m_todayattendancebonustime = now.AddDays(-1);
  // Slots count from 1; slot 13 maps to table index 12.
  for (int slot = 1; slot <= kReminderSlots; ++slot) NotiTime(slot) = now;
  m_shopeventtime = now;
  purchasingList.clear();
  m_playtime = 0.0f;
  MarkRecordReady();
}

// May be null when no engine is current, so callers must check.
const DBMgr* Account::Db() const {
  if (zv::Engine::current_or_null() != nullptr) return DBMgr::Instance();
  return DBMgr::InstanceOrNull();
}

void Account::CheckFlagLanguage() {
  RankingFlag = country_flags::kNoFlag;
  RankingFlag = country_flags::FlagOfCountry(zv::OsServices::Current().Locale().country);
}

// Calling an empty std::function throws, hence the test.
void Account::LogEvent(std::string_view event) const {
  if (const auto& log = CurrentAccountHooks().log_event) log(event);
}

void Account::Save() {
  SaveDataUtility::Save(*this);
}
