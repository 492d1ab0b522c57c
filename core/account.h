#pragma once
// The single record of the player and of the current run. Fields are public and read and
// written directly; whoever changes one that must survive a restart saves right after
// (SaveDataUtility::Save). The persisted forms are the binary record and the cloud record.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/achievement_types.h"
#include "core/balance_notice.h"
#include "core/date_time.h"
#include "core/save_stage.h"
#include "core/singleton.h"
#include "core/stage_star.h"

namespace zv {
class PreferenceStore;
}
class DBMgr;

// Services of higher layers that the record reports to; app/ fills them at start-up, and each
// stays empty (nothing is sent) until then.
struct AccountHooks {
  // An analytics event without parameters.
  std::function<void(std::string_view event)> log_event;
  // Upload of the cloud text to the games service (which stores it only while signed in).
  std::function<void(const std::string& text)> save_to_cloud;
};

AccountHooks& CurrentAccountHooks();

class Account : public Singleton<Account> {
 public:
  static constexpr int max_stage = 12000;
  static constexpr int max_stage_scroll = 12000;
  static constexpr int reward_star = 15;
  static constexpr int reward_star_mode = 30;
  static constexpr const char* Rank_Num1 = "[e6646f]";
  static constexpr const char* Rank_Num2 = "[60c859]";
  static constexpr const char* Rank_Num3 = "[60c859]";
  static constexpr const char* Rank_Num_Over4 = "[64a1e6]";
  // Achievement table rows where each kind's steps begin.
  static constexpr int kStageClearBase = 1;
  static constexpr int kStageFailBase = 1001;
  static constexpr int kCollectStarBase = 2001;
  static constexpr int kStageContinueBase = 3001;
  static constexpr int kUseItemBase = 4001;
  // Target of the repeating fail, continue and item-use achievements.
  static constexpr int kRepeatTarget = 30;

  Account();
  void Awake() override;

  // --- Stage progress, mode and stars

  int select_stagenum = 0;
  bool m_gameplay_replay = false;  // the next play scene is a replay (per run)
  int _gamemode = 0;               // 0 stages, 1 hundred-ball, 2 classic
  int lastclearstage = 0;          // read through Last_ClearStageNum
  std::optional<std::vector<StageStar>> mapstars = std::nullopt;  // none until the first clear
  int m_currentstarcount = 0;
  int m_currentstarcount_mode = 0;
  int m_allstarcount = 0;
  int m_classicbestscore = 0;
  int _100ballbestscore = 0;
  int m_earlystagecount = 0;
  bool m_state_brickpass_possible = false;
  bool m_showBrickPass = false;

  // --- Currency, item stocks and skins
  int m_myjewel = 0;
  int m_mythunderballcount = 0;
  int m_myplusballcount = 0;
  int m_mydeletelinecount = 0;
  int m_mylineupcount = 0;
  int m_mymoveballcount = 0;
  int m_missile2_count = 0;
  int m_missile3_count = 0;
  int m_missile4_count = 0;
  int m_missile5_count = 0;
  int m_missile6_count = 0;
  int m_use_millile = 1;  // selected ball skin
  bool m_shop_millile_1 = false, m_shop_millile_2 = false, m_shop_millile_3 = false,
       m_shop_millile_4 = false;
  bool m_shop_millile_11 = false, m_shop_millile_12 = false, m_shop_millile_13 = false,
       m_shop_millile_14 = false;
  bool m_shop_millile_21 = false, m_shop_millile_22 = false, m_shop_millile_23 = false,
       m_shop_millile_24 = false;
  bool m_shop_millile_31 = false, m_shop_millile_32 = false, m_shop_millile_33 = false,
       m_shop_millile_34 = false;
  bool m_shop_millile_41 = false, m_shop_millile_42 = false, m_shop_millile_43 = false,
       m_shop_millile_44 = false;
  bool m_shop_millile_51 = false, m_shop_millile_52 = false, m_shop_millile_53 = false,
       m_shop_millile_54 = false;
  bool m_adfreebuy = false;
  bool m_startpackbuy = false;
  bool m_shopbuyjewel = false;
  bool m_clear_reflash_carat = false;
  bool m_resultviewad_30 = false;
  // Notified after a screen changed the balance or the stocks and set one of the three above.
  BalanceNotice balance_changed;
  std::vector<int> purchasingList = {};
  int useRewardCounter = 0;
  int useThunderCounter = 0;
  int useBallCounter = 0;
  int useBallADCounter = 0;
  int useReturnCounter = 0;
  int RewardAD_Count = 0;

  // --- Advertisements and rewarded-advertisement spots
  bool DisableAds = false;
  bool m_ad_ShowInterstitial_ison = false;
  int m_adcount_new = 0;
  int m_adcount_new_mode = 0;
  int m_adcount_pretry = 0;
  int m_adcount = 0;
  int m_adcount_fail = 0;
  int m_adcount_goout = 0;
  bool m_clear_video = false;
  bool m_videoview_title = false;
  bool m_videoview_clear = false;
  bool m_videoview_result = false;
  bool m_videoview_game = false;
  bool m_videoview_attendance = false;
  bool m_videoview_rewardobj = false;
  bool m_videoview_game_startball = false;
  bool m_videoview_rewardbridge = false;
  bool m_videoviewmore_achievement = false;
  bool m_videoview_startstagecontinue = false;
  bool m_videoviewmore_title = false;
  bool m_videoviewmore_clear = false;
  bool m_videoviewmore_attendance = false;
  bool m_videoview_result_Rewardedinterstitial = false;

  // --- Reminders: 13 slots
  bool m_notipush_on1 = false;
  int m_noti_1 = 0;
  DateTime m_noti_1_time;
  bool m_notipush_on2 = false;
  int m_noti_2 = 0;
  DateTime m_noti_2_time;
  bool m_notipush_on3 = false;
  int m_noti_3 = 0;
  DateTime m_noti_3_time;
  bool m_notipush_on4 = false;
  int m_noti_4 = 0;
  DateTime m_noti_4_time;
  bool m_notipush_on5 = false;
  int m_noti_5 = 0;
  DateTime m_noti_5_time;
  bool m_notipush_on6 = false;
  int m_noti_6 = 0;
  DateTime m_noti_6_time;
  bool m_notipush_on7 = false;
  int m_noti_7 = 0;
  DateTime m_noti_7_time;
  bool m_notipush_on8 = false;
  int m_noti_8 = 0;
  DateTime m_noti_8_time;
  bool m_notipush_on9 = false;
  int m_noti_9 = 0;
  DateTime m_noti_9_time;
  bool m_notipush_on10 = false;
  int m_noti_10 = 0;
  DateTime m_noti_10_time;
  bool m_notipush_on11 = false;
  int m_noti_11 = 0;
  DateTime m_noti_11_time;
  bool m_notipush_on12 = false;
  int m_noti_12 = 0;
  DateTime m_noti_12_time;
  bool m_notipush_on13 = false;
  int m_noti_13 = 0;
  DateTime m_noti_13_time;

  // --- Language, consent and device
  std::string m_LastLanguage;
  std::string m_Language_device;
  std::string DeviceLanguage;
  bool m_gdpr_agree = false;
  bool m_gdpr_agree_new = false;
  float m_safearea_changescale = 1.0f;  // safe-area height over screen height (per run)
  float m_safearea_ingamemove = 0.0f;
  bool m_IsPCPlay = false;
  bool m_lastgooglelogin = false;
  std::string m_userid;

  // --- Attendance, review and daily bonus
  bool m_firstAttendance = false;
  bool m_todayattendancebonus = false;
  DateTime m_todayattendancebonustime;
  int m_reviewcount = 0;
  bool m_seereview = false;
  bool _ReviewOn = false;
  float m_playtime = 0.0f;
  bool m_playtime_checkstart = false;
  bool m_stage_clear_10 = false, m_stage_clear_20 = false, m_stage_clear_30 = false,
       m_stage_clear_40 = false, m_stage_clear_50 = false, m_stage_clear_60 = false,
       m_stage_clear_70 = false, m_stage_clear_80 = false, m_stage_clear_90 = false,
       m_stage_clear_100 = false;
  int m_lobby_banner_click = 0;

  // --- Daily missions and achievements
  bool Achievement_Daily_AllClear_Success = false;
  int Achievement_Daily_AllClear_Count = 0;
  bool Achievement_Daily_AllClear_Reward = false;
  bool Achievement_Daily_StageStart_Success = false;
  int Achievement_Daily_StageStart_Count = 0;
  bool Achievement_Daily_StageStart_Reward = false;
  bool Achievement_Daily_ClassicStart_Success = false;
  int Achievement_Daily_ClassicStart_Count = 0;
  bool Achievement_Daily_ClassicStart_Reward = false;
  bool Achievement_Daily_Ball100Start_Success = false;
  int Achievement_Daily_Ball100Start_Count = 0;
  bool Achievement_Daily_Ball100Start_Reward = false;
  bool Achievement_Daily_WatchAD_Success = false;
  int Achievement_Daily_WatchAD_Count = 0;
  bool Achievement_Daily_WatchAD_Reward = false;
  bool Achievement_StageClear_Success = false;
  int Achievement_StageClear_Index = 0;
  int Achievement_StageClear_Count = 0;
  bool Achievement_StageClear_Reward = false;
  bool Achievement_StageFail_Success = false;
  int Achievement_StageFail_Index = 0;
  int Achievement_StageFail_Count = 0;
  bool Achievement_StageFail_Reward = false;
  bool Achievement_CollectStar_Success = false;
  int Achievement_CollectStar_Index = 0;
  int Achievement_CollectStar_Count = 0;
  bool Achievement_CollectStar_Reward = false;
  bool Achievement_StageContinue_Success = false;
  int Achievement_StageContinue_Index = 0;
  int Achievement_StageContinue_Count = 0;
  bool Achievement_StageContinue_Reward = false;
  bool Achievement_UseItem_Success = false;
  int Achievement_UseItem_Index = 0;
  int Achievement_UseItem_Count = 0;
  bool Achievement_UseItem_Reward = false;

  // --- Run-time flags (not saved)
  bool m_isloadpanelon = false;
  bool isLoadDelay = false;
  bool isGoogleLoad = false;
  bool m_TrygoogleloginEnd = false;
  bool m_datais_created = false;
  bool m_datais_created2 = false;
  bool m_datais_created3 = false;
  bool m_datais_created4 = false;
  float _StreamBG_Accel = 1.0f;  // 1 normal, 3 sped up, 10 at a stage start
  bool m_loadstage_success = false;
  std::optional<Save_Stage> m_loadstage_data = std::nullopt;
  bool m_firebase_loadstageend_write = false;
  bool m_firebase_loadgdpr_write = false;

  // --- Online ranking client state
  std::string RankingNickname;
  int RankingFlag = 0;  // 0 to 175, 255 for another country
  DateTime RankingNicknameTime = kRankingEpoch();
  bool RankBlock = false;
  bool RankBlock2 = false;
  int Connected_Server = 0;
  bool Rank_SandIsEnd = false;
  bool m_Receive_ConnectServer = false;
  bool m_Receive_First_ConnectServer = false;
  bool m_Receive_SendServer_CreateNickname = false;
  bool m_Receive_SendServer_RequestRankList = false;
  bool m_Receive_SendServer_CheckServerVersion = false;
  float m_SendServer_ConnectServertime = 0.0f;
  float m_SendServer_CreateNicknametime = 0.0f;
  float m_SendServer_CheckServerVersiontime = 0.0f;
  std::string m_SendServer_TempNickname;
  std::vector<std::string> Filter_KO, Filter_US, Filter_JA;
  // Loads the three nickname word filters (core/word_filter.cpp), once at boot.
  void GetFilterList();

  // What the exchanges keep between them (the last replies) is held by RankingMgr.

  // --- Kept and saved only (they hold the binary record's layout)
  bool m_gamestart = false;
  bool m_shopeventOn = false;
  DateTime m_shopeventtime;
  bool m_shopevent_check1 = false;
  bool m_shopevent_check2 = false;
  bool m_shopevent_check3 = false;
  bool m_shopevent_check4 = false;
  bool m_shopevent_check5 = false;
  bool m_shopevent_check6 = false;
  bool m_shopevent_check7 = false;
  bool m_shopevent_check8 = false;
  bool m_shopevent_check9 = false;
  bool m_shopevent_check10 = false;
  bool m_shopevent_check11 = false;
  bool m_shopevent_check12 = false;
  bool m_shopevent_check13 = false;
  bool m_shopevent_check14 = false;
  bool m_shopevent_check15 = false;
  bool m_shopevent_check16 = false;
  bool m_shopevent_check17 = false;
  bool m_shopevent_check18 = false;
  bool m_shopevent_check19 = false;
  bool m_shopevent_check20 = false;
  int m_RewardBridge_ADCount = 0;
  int m_RewardBridge_RBPoint = 0;
  int m_RewardBridge_RBPoint_accrue = 0;
  bool m_RewardBridge_Login = false;
  bool m_RewardBridge_InOn = false;
  bool m_rewardbridge_check1 = false, m_rewardbridge_check2 = false, m_rewardbridge_check3 = false,
       m_rewardbridge_check4 = false, m_rewardbridge_check5 = false, m_rewardbridge_check6 = false,
       m_rewardbridge_check7 = false, m_rewardbridge_check8 = false;

  // --- Accessors
  const std::string& UserID() const { return m_userid; }
  int Select_StageNum() const { return select_stagenum; }
  void Select_StageNum(int v) { select_stagenum = v; }
  // A negative stored value is repaired to 0 on read.
  int Last_ClearStageNum();
  void Last_ClearStageNum(int v) { lastclearstage = v; }
  int CurrentStarCount() const { return m_currentstarcount; }
  void CurrentStarCount(int v) { m_currentstarcount = v; }
  int CurrentStarCount_Mode() const { return m_currentstarcount_mode; }
  void CurrentStarCount_Mode(int v) { m_currentstarcount_mode = v; }
  int AllStarCount() const { return m_allstarcount; }
  void AllStarCount(int v) { m_allstarcount = v; }
  int ThunderBallCount() const { return m_mythunderballcount; }
  void ThunderBallCount(int v) { m_mythunderballcount = v; }
  int PlusBallCount() const { return m_myplusballcount; }
  void PlusBallCount(int v) { m_myplusballcount = v; }
  int DeleteLineCount() const { return m_mydeletelinecount; }
  void DeleteLineCount(int v) { m_mydeletelinecount = v; }
  int LineupCount() const { return m_mylineupcount; }
  void LineupCount(int v) { m_mylineupcount = v; }
  int MoveBallCount() const { return m_mymoveballcount; }
  void MoveBallCount(int v) { m_mymoveballcount = v; }
  bool ADFREEBUY() const { return m_adfreebuy; }
  void ADFREEBUY(bool v) { m_adfreebuy = v; }
  bool StartPackBUY() const { return m_startpackbuy; }
  void StartPackBUY(bool v) { m_startpackbuy = v; }
  bool TodayAttendanceBonus() const { return m_todayattendancebonus; }
  void TodayAttendanceBonus(bool v) { m_todayattendancebonus = v; }
  DateTime TodayAttendanceBonusTime() const { return m_todayattendancebonustime; }
  void TodayAttendanceBonusTime(DateTime v) { m_todayattendancebonustime = v; }
  // The preference "IsOnPrivacy" (0 when absent); the setter writes it at once.
  int IsOnPrivacy() const;
  void IsOnPrivacy(int v);
  int ReviewCount() const { return m_reviewcount; }
  void ReviewCount(int v) { m_reviewcount = v; }
  bool SeeReview() const { return m_seereview; }
  void SeeReview(bool v) { m_seereview = v; }
  int _100BallBestScore() const { return _100ballbestscore; }
  void _100BallBestScore(int v) { _100ballbestscore = v; }
  int ClassicBestScore() const { return m_classicbestscore; }
  void ClassicBestScore(int v) { m_classicbestscore = v; }
  int EarlyStageCount() const { return m_earlystagecount; }
  void EarlyStageCount(int v) { m_earlystagecount = v; }
  int Missile2Count() const { return m_missile2_count; }
  void Missile2Count(int v) { m_missile2_count = v; }
  int Missile3Count() const { return m_missile3_count; }
  void Missile3Count(int v) { m_missile3_count = v; }
  int Missile4Count() const { return m_missile4_count; }
  void Missile4Count(int v) { m_missile4_count = v; }
  int Missile5Count() const { return m_missile5_count; }
  void Missile5Count(int v) { m_missile5_count = v; }
  int Missile6Count() const { return m_missile6_count; }
  void Missile6Count(int v) { m_missile6_count = v; }
  int MyJewel() const { return m_myjewel; }
  void MyJewel(int v) { m_myjewel = v; }
  int GameMode() const { return _gamemode; }
  void GameMode(int v) { _gamemode = v; }

  int GetMaxState() const { return max_stage; }
  int GetMaxStage_Scroll() const { return max_stage_scroll; }
  int GetRewardStart() const { return reward_star; }
  int GetRewardStart_Mode() const { return reward_star_mode; }
  // The first entry for the stage, or null; valid until mapstars changes.
  StageStar* GetMapStarData(int stagenum);
  // mapstars itself, not a copy (null when there is none yet).
  std::vector<StageStar>* GetMapStarDataAll() { return mapstars ? &*mapstars : nullptr; }

  // --- Progress, rewards and achievements
  void SetMapStarData(const StageStar& data, bool _setachievemt);
  // SetMapStarData(entry, false) for each entry in order, in one pass (the boot copy and the
  // cloud restore hand over thousands).
  void MergeMapStars(const std::vector<StageStar>& entries);
  void UpdateAchievement(bool isdaily, AchievementDailyType _updatetype_daily,
                         AchievementType _updatetype);
  void RewardAchievement(bool isdaily, AchievementDailyType _updatetype_daily,
                         AchievementType _updatetype);
  bool Achievement_Tab1_Value_Change() const;
  bool Achievement_Tab2_Value_Change() const;
  void IncreaseCoin(int coin);
  void IncreasePackage(int coin);
  std::string GetProductName(int _productcode) const;
  void SaveGoogleData();
  // RankingFlag from the device's country code (255 when the table has none); not saved.
  void CheckFlagLanguage();
  // Clears the fifteen daily mission fields (a new day).
  void ResetDailyAchievements();
  // A zero achievement index becomes its base, and a paid stage-clear or collect-star step at
  // one of the old last rows moves on to the next row when the table has one.
  void RepairAchievementIndexes();

  // Writes a new profile (the values of a first run); `now` gives the reminder and bonus
  // times. Leaves lastclearstage and mapstars alone.
  void ApplyNewProfile(DateTime now);

  // True once the record holds the player's profile (loaded, restored or made new). Until
  // then SaveDataUtility::Save refuses to write, so a default record never replaces a stored
  // one.
  bool record_ready() const { return record_ready_; }
  void MarkRecordReady() { record_ready_ = true; }

  // Slot 1 to 13 of the reminders (any other number gives slot 1). Inline: the upkeep reads
  // every slot each frame.
  static constexpr int kReminderSlots = 13;
  bool& NotiPushOn(int slot);
  int& Noti(int slot);
  DateTime& NotiTime(int slot);

  static DateTime kRankingEpoch();

 private:
  // The achievement table rows, when the table is loaded.
  const DBMgr* Db() const;
  void LogEvent(std::string_view event) const;
  void Save();

  bool record_ready_ = false;
};

namespace account_reminders {

inline constexpr std::array<bool Account::*, Account::kReminderSlots> kOn = {
    &Account::m_notipush_on1,  &Account::m_notipush_on2,  &Account::m_notipush_on3,
    &Account::m_notipush_on4,  &Account::m_notipush_on5,  &Account::m_notipush_on6,
    &Account::m_notipush_on7,  &Account::m_notipush_on8,  &Account::m_notipush_on9,
    &Account::m_notipush_on10, &Account::m_notipush_on11, &Account::m_notipush_on12,
    &Account::m_notipush_on13};
inline constexpr std::array<int Account::*, Account::kReminderSlots> kId = {
    &Account::m_noti_1, &Account::m_noti_2,  &Account::m_noti_3,  &Account::m_noti_4,
    &Account::m_noti_5, &Account::m_noti_6,  &Account::m_noti_7,  &Account::m_noti_8,
    &Account::m_noti_9, &Account::m_noti_10, &Account::m_noti_11, &Account::m_noti_12,
    &Account::m_noti_13};
inline constexpr std::array<DateTime Account::*, Account::kReminderSlots> kTime = {
    &Account::m_noti_1_time,  &Account::m_noti_2_time,  &Account::m_noti_3_time,
    &Account::m_noti_4_time,  &Account::m_noti_5_time,  &Account::m_noti_6_time,
    &Account::m_noti_7_time,  &Account::m_noti_8_time,  &Account::m_noti_9_time,
    &Account::m_noti_10_time, &Account::m_noti_11_time, &Account::m_noti_12_time,
    &Account::m_noti_13_time};

// Out-of-range slots fold onto slot 1 rather than reaching past the table.
inline size_t SlotIndex(int slot) {
  return slot >= 1 && slot <= Account::kReminderSlots ? static_cast<size_t>(slot - 1) : 0;
}

}  // namespace account_reminders

inline bool& Account::NotiPushOn(int slot) {
  return this->*account_reminders::kOn[account_reminders::SlotIndex(slot)];
}
inline int& Account::Noti(int slot) {
  return this->*account_reminders::kId[account_reminders::SlotIndex(slot)];
}
inline DateTime& Account::NotiTime(int slot) {
  return this->*account_reminders::kTime[account_reminders::SlotIndex(slot)];
}
