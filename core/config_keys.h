#pragma once
// Settings of the core records that the configuration file and environment may override.
// Each default is the value the game ships with.
#include <string_view>

namespace config_keys {

// Key of the enciphered achievement table: 32 characters, the first 16 also serve as the
// vector. Secret: never logged.
inline constexpr std::string_view kAchievementTableKey = "achievement_table_key";
inline constexpr std::string_view kAchievementTableKeyEnv = "ZENTROVALLE_ACHIEVEMENT_TABLE_KEY";
inline constexpr std::string_view kAchievementTableKeyDefault = "Xq4vRt8mWn2pLs6kJh9dFb3cZy7gTe5a";

// Store links shown by the review request, the settings and the share text.
inline constexpr std::string_view kAppStoreUrl = "app_store_url";
inline constexpr std::string_view kAppStoreUrlEnv = "ZENTROVALLE_APP_STORE_URL";
inline constexpr std::string_view kAppStoreUrlDefault = "https://store.example.org/app/zentrovalle";
inline constexpr std::string_view kAppStoreDevelopUrl = "app_store_develop_url";
inline constexpr std::string_view kAppStoreDevelopUrlEnv = "ZENTROVALLE_APP_STORE_DEVELOP_URL";
inline constexpr std::string_view kAppStoreDevelopUrlDefault =
    "https://store.example.org/developer/zentrovalle";

}  // namespace config_keys
