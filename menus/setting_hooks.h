#pragma once
// What the settings need from screens and services that register themselves: the lobby's
// finger hint and its update for removed advertisements, and the advertising consent's
// privacy options. Each may stay empty: then privacy options are not required, and the rest
// does nothing.
#include <functional>

struct SettingHooks {
  std::function<bool()> privacy_options_required;
  std::function<void()> open_privacy_options;
  std::function<void()> change_sound_finger;
  std::function<void()> ad_free;
};

SettingHooks& CurrentSettingHooks();
