/*
 * Converts StringIndex and Language values to names and back through two constant arrays in which
 * a name's position is its numeric value. The label form is for messages and falls back to the
 * number. StringManager saves the chosen language by name and reads it back through
 * LanguageFromName, so the language spellings are also stored data.
 */
#include "core/string_index.h"

#include <array>

namespace {

// Order matters: entry 0 is "LanguageName" and entry 120 is "EventResultMessage". Inserting or
// removing an entry shifts the later ones away from their enum values. The empty entries at 86 and
// 102 hold the places of values without a name, so they have to stay.
constexpr std::array<std::string_view, 121> kNames = {
    "LanguageName",
    "OK",
    "Cancel",
    "Yes",
    "No",
    "Ranking",
    "RiseInRank",
    "Music",
    "SoundEffect",
    "GameSpeed",
    "DragSensitivity",
    "GooglePlayLogIn",
    "GameCenterLogIn",
    "FacebookLogIn",
    "GuestLogIn",
    "Language",
    "LogIn",
    "LogOut",
    "Invite",
    "Friends",
    "Global",
    "Play",
    "TouchToStart",
    "Pause",
    "Score",
    "BestScore",
    "Coin",
    "Setting",
    "Version",
    "Level",
    "RivalAppear",
    "FriendAppear",
    "CloneAppear",
    "Best",
    "Resume",
    "LoadingStatus_Initialize",
    "LoadingStatus_Connect",
    "LoadingStatus_GameCenterLogIn",
    "LoadingStatus_GooglePlayLogIn",
    "LoadingStatus_LogIn",
    "LoadingStatus_LoadData",
    "LoadingStatus_LoadScore",
    "LoadingStatus_LoadFriend",
    "LoadingStatus_FBLogIn",
    "LoadingStatus_Complete",
    "LoadingStatus_UserName",
    "Help",
    "Restart",
    "Home",
    "Shop",
    "help_bomb",
    "help_levelup",
    "help_upgradesilver",
    "help_switchblack",
    "help_switchred",
    "help_addball",
    "help_spread",
    "help_double",
    "help_brickbomb",
    "help_horizotal",
    "help_vertical",
    "help_makemoney",
    "More",
    "RankUpdateCycle",
    "Loading",
    "Rewiew_msg",
    "Rewiew_late",
    "Rewiew_go",
    "Attendance",
    "Attendance_info",
    "Day1",
    "Day2",
    "Day3",
    "Day4",
    "Day5",
    "Day6",
    "Day7",
    "Get_reward",
    "JumpRoundResult",
    "Free",
    "Round",
    "fbreward",
    "AdRetry1",
    "AdRetry2",
    "AdRetry3",
    "AdRetry4",
    "",
    "QuitGame",
    "NotEnough1",
    "NotEnough2",
    "NotEnough3",
    "CommingSoon",
    "InvalidVersion1",
    "InvalidVersion2",
    "FBRecordScore",
    "FBRecordScoreFail",
    "FBShareDefault",
    "FBShareScore",
    "FBInvite",
    "NotLogIn",
    "OneMoreChance",
    "ChangeLanguage",
    "",
    "NotEnoughCoin",
    "LogInFail",
    "LogInCancel",
    "CannotLogIn",
    "CannotLogOut",
    "BuyItemFail",
    "UnstableNetwork1",
    "UnstableNetwork2",
    "AddCoinFail",
    "SetScoreFail",
    "CannotLoadGlobalRanking",
    "GoOffline",
    "UpdateVersion",
    "RestartGame",
    "NeedGameCenterLogIn",
    "NeedGooglePlayLogIn",
    "RankingLoadingFail",
    "EventResultMessage",
};

// Fourteen languages at 0 to 13, then "Count" at 14. Changing a spelling makes a preference saved
// under the old one unknown, and GetSavedLanguage then returns English.
constexpr std::array<std::string_view, 15> kLanguages = {"English",
                                                         "Korean",
                                                         "Japanese",
                                                         "ChineseSimplified",
                                                         "ChineseTraditional",
                                                         "French",
                                                         "German",
                                                         "Russian",
                                                         "Thai",
                                                         "Vietnamese",
                                                         "Italian",
                                                         "Portuguese",
                                                         "Spanish",
                                                         "Indonesian",
                                                         "Count"};

}  // namespace

std::string_view StringIndexName(StringIndex index) {
  const auto i = static_cast<int32_t>(index);
  // Count is tested on its own because it has no entry in kNames.
  if (i == static_cast<int32_t>(StringIndex::Count)) return "Count";
  // The range is checked on the signed value before the cast to size_t, so a negative index gives
  // an empty view instead of a huge subscript.
  return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)]
                                                           : std::string_view();
}

// Value 1 gives "OK", while 86, whose name is empty, gives "86", so a message can still identify
// it.
std::string StringIndexLabel(StringIndex index) {
  const std::string_view name = StringIndexName(index);
  return name.empty() ? std::to_string(static_cast<int32_t>(index)) : std::string(name);
}

std::optional<StringIndex> StringIndexFromName(std::string_view name) {
  // Without this test an empty name would match the gap at 86 and return it as a valid index.
  if (name.empty()) return std::nullopt;
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<StringIndex>(i);
  }
  return std::nullopt;
}

std::string_view LanguageName(Language language) {
  const auto i = static_cast<int32_t>(language);
  return i >= 0 && i < static_cast<int32_t>(kLanguages.size()) ? kLanguages[static_cast<size_t>(i)]
                                                               : std::string_view();
}

std::optional<Language> LanguageFromName(std::string_view name) {
  // Stops one entry early, so the text "Count" is not accepted as a language.
  for (size_t i = 0; i + 1 < kLanguages.size(); ++i) {
    if (kLanguages[i] == name) return static_cast<Language>(i);
  }
  return std::nullopt;
}
