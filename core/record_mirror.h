#pragma once
// Pairs of player-record fields and the record fields they are saved as. `fn(account_field,
// record_field)` is called for every pair of the same type; date-times, which the records keep
// as text, go to `date_fn(account_field, record_text, fallback)`. Fields with their own rules
// (isPlaying, level, mapstars, and the cloud's extra properties) are not listed.
#include "core/account.h"
#include "core/save_data.h"
#include "core/save_data_cloud.h"

// What a date text that does not parse becomes when a record is applied.
enum class DateFallback { Now, DayBeforeNow, RankingEpoch };
// How a date-time is written: the date text or the decimal tick count.
enum class DateForm { DateText, TickText };

// A date-time as the records keep it (the `date_fn` of a snapshot).
inline void WriteRecordDate(const DateTime& from, std::string& to, DateFallback, DateForm form) {
  to = form == DateForm::TickText ? from.ToTickText() : from.ToDateText();
}

// A record's date text read back; text that does not parse takes its fallback.
inline DateTime ReadRecordDate(const std::string& text, DateFallback fallback, DateForm form,
                               DateTime now) {
  auto parsed =
      form == DateForm::TickText ? DateTime::ParseTickText(text) : DateTime::ParseDateText(text);
  if (parsed) return *parsed;
  switch (fallback) {
    case DateFallback::Now:
      return now;
    case DateFallback::DayBeforeNow:
      return now.AddDays(-1);
    case DateFallback::RankingEpoch:
      break;
  }
  return Account::kRankingEpoch();
}

template <class Acc, class Rec, class Fn, class DateFn>
void MirrorSaveData(Acc& a, Rec& r, Fn&& fn, DateFn&& date_fn) {
  fn(a.m_currentstarcount, r.starcounts);
  fn(a.m_allstarcount, r.allstarcounts);
  fn(a.m_myplusballcount, r.ballCounts);
  fn(a.m_mythunderballcount, r.itemCounts);
  fn(a.m_myjewel, r.jewelCounts);
  fn(a.m_mydeletelinecount, r.deletelinecount);
  fn(a.m_mylineupcount, r.lineupcount);
  fn(a.m_mymoveballcount, r.moveballcount);
  fn(a.m_adfreebuy, r.adfreebuy);
  fn(a.m_gamestart, r.gamestart);
  fn(a.m_lastgooglelogin, r.lastgooglelogin);
  fn(a.m_adcount, r.adcount);
  fn(a.m_startpackbuy, r.startpackbuy);
  fn(a.m_reviewcount, r.reviewcount);
  fn(a.m_missile2_count, r.missile2count);
  fn(a.m_missile3_count, r.missile3count);
  fn(a.m_missile4_count, r.missile4count);
  fn(a.m_missile5_count, r.missile5count);
  fn(a.m_missile6_count, r.missile6count);
  fn(a.m_todayattendancebonus, r.todayattendancebonus);
  fn(a.m_firstAttendance, r.firstAttendance);
  fn(a._100ballbestscore, r._100ballbestscore);
  fn(a.m_seereview, r.seereview);
  fn(a.m_classicbestscore, r.classicbestscore);
  fn(a.m_notipush_on1, r.notipush_on1);
  fn(a.m_notipush_on2, r.notipush_on2);
  fn(a.m_noti_1, r.noti_1);
  date_fn(a.m_noti_1_time, r.noti_1_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_2, r.noti_2);
  date_fn(a.m_noti_2_time, r.noti_2_time, DateFallback::Now, DateForm::DateText);
  date_fn(a.m_todayattendancebonustime, r.todayattendancebonustime, DateFallback::DayBeforeNow,
          DateForm::DateText);
  fn(a.m_use_millile, r.use_millile_1);
  fn(a.m_shop_millile_1, r.shop_millile_1);
  fn(a.m_shop_millile_2, r.shop_millile_2);
  fn(a.m_shop_millile_3, r.shop_millile_3);
  fn(a.m_shop_millile_4, r.shop_millile_4);
  fn(a.m_shop_millile_11, r.shop_millile_11);
  fn(a.m_shop_millile_12, r.shop_millile_12);
  fn(a.m_shop_millile_13, r.shop_millile_13);
  fn(a.m_shop_millile_14, r.shop_millile_14);
  fn(a.m_shop_millile_21, r.shop_millile_21);
  fn(a.m_shop_millile_22, r.shop_millile_22);
  fn(a.m_shop_millile_23, r.shop_millile_23);
  fn(a.m_shop_millile_24, r.shop_millile_24);
  fn(a.m_shop_millile_31, r.shop_millile_31);
  fn(a.m_shop_millile_32, r.shop_millile_32);
  fn(a.m_shop_millile_33, r.shop_millile_33);
  fn(a.m_shop_millile_34, r.shop_millile_34);
  fn(a.m_shop_millile_41, r.shop_millile_41);
  fn(a.m_shop_millile_42, r.shop_millile_42);
  fn(a.m_shop_millile_43, r.shop_millile_43);
  fn(a.m_shop_millile_44, r.shop_millile_44);
  fn(a.m_shop_millile_51, r.shop_millile_51);
  fn(a.m_shop_millile_52, r.shop_millile_52);
  fn(a.m_shop_millile_53, r.shop_millile_53);
  fn(a.m_shop_millile_54, r.shop_millile_54);
  fn(a.m_currentstarcount_mode, r.starcounts_mode);
  fn(a.m_adcount_fail, r.adcount_fail);
  fn(a.m_adcount_goout, r.adcount_goout);
  fn(a.m_LastLanguage, r.lastlanguage);
  fn(a.m_Language_device, r.language_device);
  fn(a.m_notipush_on3, r.notipush_on3);
  fn(a.m_notipush_on4, r.notipush_on4);
  fn(a.m_notipush_on5, r.notipush_on5);
  fn(a.m_noti_3, r.noti_3);
  date_fn(a.m_noti_3_time, r.noti_3_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_4, r.noti_4);
  date_fn(a.m_noti_4_time, r.noti_4_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_5, r.noti_5);
  date_fn(a.m_noti_5_time, r.noti_5_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_adcount_new, r.adcount_new);
  fn(a.m_adcount_new_mode, r.adcount_new_mode);
  fn(a.m_adcount_pretry, r.adcount_pretry);
  fn(a.m_RewardBridge_ADCount, r.RewardBridge_ADCount);
  fn(a.m_RewardBridge_RBPoint, r.RewardBridge_RBPoint);
  fn(a.m_RewardBridge_RBPoint_accrue, r.RewardBridge_RBPoint_accrue);
  fn(a.m_RewardBridge_Login, r.RewardBridge_Login);
  fn(a.m_shopeventOn, r.shopeventOn);
  date_fn(a.m_shopeventtime, r.shopeventtime, DateFallback::DayBeforeNow, DateForm::DateText);
  fn(a.m_shopevent_check1, r.shopevent_check1);
  fn(a.m_shopevent_check2, r.shopevent_check2);
  fn(a.m_shopevent_check3, r.shopevent_check3);
  fn(a.m_shopevent_check4, r.shopevent_check4);
  fn(a.m_shopevent_check5, r.shopevent_check5);
  fn(a.m_shopevent_check6, r.shopevent_check6);
  fn(a.m_shopevent_check7, r.shopevent_check7);
  fn(a.m_shopevent_check8, r.shopevent_check8);
  fn(a.m_shopevent_check9, r.shopevent_check9);
  fn(a.m_shopevent_check10, r.shopevent_check10);
  fn(a.m_shopevent_check11, r.shopevent_check11);
  fn(a.m_shopevent_check12, r.shopevent_check12);
  fn(a.m_shopevent_check13, r.shopevent_check13);
  fn(a.m_shopevent_check14, r.shopevent_check14);
  fn(a.m_shopevent_check15, r.shopevent_check15);
  fn(a.m_shopevent_check16, r.shopevent_check16);
  fn(a.m_shopevent_check17, r.shopevent_check17);
  fn(a.m_shopevent_check18, r.shopevent_check18);
  fn(a.m_shopevent_check19, r.shopevent_check19);
  fn(a.m_shopevent_check20, r.shopevent_check20);
  fn(a.m_notipush_on6, r.notipush_on6);
  fn(a.m_notipush_on7, r.notipush_on7);
  fn(a.m_notipush_on8, r.notipush_on8);
  fn(a.m_notipush_on9, r.notipush_on9);
  fn(a.m_notipush_on10, r.notipush_on10);
  fn(a.m_noti_6, r.noti_6);
  date_fn(a.m_noti_6_time, r.noti_6_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_7, r.noti_7);
  date_fn(a.m_noti_7_time, r.noti_7_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_8, r.noti_8);
  date_fn(a.m_noti_8_time, r.noti_8_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_9, r.noti_9);
  date_fn(a.m_noti_9_time, r.noti_9_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_10, r.noti_10);
  date_fn(a.m_noti_10_time, r.noti_10_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_RewardBridge_InOn, r.RewardBridge_InOn);
  fn(a.m_notipush_on11, r.notipush_on11);
  fn(a.m_notipush_on12, r.notipush_on12);
  fn(a.m_notipush_on13, r.notipush_on13);
  fn(a.m_noti_11, r.noti_11);
  date_fn(a.m_noti_11_time, r.noti_11_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_12, r.noti_12);
  date_fn(a.m_noti_12_time, r.noti_12_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_13, r.noti_13);
  date_fn(a.m_noti_13_time, r.noti_13_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_earlystagecount, r.earlystagecount);
  fn(a.m_rewardbridge_check1, r.rewardbridge_check1);
  fn(a.m_rewardbridge_check2, r.rewardbridge_check2);
  fn(a.m_rewardbridge_check3, r.rewardbridge_check3);
  fn(a.m_rewardbridge_check4, r.rewardbridge_check4);
  fn(a.m_rewardbridge_check5, r.rewardbridge_check5);
  fn(a.m_rewardbridge_check6, r.rewardbridge_check6);
  fn(a.m_rewardbridge_check7, r.rewardbridge_check7);
  fn(a.m_rewardbridge_check8, r.rewardbridge_check8);
  fn(a.m_userid, r.userid);
  fn(a.m_gdpr_agree, r.gdpr_agree);
  fn(a.m_stage_clear_10, r.stage_clear_10);
  fn(a.m_stage_clear_20, r.stage_clear_20);
  fn(a.m_stage_clear_30, r.stage_clear_30);
  fn(a.m_stage_clear_40, r.stage_clear_40);
  fn(a.m_stage_clear_50, r.stage_clear_50);
  fn(a.m_stage_clear_60, r.stage_clear_60);
  fn(a.m_stage_clear_70, r.stage_clear_70);
  fn(a.m_stage_clear_80, r.stage_clear_80);
  fn(a.m_stage_clear_90, r.stage_clear_90);
  fn(a.m_stage_clear_100, r.stage_clear_100);
  fn(a.m_state_brickpass_possible, r.state_brickpass_possible);
  fn(a.RankingNickname, r.rankingnickname);
  fn(a.RankingFlag, r.rankflag);
  fn(a.m_lobby_banner_click, r.lobby_banner_click);
  date_fn(a.RankingNicknameTime, r.RankingNicknameTime, DateFallback::RankingEpoch,
          DateForm::TickText);
  fn(a.Achievement_Daily_AllClear_Success, r.Achievement_Daily_AllClear_Success);
  fn(a.Achievement_Daily_AllClear_Count, r.Achievement_Daily_AllClear_Count);
  fn(a.Achievement_Daily_AllClear_Reward, r.Achievement_Daily_AllClear_Reward);
  fn(a.Achievement_Daily_StageStart_Success, r.Achievement_Daily_StageStart_Success);
  fn(a.Achievement_Daily_StageStart_Count, r.Achievement_Daily_StageStart_Count);
  fn(a.Achievement_Daily_StageStart_Reward, r.Achievement_Daily_StageStart_Reward);
  fn(a.Achievement_Daily_ClassicStart_Success, r.Achievement_Daily_ClassicStart_Success);
  fn(a.Achievement_Daily_ClassicStart_Count, r.Achievement_Daily_ClassicStart_Count);
  fn(a.Achievement_Daily_ClassicStart_Reward, r.Achievement_Daily_ClassicStart_Reward);
  fn(a.Achievement_Daily_Ball100Start_Success, r.Achievement_Daily_Ball100Start_Success);
  fn(a.Achievement_Daily_Ball100Start_Count, r.Achievement_Daily_Ball100Start_Count);
  fn(a.Achievement_Daily_Ball100Start_Reward, r.Achievement_Daily_Ball100Start_Reward);
  fn(a.Achievement_Daily_WatchAD_Success, r.Achievement_Daily_WatchAD_Success);
  fn(a.Achievement_Daily_WatchAD_Count, r.Achievement_Daily_WatchAD_Count);
  fn(a.Achievement_Daily_WatchAD_Reward, r.Achievement_Daily_WatchAD_Reward);
  fn(a.Achievement_StageClear_Success, r.Achievement_StageClear_Success);
  fn(a.Achievement_StageClear_Index, r.Achievement_StageClear_Index);
  fn(a.Achievement_StageClear_Count, r.Achievement_StageClear_Count);
  fn(a.Achievement_StageClear_Reward, r.Achievement_StageClear_Reward);
  fn(a.Achievement_StageFail_Success, r.Achievement_StageFail_Success);
  fn(a.Achievement_StageFail_Index, r.Achievement_StageFail_Index);
  fn(a.Achievement_StageFail_Count, r.Achievement_StageFail_Count);
  fn(a.Achievement_StageFail_Reward, r.Achievement_StageFail_Reward);
  fn(a.Achievement_CollectStar_Success, r.Achievement_CollectStar_Success);
  fn(a.Achievement_CollectStar_Index, r.Achievement_CollectStar_Index);
  fn(a.Achievement_CollectStar_Count, r.Achievement_CollectStar_Count);
  fn(a.Achievement_CollectStar_Reward, r.Achievement_CollectStar_Reward);
  fn(a.Achievement_StageContinue_Success, r.Achievement_StageContinue_Success);
  fn(a.Achievement_StageContinue_Index, r.Achievement_StageContinue_Index);
  fn(a.Achievement_StageContinue_Count, r.Achievement_StageContinue_Count);
  fn(a.Achievement_StageContinue_Reward, r.Achievement_StageContinue_Reward);
  fn(a.Achievement_UseItem_Success, r.Achievement_UseItem_Success);
  fn(a.Achievement_UseItem_Index, r.Achievement_UseItem_Index);
  fn(a.Achievement_UseItem_Count, r.Achievement_UseItem_Count);
  fn(a.Achievement_UseItem_Reward, r.Achievement_UseItem_Reward);
  fn(a.RewardAD_Count, r.RewardAD_Count);
  fn(a.useRewardCounter, r.useRewardCounter);
  fn(a.useThunderCounter, r.useThunderCounter);
  fn(a.useBallCounter, r.useBallCounter);
  fn(a.useBallADCounter, r.useBallADCounter);
  fn(a.useReturnCounter, r.useReturnCounter);
  fn(a.purchasingList, r.purchasingList);
  fn(a.m_gdpr_agree_new, r.gdpr_agree_new);
  fn(a.m_playtime, r.playtime);
  fn(a.m_showBrickPass, r.m_showBrickPass);
}

// `restoring`: the cloud restore leaves the shop-event fields and earlystagecount alone.
template <class Acc, class Rec, class Fn, class DateFn>
void MirrorCloud(Acc& a, Rec& r, bool restoring, Fn&& fn, DateFn&& date_fn) {
  fn(a.m_currentstarcount, r.starcounts);
  fn(a.m_allstarcount, r.allstarcounts);
  fn(a.m_myplusballcount, r.ballCounts);
  fn(a.m_mythunderballcount, r.itemCounts);
  fn(a.m_myjewel, r.jewelCounts);
  fn(a.m_mydeletelinecount, r.deletelinecount);
  fn(a.m_mylineupcount, r.lineupcount);
  fn(a.m_mymoveballcount, r.moveballcount);
  fn(a.m_adfreebuy, r.adfreebuy);
  fn(a.m_gamestart, r.gamestart);
  fn(a.m_lastgooglelogin, r.lastgooglelogin);
  fn(a.m_adcount, r.adcount);
  fn(a.m_adcount_fail, r.adcount_fail);
  fn(a.m_adcount_goout, r.adcount_goout);
  fn(a.m_startpackbuy, r.startpackbuy);
  fn(a.m_reviewcount, r.reviewcount);
  fn(a.m_missile2_count, r.missile2count);
  fn(a.m_missile3_count, r.missile3count);
  fn(a.m_missile4_count, r.missile4count);
  fn(a.m_missile5_count, r.missile5count);
  fn(a.m_missile6_count, r.missile6count);
  fn(a.m_todayattendancebonus, r.todayattendancebonus);
  fn(a.m_firstAttendance, r.firstAttendance);
  fn(a._100ballbestscore, r._100ballbestscore);
  fn(a.m_seereview, r.seereview);
  fn(a.m_classicbestscore, r.classicbestscore);
  fn(a.m_notipush_on1, r.notipush_on1);
  fn(a.m_notipush_on2, r.notipush_on2);
  fn(a.m_noti_1, r.noti_1);
  date_fn(a.m_noti_1_time, r.noti_1_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_2, r.noti_2);
  date_fn(a.m_noti_2_time, r.noti_2_time, DateFallback::Now, DateForm::DateText);
  date_fn(a.m_todayattendancebonustime, r.todayattendancebonustime, DateFallback::DayBeforeNow,
          DateForm::DateText);
  fn(a.m_use_millile, r.use_millile_1);
  fn(a.m_shop_millile_1, r.shop_millile_1);
  fn(a.m_shop_millile_2, r.shop_millile_2);
  fn(a.m_shop_millile_3, r.shop_millile_3);
  fn(a.m_shop_millile_4, r.shop_millile_4);
  fn(a.m_shop_millile_11, r.shop_millile_11);
  fn(a.m_shop_millile_12, r.shop_millile_12);
  fn(a.m_shop_millile_13, r.shop_millile_13);
  fn(a.m_shop_millile_14, r.shop_millile_14);
  fn(a.m_shop_millile_21, r.shop_millile_21);
  fn(a.m_shop_millile_22, r.shop_millile_22);
  fn(a.m_shop_millile_23, r.shop_millile_23);
  fn(a.m_shop_millile_24, r.shop_millile_24);
  fn(a.m_shop_millile_31, r.shop_millile_31);
  fn(a.m_shop_millile_32, r.shop_millile_32);
  fn(a.m_shop_millile_33, r.shop_millile_33);
  fn(a.m_shop_millile_34, r.shop_millile_34);
  fn(a.m_shop_millile_41, r.shop_millile_41);
  fn(a.m_shop_millile_42, r.shop_millile_42);
  fn(a.m_shop_millile_43, r.shop_millile_43);
  fn(a.m_shop_millile_44, r.shop_millile_44);
  fn(a.m_shop_millile_51, r.shop_millile_51);
  fn(a.m_shop_millile_52, r.shop_millile_52);
  fn(a.m_shop_millile_53, r.shop_millile_53);
  fn(a.m_shop_millile_54, r.shop_millile_54);
  fn(a.m_currentstarcount_mode, r.starcounts_mode);
  fn(a.m_LastLanguage, r.lastlanguage);
  fn(a.m_Language_device, r.language_device);
  fn(a.m_notipush_on3, r.notipush_on3);
  fn(a.m_notipush_on4, r.notipush_on4);
  fn(a.m_notipush_on5, r.notipush_on5);
  fn(a.m_noti_3, r.noti_3);
  date_fn(a.m_noti_3_time, r.noti_3_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_4, r.noti_4);
  date_fn(a.m_noti_4_time, r.noti_4_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_5, r.noti_5);
  date_fn(a.m_noti_5_time, r.noti_5_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_adcount_new, r.adcount_new);
  fn(a.m_adcount_new_mode, r.adcount_new_mode);
  fn(a.m_adcount_pretry, r.adcount_pretry);
  if (!restoring) fn(a.m_shopeventOn, r.shopeventOn);
  if (!restoring)
    date_fn(a.m_shopeventtime, r.shopeventtime, DateFallback::DayBeforeNow, DateForm::DateText);
  if (!restoring) fn(a.m_shopevent_check1, r.shopevent_check1);
  if (!restoring) fn(a.m_shopevent_check2, r.shopevent_check2);
  if (!restoring) fn(a.m_shopevent_check3, r.shopevent_check3);
  if (!restoring) fn(a.m_shopevent_check4, r.shopevent_check4);
  if (!restoring) fn(a.m_shopevent_check5, r.shopevent_check5);
  if (!restoring) fn(a.m_shopevent_check6, r.shopevent_check6);
  if (!restoring) fn(a.m_shopevent_check7, r.shopevent_check7);
  if (!restoring) fn(a.m_shopevent_check8, r.shopevent_check8);
  if (!restoring) fn(a.m_shopevent_check9, r.shopevent_check9);
  if (!restoring) fn(a.m_shopevent_check10, r.shopevent_check10);
  if (!restoring) fn(a.m_shopevent_check11, r.shopevent_check11);
  if (!restoring) fn(a.m_shopevent_check12, r.shopevent_check12);
  if (!restoring) fn(a.m_shopevent_check13, r.shopevent_check13);
  if (!restoring) fn(a.m_shopevent_check14, r.shopevent_check14);
  if (!restoring) fn(a.m_shopevent_check15, r.shopevent_check15);
  if (!restoring) fn(a.m_shopevent_check16, r.shopevent_check16);
  if (!restoring) fn(a.m_shopevent_check17, r.shopevent_check17);
  if (!restoring) fn(a.m_shopevent_check18, r.shopevent_check18);
  if (!restoring) fn(a.m_shopevent_check19, r.shopevent_check19);
  if (!restoring) fn(a.m_shopevent_check20, r.shopevent_check20);
  fn(a.m_notipush_on6, r.notipush_on6);
  fn(a.m_notipush_on7, r.notipush_on7);
  fn(a.m_notipush_on8, r.notipush_on8);
  fn(a.m_notipush_on9, r.notipush_on9);
  fn(a.m_notipush_on10, r.notipush_on10);
  fn(a.m_noti_6, r.noti_6);
  date_fn(a.m_noti_6_time, r.noti_6_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_7, r.noti_7);
  date_fn(a.m_noti_7_time, r.noti_7_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_8, r.noti_8);
  date_fn(a.m_noti_8_time, r.noti_8_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_9, r.noti_9);
  date_fn(a.m_noti_9_time, r.noti_9_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_10, r.noti_10);
  date_fn(a.m_noti_10_time, r.noti_10_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_notipush_on11, r.notipush_on11);
  fn(a.m_notipush_on12, r.notipush_on12);
  fn(a.m_notipush_on13, r.notipush_on13);
  fn(a.m_noti_11, r.noti_11);
  date_fn(a.m_noti_11_time, r.noti_11_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_12, r.noti_12);
  date_fn(a.m_noti_12_time, r.noti_12_time, DateFallback::Now, DateForm::DateText);
  fn(a.m_noti_13, r.noti_13);
  date_fn(a.m_noti_13_time, r.noti_13_time, DateFallback::Now, DateForm::DateText);
  if (!restoring) fn(a.m_earlystagecount, r.earlystagecount);
  fn(a.RankingNickname, r.rankingnickname);
  fn(a.RankingFlag, r.rankflag);
  date_fn(a.RankingNicknameTime, r.RankingNicknameTime, DateFallback::RankingEpoch,
          DateForm::TickText);
  fn(a.Achievement_Daily_AllClear_Success, r.Achievement_Daily_AllClear_Success);
  fn(a.Achievement_Daily_AllClear_Count, r.Achievement_Daily_AllClear_Count);
  fn(a.Achievement_Daily_AllClear_Reward, r.Achievement_Daily_AllClear_Reward);
  fn(a.Achievement_Daily_StageStart_Success, r.Achievement_Daily_StageStart_Success);
  fn(a.Achievement_Daily_StageStart_Count, r.Achievement_Daily_StageStart_Count);
  fn(a.Achievement_Daily_StageStart_Reward, r.Achievement_Daily_StageStart_Reward);
  fn(a.Achievement_Daily_ClassicStart_Success, r.Achievement_Daily_ClassicStart_Success);
  fn(a.Achievement_Daily_ClassicStart_Count, r.Achievement_Daily_ClassicStart_Count);
  fn(a.Achievement_Daily_ClassicStart_Reward, r.Achievement_Daily_ClassicStart_Reward);
  fn(a.Achievement_Daily_Ball100Start_Success, r.Achievement_Daily_Ball100Start_Success);
  fn(a.Achievement_Daily_Ball100Start_Count, r.Achievement_Daily_Ball100Start_Count);
  fn(a.Achievement_Daily_Ball100Start_Reward, r.Achievement_Daily_Ball100Start_Reward);
  fn(a.Achievement_Daily_WatchAD_Success, r.Achievement_Daily_WatchAD_Success);
  fn(a.Achievement_Daily_WatchAD_Count, r.Achievement_Daily_WatchAD_Count);
  fn(a.Achievement_Daily_WatchAD_Reward, r.Achievement_Daily_WatchAD_Reward);
  fn(a.Achievement_StageClear_Success, r.Achievement_StageClear_Success);
  fn(a.Achievement_StageClear_Index, r.Achievement_StageClear_Index);
  fn(a.Achievement_StageClear_Count, r.Achievement_StageClear_Count);
  fn(a.Achievement_StageClear_Reward, r.Achievement_StageClear_Reward);
  fn(a.Achievement_StageFail_Success, r.Achievement_StageFail_Success);
  fn(a.Achievement_StageFail_Index, r.Achievement_StageFail_Index);
  fn(a.Achievement_StageFail_Count, r.Achievement_StageFail_Count);
  fn(a.Achievement_StageFail_Reward, r.Achievement_StageFail_Reward);
  fn(a.Achievement_CollectStar_Success, r.Achievement_CollectStar_Success);
  fn(a.Achievement_CollectStar_Index, r.Achievement_CollectStar_Index);
  fn(a.Achievement_CollectStar_Count, r.Achievement_CollectStar_Count);
  fn(a.Achievement_CollectStar_Reward, r.Achievement_CollectStar_Reward);
  fn(a.Achievement_StageContinue_Success, r.Achievement_StageContinue_Success);
  fn(a.Achievement_StageContinue_Index, r.Achievement_StageContinue_Index);
  fn(a.Achievement_StageContinue_Count, r.Achievement_StageContinue_Count);
  fn(a.Achievement_StageContinue_Reward, r.Achievement_StageContinue_Reward);
  fn(a.Achievement_UseItem_Success, r.Achievement_UseItem_Success);
  fn(a.Achievement_UseItem_Index, r.Achievement_UseItem_Index);
  fn(a.Achievement_UseItem_Count, r.Achievement_UseItem_Count);
  fn(a.Achievement_UseItem_Reward, r.Achievement_UseItem_Reward);
  fn(a.useRewardCounter, r.useRewardCounter);
  fn(a.useThunderCounter, r.useThunderCounter);
  fn(a.useBallCounter, r.useBallCounter);
  fn(a.useReturnCounter, r.useReturnCounter);
  fn(a.purchasingList, r.purchasingList);
  fn(a.useBallADCounter, r.useBallADCounter);
  fn(a.m_showBrickPass, r.m_showBrickPass);
}
