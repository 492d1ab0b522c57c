/*
 * Lets a call proceed once its manager is initialized, logging only the first refusal until Reset.
 */
#include "core/init_check.h"

#include <spdlog/spdlog.h>

bool InitCheck::Ready(bool initialized, std::string_view call) const {
  if (initialized) return true;
  if (!reported_) {
    reported_ = true;
    spdlog::error("{}: {} before Initialize; ignored", manager_, call);
  }
  return false;
}
