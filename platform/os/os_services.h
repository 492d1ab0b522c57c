#pragma once
// What the game asks of the operating system beyond windows and files: the device locale,
// whether a network is reachable, the system's API level and safe area (settings, with
// desktop defaults), system features such as PC play, opening links and keeping the screen
// awake. The app makes one from its settings and installs it; without one a default object
// with desktop defaults answers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/clipboard.h"
#include "platform/os/device_locale.h"
#include "platform/os/url_opener.h"

namespace zv {

struct OsSettings {
  std::string locale;            // e.g. "ko_KR"; empty: LC_ALL, LC_MESSAGES, LANG
  std::string network = "auto";  // "auto" (a non-loopback interface is up), "on" or "off"
  int api_level = 35;            // the system version the game's version tests read
  int safe_area_top = 0;         // window pixels cut off at the top and at the bottom
  int safe_area_bottom = 0;
  std::string system_features = "pc_emulation";  // names, separated by commas
  // The answer to the notification permission question: "grant", "deny", or "none" (a system
  // that asks nothing).
  std::string notification_permission = "grant";
};

// What the game does when a link could not be opened (it tells the player); quiet while empty.
struct UrlOpenHooks {
  std::function<void()> on_failure;
};
UrlOpenHooks& CurrentUrlOpenHooks();

struct SafeArea {
  int x = 0, y = 0, width = 0, height = 0;
};

class OsServices {
 public:
  explicit OsServices(OsSettings settings = {},
                      std::unique_ptr<UrlOpener> opener = std::make_unique<XdgUrlOpener>());
  ~OsServices();
  OsServices(const OsServices&) = delete;
  OsServices& operator=(const OsServices&) = delete;

  // The installed services, else a default object (system clock, environment locale).
  static OsServices& Current();
  // Installs `services` (not owned) until it is destroyed or another is installed.
  static void Install(OsServices* services);

  const OsSettings& settings() const { return settings_; }
  // The run's settings (the app calls this once on the current services).
  void Configure(OsSettings settings) { settings_ = std::move(settings); }
  DeviceLocale Locale() const;
  bool NetworkReachable() const;
  int ApiLevel() const { return settings_.api_level; }
  // The part of a width × height window the game may draw into; the whole window by default.
  SafeArea SafeAreaOf(int width, int height) const;
  bool HasSystemFeature(std::string_view name) const;
  // Asks for permission to post notifications: the answer, or none when no question is shown.
  std::optional<bool> RequestNotificationPermission() const;

  // Opens an http, https or mailto link. False, with a log line and the failure hook, for any
  // other text or when the handler cannot be started.
  bool OpenUrl(const std::string& url);
  UrlOpener& opener() { return *opener_; }
  // Where shared text goes; SDL's clipboard unless another was set.
  Clipboard& clipboard() { return *clipboard_; }
  void set_clipboard(std::unique_ptr<Clipboard> clipboard) { clipboard_ = std::move(clipboard); }

  // Keeps the screen from blanking while set (the screen saver is held off).
  void SetKeepAwake(bool on);
  bool keep_awake() const { return keep_awake_; }

 private:
  OsSettings settings_;
  std::unique_ptr<UrlOpener> opener_;
  std::unique_ptr<Clipboard> clipboard_ = std::make_unique<SdlClipboard>();
  bool keep_awake_ = false;
};

// True when an interface other than loopback is up and running.
bool AnyNetworkInterfaceUp();

}  // namespace zv
