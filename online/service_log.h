#pragma once
// Debug lines of the platform services, compiled into Debug builds only.
#include <spdlog/spdlog.h>

#ifdef NDEBUG
#define SERVICE_DEBUG(...) \
  do {                     \
  } while (false)
#else
#define SERVICE_DEBUG(...) spdlog::debug(__VA_ARGS__)
#endif
