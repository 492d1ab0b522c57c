#pragma once
// What the running game was started with: its data folder, its settings and its preference
// store. The app (or a test) makes one and keeps it alive for the run.
#include <filesystem>

#include "core/player_notices.h"

namespace zv {
class Config;
class PreferenceStore;
}  // namespace zv

class AppContext {
 public:
  AppContext(std::filesystem::path data_dir, zv::Config& config, zv::PreferenceStore* prefs);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The context of this run; null before the app made one.
  static AppContext* current() { return current_; }

  const std::filesystem::path& data_dir() const { return data_dir_; }
  zv::Config& config() const { return config_; }
  // Null when the store could not be opened (the game then runs without saving).
  zv::PreferenceStore* prefs() const { return prefs_; }
  // Failures to show the player (see PostPlayerNotice).
  PlayerNotices& notices() { return notices_; }

 private:
  static AppContext* current_;
  AppContext* previous_ = nullptr;
  std::filesystem::path data_dir_;
  zv::Config& config_;
  zv::PreferenceStore* prefs_;
  PlayerNotices notices_;
};
