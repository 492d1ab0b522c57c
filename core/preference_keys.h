/*
 * Gives the preference keys one shared spelling as compile-time constants and gathers them in a
 * constexpr table. It is plain data: nothing here touches the store, and a default is held as
 * text, so whoever uses a row must convert it according to the row's type.
 */
#pragma once
// Every key of the preference store, with its type, the value a reader takes when it is
// absent, and the part of the game that owns it.
#include <array>
#include <string_view>

namespace pref_keys {

inline constexpr std::string_view kFirstPlay = "FirstPlay";
inline constexpr std::string_view kCumulativeCoin = "CumulativeCoin";
inline constexpr std::string_view kLastVideoAdsPlayTime = "LastVideoAdsPlayTime";
inline constexpr std::string_view kAttendanceCount = "AttendanceCount";
inline constexpr std::string_view kLastAttendanceDate = "LastAttendanceDate";
inline constexpr std::string_view kNextBonusItemDate = "NextBonusItemDate";
inline constexpr std::string_view kFacebookLoginReward = "FacebookLoginReward";
inline constexpr std::string_view kAlarmOn = "AlarmOn";
inline constexpr std::string_view kIsOnPrivacy = "IsOnPrivacy";
inline constexpr std::string_view kMusicOn = "MusicOn";
inline constexpr std::string_view kEffectOn = "EffectOn";
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kCumulativePlayTime = "CumulativePlayTime";
inline constexpr std::string_view kGameSpeed = "GameSpeed";
inline constexpr std::string_view kDragSensitivity = "DragSensitivity";
inline constexpr std::string_view kSaveData = "SaveData";
// Begins with the text of kSaveData, so a prefix search for "SaveData" finds both keys. A search
// for "SaveData.unreadable-" does not match entries set aside for this one.
inline constexpr std::string_view kSaveDataStage = "SaveData_Stage";

// There is no boolean kind: switches such as MusicOn are Int, with "1" or "0" as the default.
enum class KeyType { Int, Int64, Float, Text, Bytes };

// The views must point at text that lives as long as the row, as string literals do.
struct KeyInfo {
  std::string_view key;
  KeyType type;
  std::string_view fallback;  // the default as text; empty text or "none" for byte arrays
  std::string_view owner;
};

// Change the 17 together with the rows: one row too many does not compile, but one too few leaves
// an entry with an empty key at the end.
inline constexpr std::array<KeyInfo, 17> kAll = {{
    {kFirstPlay, KeyType::Int, "1", "GlobalVariables"},
    {kCumulativeCoin, KeyType::Int, "0", "GlobalVariables"},
    {kLastVideoAdsPlayTime, KeyType::Text, "", "GlobalVariables"},
    {kAttendanceCount, KeyType::Int, "0", "GlobalVariables"},
    {kLastAttendanceDate, KeyType::Int64, "0", "GlobalVariables"},
    {kNextBonusItemDate, KeyType::Int64, "0", "GlobalVariables"},
    {kFacebookLoginReward, KeyType::Int, "0", "GlobalVariables"},
    {kAlarmOn, KeyType::Int, "1", "GlobalVariables"},
    {kIsOnPrivacy, KeyType::Int, "0", "Account.IsOnPrivacy"},
    {kMusicOn, KeyType::Int, "1", "SoundManager"},
    {kEffectOn, KeyType::Int, "1", "SoundManager"},
    {kLanguage, KeyType::Text, "", "StringManager"},
    {kCumulativePlayTime, KeyType::Float, "0", "Game"},
    {kGameSpeed, KeyType::Float, "1", "Game"},
    {kDragSensitivity, KeyType::Float, "1", "Game"},
    {kSaveData, KeyType::Bytes, "none", "SaveDataUtility"},
    {kSaveDataStage, KeyType::Bytes, "none", "SaveDataUtility"},
}};

}  // namespace pref_keys
