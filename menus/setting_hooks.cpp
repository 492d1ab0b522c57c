/*
 * Holds the one shared set of setting hooks, created empty at the first call.
 */
#include "menus/setting_hooks.h"

SettingHooks& CurrentSettingHooks() {
  static SettingHooks hooks;
  return hooks;
}
