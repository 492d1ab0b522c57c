/*
 * Describes the player record as one macro table, which a caller expands with three macros of its
 * own, one for each row shape. The kind column leads through RecordTypes to a field's C++ types,
 * and FitsDateRule tells whether a row's kind and date rule belong together. The ZV_IN_BINARY
 * macros keep or drop text by group, and kCloudFieldCount expands the same table to count the
 * cloud rows. The columns are bare tokens, so their spelling has to match the enumerators and
 * macro suffixes here.
 */
#pragma once
// The saved fields of the player record, each once: its Account member, its place in the binary
// record (group and order), its place and key in the cloud record, its kind and, for dates, the
// rule for a text that does not parse. The record structs, the binary visitor, the cloud
// visitor and the copies between Account and both records are all made from this table.
//
//   ZV_BOTH(kind, Account member, record field, group, cloud position, date rule, cloud restore)
//   ZV_BINARY(kind, Account member, record field, group, date rule)   binary record only
//   ZV_OWN(kind, record field, group, cloud position)   rules of their own, written out where
//                                                        the records are built and applied
//
// Rows are in binary order; the group is M (the mandatory part) or A to K (appended over time,
// a shorter record lacks a tail of them), None for a field only the cloud record has. The cloud
// record writes its properties by cloud position, 1 to kCloudFieldCount, and names them by the
// record field. The record field is also the member of SaveData and SaveData_Cloud.
// Kinds: Bool, Int, Float (decimal text in the cloud), Text, DateText (the date text), TickText
// (the decimal tick count), Stars (the stars list), Ints (an int list). Date rules: None, Now,
// DayBeforeNow, RankingEpoch. Cloud restore: Restored, or NotRestored when a restore from the
// cloud leaves the Account field as it is.
#include <optional>
#include <string>
#include <vector>

#include "core/stage_star.h"

// The names are the tokens of the table's kind column. A new kind also needs a RecordTypes
// specialization: the primary template is declared without a body, so using the types of a kind
// that lacks one fails to compile. FitsDateRule treats a new kind as a non-date until it is told
// otherwise.
enum class RecordKind { Bool, Int, Float, Text, DateText, TickText, Stars, Ints };
// What a stored date text that does not parse becomes when a record is applied.
enum class DateRule { None, Now, DayBeforeNow, RankingEpoch };
// The NotRestored rows are the shop event fields, cloud positions 77 to 98, and earlystagecount at
// 123. They still have a cloud position and count toward kCloudFieldCount; the mark concerns the
// way back into Account. ZV_BINARY rows have no such column, as the cloud record does not hold
// them.
enum class CloudRestore { Restored, NotRestored };
// Groups A to K are 0 to 10, as VisitSaveDataGroup numbers them.
enum class RecordGroup : int { A, B, C, D, E, F, G, H, I, J, K, M = -1, None = -2 };

// The C++ type of a field of each kind in the binary record, the cloud record and Account.
template <RecordKind K>
struct RecordTypes;
// The same type in both records and in Account, so a value passes between them without conversion.
// The alias Account in these specializations is the type of one field there, not the Account class
// itself.
template <>
struct RecordTypes<RecordKind::Bool> {
  using Binary = bool;
  using Cloud = bool;
  using Account = bool;
};
// Plain int on each side, so counters and scores are copied as they are. A wider type in Account
// alone would make the copy into a record a narrowing one.
template <>
struct RecordTypes<RecordKind::Int> {
  using Binary = int;
  using Cloud = int;
  using Account = int;
};
// The cloud side is a string, so copying to and from the cloud record needs a conversion that the
// binary record does not. The one row of this kind is playtime. FitsDateRule allows it no date
// rule, so the table says nothing about a number text that does not parse.
template <>
struct RecordTypes<RecordKind::Float> {
  using Binary = float;
  using Cloud = std::string;
  using Account = float;
};
// Text that is carried over unchanged. The kind also covers nextRoulettetime and Attendancetime:
// whatever their names suggest, IsDateKind is false for them, and as ZV_OWN rows they have no date
// rule column.
template <>
struct RecordTypes<RecordKind::Text> {
  using Binary = std::string;
  using Cloud = std::string;
  using Account = std::string;
};
// A declaration is enough here, because the specializations below only name the type in an alias.
// Code that declares a field of type Account for a date kind, or converts one, needs the full
// definition of DateTime.
class DateTime;
// Both records keep the date as a string and Account holds a DateTime. Reading a record therefore
// does not depend on the text being a valid date; the parse, and with it the row's DateRule, comes
// when the record is applied.
template <>
struct RecordTypes<RecordKind::DateText> {
  using Binary = std::string;
  using Cloud = std::string;
  using Account = DateTime;
};
// The three types are the same as for DateText, so overloads or templates that look at the types
// cannot tell the two apart. Code that formats or parses has to branch on the kind, or a tick
// count would be read as a date text. RankingNicknameTime is the one row of this kind.
template <>
struct RecordTypes<RecordKind::TickText> {
  using Binary = std::string;
  using Cloud = std::string;
  using Account = DateTime;
};
// The optional keeps two states apart: no list at all and a list with no entries. A copy has to
// preserve that difference, so testing for an empty vector alone is not enough. The one row is
// mapstars, a ZV_OWN row, so its copying is not generated from an Account member column.
template <>
struct RecordTypes<RecordKind::Stars> {
  using Binary = std::optional<std::vector<StageStar>>;
  using Cloud = std::optional<std::vector<StageStar>>;
  using Account = std::optional<std::vector<StageStar>>;
};
// Unlike Stars there is no optional, so a missing list and an empty one look the same once they
// are in this type. The one row is purchasingList in group I.
template <>
struct RecordTypes<RecordKind::Ints> {
  using Binary = std::vector<int>;
  using Cloud = std::vector<int>;
  using Account = std::vector<int>;
};

// True for the kinds whose Account type is DateTime while both records hold a string. Float does
// not count, although its cloud side is a string too: it becomes a number, not a date. A new date
// kind has to be added here and in FitsDateRule, since neither is derived from RecordTypes.
constexpr bool IsDateKind(RecordKind k) {
  return k == RecordKind::DateText || k == RecordKind::TickText;
}
// A date has a rule for text that does not parse, and nothing else has one; a tick text falls
// back to the ranking epoch.
constexpr bool FitsDateRule(RecordKind k, DateRule r) {
  // Now and DayBeforeNow are refused for ticks, so the RankingNicknameTime row passes with
  // RankingEpoch and would fail with Now.
  if (k == RecordKind::TickText) return r == DateRule::RankingEpoch;
  // None is refused, so a date row has to choose its fallback. The noti_ times use Now, while
  // todayattendancebonustime and shopeventtime use DayBeforeNow. For example (DateText, Now) is
  // true, and (DateText, RankingEpoch) is false.
  if (k == RecordKind::DateText) return r == DateRule::Now || r == DateRule::DayBeforeNow;
  // Reached by the kinds that are not dates: (Int, None) fits, (Int, Now) does not.
  return r == DateRule::None;
}

// clang-format off
#define ZV_PLAYER_RECORD_FIELDS(ZV_BOTH, ZV_BINARY, ZV_OWN) \
  ZV_OWN(Bool, isPlaying, M, 1) \
  ZV_OWN(Int, level, M, 2) \
  ZV_BOTH(Int, m_currentstarcount, starcounts, M, 3, None, Restored) \
  ZV_BOTH(Int, m_allstarcount, allstarcounts, M, 4, None, Restored) \
  ZV_BOTH(Int, m_myplusballcount, ballCounts, M, 5, None, Restored) \
  ZV_BOTH(Int, m_mythunderballcount, itemCounts, M, 6, None, Restored) \
  ZV_BOTH(Int, m_myjewel, jewelCounts, M, 7, None, Restored) \
  ZV_OWN(Stars, mapstars, M, 8) \
  ZV_BOTH(Int, m_mydeletelinecount, deletelinecount, M, 9, None, Restored) \
  ZV_BOTH(Int, m_mylineupcount, lineupcount, M, 10, None, Restored) \
  ZV_BOTH(Int, m_mymoveballcount, moveballcount, M, 11, None, Restored) \
  ZV_BOTH(Bool, m_adfreebuy, adfreebuy, M, 12, None, Restored) \
  ZV_BOTH(Bool, m_gamestart, gamestart, M, 13, None, Restored) \
  ZV_BOTH(Bool, m_lastgooglelogin, lastgooglelogin, M, 14, None, Restored) \
  ZV_BOTH(Int, m_adcount, adcount, M, 15, None, Restored) \
  ZV_BOTH(Bool, m_startpackbuy, startpackbuy, M, 18, None, Restored) \
  ZV_BOTH(Int, m_reviewcount, reviewcount, M, 19, None, Restored) \
  ZV_BOTH(Int, m_missile2_count, missile2count, M, 20, None, Restored) \
  ZV_BOTH(Int, m_missile3_count, missile3count, M, 21, None, Restored) \
  ZV_BOTH(Int, m_missile4_count, missile4count, M, 22, None, Restored) \
  ZV_BOTH(Int, m_missile5_count, missile5count, M, 23, None, Restored) \
  ZV_BOTH(Int, m_missile6_count, missile6count, M, 24, None, Restored) \
  ZV_BOTH(Bool, m_todayattendancebonus, todayattendancebonus, M, 25, None, Restored) \
  ZV_BOTH(Bool, m_firstAttendance, firstAttendance, M, 26, None, Restored) \
  ZV_BOTH(Int, _100ballbestscore, _100ballbestscore, M, 27, None, Restored) \
  ZV_BOTH(Bool, m_seereview, seereview, M, 28, None, Restored) \
  ZV_BOTH(Int, m_classicbestscore, classicbestscore, M, 29, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on1, notipush_on1, M, 30, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on2, notipush_on2, M, 31, None, Restored) \
  ZV_BOTH(Int, m_noti_1, noti_1, M, 32, None, Restored) \
  ZV_BOTH(DateText, m_noti_1_time, noti_1_time, M, 33, Now, Restored) \
  ZV_BOTH(Int, m_noti_2, noti_2, M, 34, None, Restored) \
  ZV_BOTH(DateText, m_noti_2_time, noti_2_time, M, 35, Now, Restored) \
  ZV_BOTH(DateText, m_todayattendancebonustime, todayattendancebonustime, M, 36, DayBeforeNow, Restored) \
  ZV_BOTH(Int, m_use_millile, use_millile_1, M, 37, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_1, shop_millile_1, M, 38, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_2, shop_millile_2, M, 39, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_3, shop_millile_3, M, 40, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_4, shop_millile_4, M, 41, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_11, shop_millile_11, M, 42, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_12, shop_millile_12, M, 43, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_13, shop_millile_13, M, 44, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_14, shop_millile_14, M, 45, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_21, shop_millile_21, M, 46, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_22, shop_millile_22, M, 47, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_23, shop_millile_23, M, 48, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_24, shop_millile_24, M, 49, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_31, shop_millile_31, M, 50, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_32, shop_millile_32, M, 51, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_33, shop_millile_33, M, 52, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_34, shop_millile_34, M, 53, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_41, shop_millile_41, M, 54, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_42, shop_millile_42, M, 55, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_43, shop_millile_43, M, 56, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_44, shop_millile_44, M, 57, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_51, shop_millile_51, M, 58, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_52, shop_millile_52, M, 59, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_53, shop_millile_53, M, 60, None, Restored) \
  ZV_BOTH(Bool, m_shop_millile_54, shop_millile_54, M, 61, None, Restored) \
  ZV_BOTH(Int, m_currentstarcount_mode, starcounts_mode, M, 62, None, Restored) \
  ZV_BOTH(Int, m_adcount_fail, adcount_fail, M, 16, None, Restored) \
  ZV_BOTH(Int, m_adcount_goout, adcount_goout, M, 17, None, Restored) \
  ZV_BOTH(Text, m_LastLanguage, lastlanguage, M, 63, None, Restored) \
  ZV_BOTH(Text, m_Language_device, language_device, M, 64, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on3, notipush_on3, M, 65, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on4, notipush_on4, M, 66, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on5, notipush_on5, M, 67, None, Restored) \
  ZV_BOTH(Int, m_noti_3, noti_3, M, 68, None, Restored) \
  ZV_BOTH(DateText, m_noti_3_time, noti_3_time, M, 69, Now, Restored) \
  ZV_BOTH(Int, m_noti_4, noti_4, M, 70, None, Restored) \
  ZV_BOTH(DateText, m_noti_4_time, noti_4_time, M, 71, Now, Restored) \
  ZV_BOTH(Int, m_noti_5, noti_5, M, 72, None, Restored) \
  ZV_BOTH(DateText, m_noti_5_time, noti_5_time, M, 73, Now, Restored) \
  ZV_BOTH(Int, m_adcount_new, adcount_new, M, 74, None, Restored) \
  ZV_BOTH(Int, m_adcount_new_mode, adcount_new_mode, M, 75, None, Restored) \
  ZV_BOTH(Int, m_adcount_pretry, adcount_pretry, M, 76, None, Restored) \
  ZV_BINARY(Int, m_RewardBridge_ADCount, RewardBridge_ADCount, M, None) \
  ZV_BINARY(Int, m_RewardBridge_RBPoint, RewardBridge_RBPoint, M, None) \
  ZV_BINARY(Int, m_RewardBridge_RBPoint_accrue, RewardBridge_RBPoint_accrue, M, None) \
  ZV_BINARY(Bool, m_RewardBridge_Login, RewardBridge_Login, M, None) \
  ZV_BOTH(Bool, m_shopeventOn, shopeventOn, M, 77, None, NotRestored) \
  ZV_BOTH(DateText, m_shopeventtime, shopeventtime, M, 78, DayBeforeNow, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check1, shopevent_check1, M, 79, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check2, shopevent_check2, M, 80, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check3, shopevent_check3, M, 81, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check4, shopevent_check4, M, 82, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check5, shopevent_check5, M, 83, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check6, shopevent_check6, M, 84, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check7, shopevent_check7, M, 85, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check8, shopevent_check8, M, 86, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check9, shopevent_check9, M, 87, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check10, shopevent_check10, M, 88, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check11, shopevent_check11, M, 89, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check12, shopevent_check12, M, 90, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check13, shopevent_check13, M, 91, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check14, shopevent_check14, M, 92, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check15, shopevent_check15, M, 93, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check16, shopevent_check16, M, 94, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check17, shopevent_check17, M, 95, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check18, shopevent_check18, M, 96, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check19, shopevent_check19, M, 97, None, NotRestored) \
  ZV_BOTH(Bool, m_shopevent_check20, shopevent_check20, M, 98, None, NotRestored) \
  ZV_BOTH(Bool, m_notipush_on6, notipush_on6, M, 99, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on7, notipush_on7, M, 100, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on8, notipush_on8, M, 101, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on9, notipush_on9, M, 102, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on10, notipush_on10, M, 103, None, Restored) \
  ZV_BOTH(Int, m_noti_6, noti_6, M, 104, None, Restored) \
  ZV_BOTH(DateText, m_noti_6_time, noti_6_time, M, 105, Now, Restored) \
  ZV_BOTH(Int, m_noti_7, noti_7, M, 106, None, Restored) \
  ZV_BOTH(DateText, m_noti_7_time, noti_7_time, M, 107, Now, Restored) \
  ZV_BOTH(Int, m_noti_8, noti_8, M, 108, None, Restored) \
  ZV_BOTH(DateText, m_noti_8_time, noti_8_time, M, 109, Now, Restored) \
  ZV_BOTH(Int, m_noti_9, noti_9, M, 110, None, Restored) \
  ZV_BOTH(DateText, m_noti_9_time, noti_9_time, M, 111, Now, Restored) \
  ZV_BOTH(Int, m_noti_10, noti_10, M, 112, None, Restored) \
  ZV_BOTH(DateText, m_noti_10_time, noti_10_time, M, 113, Now, Restored) \
  ZV_BINARY(Bool, m_RewardBridge_InOn, RewardBridge_InOn, M, None) \
  ZV_BOTH(Bool, m_notipush_on11, notipush_on11, M, 114, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on12, notipush_on12, M, 115, None, Restored) \
  ZV_BOTH(Bool, m_notipush_on13, notipush_on13, M, 116, None, Restored) \
  ZV_BOTH(Int, m_noti_11, noti_11, M, 117, None, Restored) \
  ZV_BOTH(DateText, m_noti_11_time, noti_11_time, M, 118, Now, Restored) \
  ZV_BOTH(Int, m_noti_12, noti_12, M, 119, None, Restored) \
  ZV_BOTH(DateText, m_noti_12_time, noti_12_time, M, 120, Now, Restored) \
  ZV_BOTH(Int, m_noti_13, noti_13, M, 121, None, Restored) \
  ZV_BOTH(DateText, m_noti_13_time, noti_13_time, M, 122, Now, Restored) \
  ZV_BOTH(Int, m_earlystagecount, earlystagecount, M, 123, None, NotRestored) \
  ZV_BINARY(Bool, m_rewardbridge_check1, rewardbridge_check1, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check2, rewardbridge_check2, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check3, rewardbridge_check3, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check4, rewardbridge_check4, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check5, rewardbridge_check5, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check6, rewardbridge_check6, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check7, rewardbridge_check7, M, None) \
  ZV_BINARY(Bool, m_rewardbridge_check8, rewardbridge_check8, M, None) \
  ZV_BINARY(Text, m_userid, userid, A, None) \
  ZV_BINARY(Bool, m_gdpr_agree, gdpr_agree, B, None) \
  ZV_BINARY(Bool, m_stage_clear_10, stage_clear_10, C, None) \
  ZV_BINARY(Bool, m_stage_clear_20, stage_clear_20, C, None) \
  ZV_BINARY(Bool, m_stage_clear_30, stage_clear_30, C, None) \
  ZV_BINARY(Bool, m_stage_clear_40, stage_clear_40, C, None) \
  ZV_BINARY(Bool, m_stage_clear_50, stage_clear_50, C, None) \
  ZV_BINARY(Bool, m_stage_clear_60, stage_clear_60, C, None) \
  ZV_BINARY(Bool, m_stage_clear_70, stage_clear_70, C, None) \
  ZV_BINARY(Bool, m_stage_clear_80, stage_clear_80, C, None) \
  ZV_BINARY(Bool, m_stage_clear_90, stage_clear_90, C, None) \
  ZV_BINARY(Bool, m_stage_clear_100, stage_clear_100, C, None) \
  ZV_BINARY(Bool, m_state_brickpass_possible, state_brickpass_possible, D, None) \
  ZV_BOTH(Text, RankingNickname, rankingnickname, D, 124, None, Restored) \
  ZV_BOTH(Int, RankingFlag, rankflag, D, 125, None, Restored) \
  ZV_BINARY(Int, m_lobby_banner_click, lobby_banner_click, E, None) \
  ZV_BOTH(TickText, RankingNicknameTime, RankingNicknameTime, F, 126, RankingEpoch, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_AllClear_Success, Achievement_Daily_AllClear_Success, G, 127, None, Restored) \
  ZV_BOTH(Int, Achievement_Daily_AllClear_Count, Achievement_Daily_AllClear_Count, G, 128, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_AllClear_Reward, Achievement_Daily_AllClear_Reward, G, 129, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_StageStart_Success, Achievement_Daily_StageStart_Success, G, 130, None, Restored) \
  ZV_BOTH(Int, Achievement_Daily_StageStart_Count, Achievement_Daily_StageStart_Count, G, 131, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_StageStart_Reward, Achievement_Daily_StageStart_Reward, G, 132, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_ClassicStart_Success, Achievement_Daily_ClassicStart_Success, G, 133, None, Restored) \
  ZV_BOTH(Int, Achievement_Daily_ClassicStart_Count, Achievement_Daily_ClassicStart_Count, G, 134, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_ClassicStart_Reward, Achievement_Daily_ClassicStart_Reward, G, 135, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_Ball100Start_Success, Achievement_Daily_Ball100Start_Success, G, 136, None, Restored) \
  ZV_BOTH(Int, Achievement_Daily_Ball100Start_Count, Achievement_Daily_Ball100Start_Count, G, 137, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_Ball100Start_Reward, Achievement_Daily_Ball100Start_Reward, G, 138, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_WatchAD_Success, Achievement_Daily_WatchAD_Success, G, 139, None, Restored) \
  ZV_BOTH(Int, Achievement_Daily_WatchAD_Count, Achievement_Daily_WatchAD_Count, G, 140, None, Restored) \
  ZV_BOTH(Bool, Achievement_Daily_WatchAD_Reward, Achievement_Daily_WatchAD_Reward, G, 141, None, Restored) \
  ZV_BOTH(Bool, Achievement_StageClear_Success, Achievement_StageClear_Success, G, 142, None, Restored) \
  ZV_BOTH(Int, Achievement_StageClear_Index, Achievement_StageClear_Index, G, 143, None, Restored) \
  ZV_BOTH(Int, Achievement_StageClear_Count, Achievement_StageClear_Count, G, 144, None, Restored) \
  ZV_BOTH(Bool, Achievement_StageClear_Reward, Achievement_StageClear_Reward, G, 145, None, Restored) \
  ZV_BOTH(Bool, Achievement_StageFail_Success, Achievement_StageFail_Success, G, 146, None, Restored) \
  ZV_BOTH(Int, Achievement_StageFail_Index, Achievement_StageFail_Index, G, 147, None, Restored) \
  ZV_BOTH(Int, Achievement_StageFail_Count, Achievement_StageFail_Count, G, 148, None, Restored) \
  ZV_BOTH(Bool, Achievement_StageFail_Reward, Achievement_StageFail_Reward, G, 149, None, Restored) \
  ZV_BOTH(Bool, Achievement_CollectStar_Success, Achievement_CollectStar_Success, G, 150, None, Restored) \
  ZV_BOTH(Int, Achievement_CollectStar_Index, Achievement_CollectStar_Index, G, 151, None, Restored) \
  ZV_BOTH(Int, Achievement_CollectStar_Count, Achievement_CollectStar_Count, G, 152, None, Restored) \
  ZV_BOTH(Bool, Achievement_CollectStar_Reward, Achievement_CollectStar_Reward, G, 153, None, Restored) \
  ZV_BOTH(Bool, Achievement_StageContinue_Success, Achievement_StageContinue_Success, G, 154, None, Restored) \
  ZV_BOTH(Int, Achievement_StageContinue_Index, Achievement_StageContinue_Index, G, 155, None, Restored) \
  ZV_BOTH(Int, Achievement_StageContinue_Count, Achievement_StageContinue_Count, G, 156, None, Restored) \
  ZV_BOTH(Bool, Achievement_StageContinue_Reward, Achievement_StageContinue_Reward, G, 157, None, Restored) \
  ZV_BOTH(Bool, Achievement_UseItem_Success, Achievement_UseItem_Success, G, 158, None, Restored) \
  ZV_BOTH(Int, Achievement_UseItem_Index, Achievement_UseItem_Index, G, 159, None, Restored) \
  ZV_BOTH(Int, Achievement_UseItem_Count, Achievement_UseItem_Count, G, 160, None, Restored) \
  ZV_BOTH(Bool, Achievement_UseItem_Reward, Achievement_UseItem_Reward, G, 161, None, Restored) \
  ZV_BINARY(Int, RewardAD_Count, RewardAD_Count, H, None) \
  ZV_BOTH(Int, useRewardCounter, useRewardCounter, I, 162, None, Restored) \
  ZV_BOTH(Int, useThunderCounter, useThunderCounter, I, 163, None, Restored) \
  ZV_BOTH(Int, useBallCounter, useBallCounter, I, 164, None, Restored) \
  ZV_BOTH(Int, useBallADCounter, useBallADCounter, I, 167, None, Restored) \
  ZV_BOTH(Int, useReturnCounter, useReturnCounter, I, 165, None, Restored) \
  ZV_BOTH(Ints, purchasingList, purchasingList, I, 166, None, Restored) \
  ZV_BINARY(Bool, m_gdpr_agree_new, gdpr_agree_new, J, None) \
  ZV_BOTH(Float, m_playtime, playtime, K, 169, None, Restored) \
  ZV_BOTH(Bool, m_showBrickPass, m_showBrickPass, K, 170, None, Restored) \
  ZV_OWN(Text, nextRoulettetime, None, 168) \
  ZV_OWN(Text, Attendancetime, None, 171)

// clang-format on

// Expands `x` only for a field of the binary record.
#define ZV_IN_BINARY_M(x) x
// The preprocessor cannot compare a group token inside an expansion, so the choice is made by
// name, with one macro for each group. Group A is userid alone. The argument is a single one: a
// comma in it outside parentheses, as in a template argument list, would count as a second
// argument and fail to compile.
#define ZV_IN_BINARY_A(x) x
// Group B is gdpr_agree alone. A record that ends after group A lacks this field and those of the
// later groups.
#define ZV_IN_BINARY_B(x) x
// Group C is the ten flags stage_clear_10 to stage_clear_100. They are ZV_BINARY rows, so they
// have no cloud position.
#define ZV_IN_BINARY_C(x) x
// Group D mixes row shapes: state_brickpass_possible is in the binary record alone, while
// rankingnickname and rankflag also hold cloud positions 124 and 125. A group therefore says
// nothing about the cloud record.
#define ZV_IN_BINARY_D(x) x
// Group E is lobby_banner_click, an int without a cloud position.
#define ZV_IN_BINARY_E(x) x
// Group F is RankingNicknameTime, the tick text, at cloud position 126.
#define ZV_IN_BINARY_F(x) x
// Group G is the 35 achievement fields, cloud positions 127 to 161, in the same order in both
// records. A row put in the middle would shift the binary place of those behind it.
#define ZV_IN_BINARY_G(x) x
// Group H is RewardAD_Count. It has no cloud position, so the cloud numbers run on from 161 in
// group G to 162 in group I.
#define ZV_IN_BINARY_H(x) x
#define ZV_IN_BINARY_I(x) x
// Group J is gdpr_agree_new, a field apart from gdpr_agree in group B.
#define ZV_IN_BINARY_J(x) x
// Group K is the last one, number 10, and so the first that a shorter record lacks. Its record
// field m_showBrickPass keeps the m_ prefix, and so does its cloud key; renaming the field would
// change the key.
#define ZV_IN_BINARY_K(x) x
// Drops its argument, so nextRoulettetime and Attendancetime leave no trace in what is built for
// the binary record. They still have cloud positions, 168 and 171. A group added to the table
// needs a macro in this list as well as a RecordGroup value.
#define ZV_IN_BINARY_None(x)

// The variadic parameter takes in all the columns of a row, whatever their number, and the leading
// plus lets the expansions stand side by side without separators.
#define ZV_COUNT_CLOUD_BOTH(...) +1
// Expands to nothing, so a row such as userid leaves the sum as it was.
#define ZV_COUNT_CLOUD_BINARY(...)
// Counted because the ZV_OWN rows have a cloud position too, including the two whose group is
// None.
#define ZV_COUNT_CLOUD_OWN(...) +1
// The first three rows, isPlaying, level and starcounts, expand to 0 +1 +1 +1, and the whole table
// comes to 171, the highest cloud position in it. The sum counts rows and does not look at the
// position column, so a position used twice or left out goes unnoticed here. One more cloud row
// makes the count 172, and 172 is then the position it has to take to keep the range without a
// gap.
inline constexpr int kCloudFieldCount =
    0 ZV_PLAYER_RECORD_FIELDS(ZV_COUNT_CLOUD_BOTH, ZV_COUNT_CLOUD_BINARY, ZV_COUNT_CLOUD_OWN);
#undef ZV_COUNT_CLOUD_BOTH
#undef ZV_COUNT_CLOUD_BINARY
#undef ZV_COUNT_CLOUD_OWN
