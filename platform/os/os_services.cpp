/*
 * Answers questions about the system from the settings where they decide, and asks the platform
 * for the rest: network interfaces, locale variables, the screen saver. Callers reach the object
 * through Current(), which gives the installed one or a lasting fallback. Links pass a check
 * before the opener sees them, and every failure to open one ends in the same hook.
 */
#include "platform/os/os_services.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

namespace zv {
namespace {

OsServices* g_installed = nullptr;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

OsServices::OsServices(OsSettings settings, std::unique_ptr<UrlOpener> opener)
    : settings_(std::move(settings)), opener_(std::move(opener)) {
  // A caller can still pass null explicitly; OpenUrl and opener() dereference this pointer without
  // a test.
  if (!opener_) opener_ = std::make_unique<XdgUrlOpener>();
}

OsServices::~OsServices() {
  if (keep_awake_) SetKeepAwake(false);
  // Clears the pointer only if it is this object's, so destroying an older one does not uninstall
  // its successor.
  if (g_installed == this) g_installed = nullptr;
}

OsServices& OsServices::Current() {
  static OsServices fallback;
  return g_installed != nullptr ? *g_installed : fallback;
}

void OsServices::Install(OsServices* services) {
  g_installed = services;
}

DeviceLocale OsServices::Locale() const {
  return ReadDeviceLocale(settings_.locale);
}

bool OsServices::NetworkReachable() const {
  if (settings_.network == "on") return true;
  if (settings_.network == "off") return false;
  // Any value other than "on" and "off" ends up here, not just "auto".
  return AnyNetworkInterfaceUp();
}

SafeArea OsServices::SafeAreaOf(int width, int height) const {
  const int top = std::clamp(settings_.safe_area_top, 0, height);
  // The bottom may take only what the top has left, so the height does not go negative: with
  // height 100, top 70 and bottom 50, bottom becomes 30 and the area 0 high. The height passed in
  // must not be negative, since clamp needs ordered limits.
  const int bottom = std::clamp(settings_.safe_area_bottom, 0, height - top);
  return {0, top, width, height - top - bottom};
}

std::optional<bool> OsServices::RequestNotificationPermission() const {
  if (settings_.notification_permission == "grant") return true;
  if (settings_.notification_permission == "deny") return false;
  return std::nullopt;
}

bool OsServices::HasSystemFeature(std::string_view name) const {
  std::string_view list = settings_.system_features;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    // Without the test for an empty name, asking for "" would match a blank entry, as in "a,,b".
    if (Trim(list.substr(0, comma)) == name && !name.empty()) return true;
    // This was the last name; going on would wrap comma + 1 to 0, remove nothing and loop for
    // ever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

UrlOpenHooks& CurrentUrlOpenHooks() {
  static UrlOpenHooks hooks;
  return hooks;
}

bool OsServices::OpenUrl(const std::string& url) {
  bool opened = false;
  if (!IsOpenableUrl(url)) {
    spdlog::warn("refused to open a link that is not http, https or mailto");
  } else {
    opened = opener_->Launch(url);
    if (!opened) spdlog::warn("a link could not be opened: its handler did not start");
  }
  // A refused link and a handler that did not start meet here, so the hook runs once for either.
  if (!opened)
    if (const auto& tell = CurrentUrlOpenHooks().on_failure) tell();
  return opened;
}

void OsServices::SetKeepAwake(bool on) {
  keep_awake_ = on;
  // The screen saver calls belong to SDL's video part; while that is not running only the flag
  // changes.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool AnyNetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // Up means switched on and running means the link works, so both are needed. Neither shows
    // that the internet can be reached.
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
         a->ifa_addr != nullptr;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace zv
