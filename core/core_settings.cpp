/*
 * Reads the table key and the two store links by name and hands them over. It must run before the
 * achievement table is deciphered, or the shipped default key is used.
 */
#include "core/core_settings.h"

#include <string>

#include "core/config_keys.h"
#include "core/cryptography.h"
#include "core/global_define.h"
#include "platform/os/config.h"

void ApplyCoreSettings(const zv::Config& config) {
  Cryptography::SetKey(config.GetString(std::string(config_keys::kAchievementTableKey)));
  GlobalDefine::APP_STORE_URL = config.GetString(std::string(config_keys::kAppStoreUrl));
  GlobalDefine::APP_STORE_DEVELOP_URL =
      config.GetString(std::string(config_keys::kAppStoreDevelopUrl));
}
