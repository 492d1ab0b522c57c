/*
 * Works out the per-user places for data and configuration. Both defaults go through XdgHome,
 * which takes the XDG variable or else a folder under HomeDir(). An empty path means "no home" and
 * is passed up unchanged; nothing is created on disk.
 */
#include "platform/os/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zv {

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // Started without HOME (a service, a cleared environment): the user's entry still says.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no figure to offer.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found left null. The entry's strings lie in buffer, so
  // the path must be copied out before returning.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

namespace {
std::filesystem::path XdgHome(const char* variable, const char* fallback_under_home) {
  if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') return v;
  const std::filesystem::path home = HomeDir();
  // Appending to an empty home would give a path relative to the working directory.
  return home.empty() ? home : home / fallback_under_home;
}
}  // namespace

std::filesystem::path DefaultDataDir() {
  const auto base = XdgHome("XDG_DATA_HOME", ".local/share");
  return base.empty() ? base : base / "zentrovalle";
}

std::filesystem::path DefaultConfigFile() {
  const auto base = XdgHome("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base / "zentrovalle" / "config.json";
}

}  // namespace zv
