#pragma once
// Failures the player must see on screen, not only in the log (a store moved aside, a record
// kept aside, saving impossible, missing fonts). Anyone posts a notice by its interface text
// key ("strings/ui.txt"); it is shown as an OK message box in the current language as soon as
// a screen can show one. A key already waiting or on screen is not queued again, so post once
// for each failure, not at every retry. The queue belongs to the run's AppContext.
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zv {
class Engine;
class UiRoot;
}  // namespace zv

// Text keys of the notices the game posts.
namespace notice_keys {
inline constexpr std::string_view kStoreMovedAside = "notice_store_moved_aside";
inline constexpr std::string_view kRecordKeptAside = "notice_record_kept_aside";
inline constexpr std::string_view kSaveFailed = "notice_save_failed";
inline constexpr std::string_view kFontsMissing = "notice_fonts_missing";
inline constexpr std::string_view kStageMapUnusable = "notice_stage_map_unusable";
inline constexpr std::string_view kGameDataDamaged = "notice_game_data_damaged";
inline constexpr std::string_view kLinkUnopenable = "notice_link_unopenable";
}  // namespace notice_keys

class PlayerNotices {
 public:
  // Queues `key` unless it is waiting or on screen. A fatal notice ends the run once the
  // player has answered it, and the run's exit status is a failure from here on.
  void Post(std::string_view key, bool fatal = false);
  bool WasPosted(std::string_view key) const { return posted_.count(key) != 0; }
  size_t pending_count() const { return pending_.size(); }
  // 0, or the status the run ends with (1 after a fatal notice).
  int exit_status() const { return exit_status_; }

  // Opens the next pending notice when none of ours is open and a screen can show it. A box
  // destroyed with its scene before the player answered it is shown again on the next one.
  void ShowNext();

 private:
  struct Notice {
    std::string key;
    bool fatal = false;
  };
  std::deque<Notice> pending_;
  std::set<std::string, std::less<>> posted_;
  std::optional<Notice> open_;
  static constexpr int kSettleFrames = 60;  // one second
  int exit_status_ = 0;
  const zv::UiRoot* settling_root_ = nullptr;
  int settled_frames_ = 0;
  std::weak_ptr<bool> open_token_;  // alive while the box we opened still holds its callback
};

// Posts to the running game's notices; without a running game (a tool, a unit test without
// a context) the notice is only logged.
void PostPlayerNotice(std::string_view key);
// For data the game cannot run without: the player is told, then the game ends with failure.
void PostFatalPlayerNotice(std::string_view key);

// Shows pending notices from the engine's frame loop.
void RegisterPlayerNotices(zv::Engine& engine);
