/*
 * Formats the current local time through localtime_r, which fills the caller's own struct, not a
 * shared one.
 */
#include "platform/os/timestamp.h"

#include <ctime>

namespace zv {

std::string LocalTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace zv
