#include "platform/os/paths.h"

#include <cstdlib>

namespace zv {

namespace {
std::filesystem::path XdgHome(const char* variable, const char* fallback_under_home) {
  if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') return v;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/tmp") /
         fallback_under_home;
}
}  // namespace

std::filesystem::path DefaultDataDir() {
  return XdgHome("XDG_DATA_HOME", ".local/share") / "zentrovalle";
}

std::filesystem::path DefaultConfigFile() {
  return XdgHome("XDG_CONFIG_HOME", ".config") / "zentrovalle" / "config.json";
}

}  // namespace zv
