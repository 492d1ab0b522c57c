#pragma once
// Store links used by the screens; configuration values with the shipped defaults.
#include <string>

#include "core/config_keys.h"

class GlobalDefine {
 public:
  GlobalDefine() = default;
  static inline std::string APP_STORE_URL{config_keys::kAppStoreUrlDefault};
  static inline std::string APP_STORE_DEVELOP_URL{config_keys::kAppStoreDevelopUrlDefault};
};
