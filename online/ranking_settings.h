#pragma once
// Where the ranking server is and the key it expects, from the running configuration.
#include <cstdint>
#include <string>

struct RankingSettings {
  std::string host;
  uint16_t port = 0;
  std::string key;  // secret: never logged
};

// The settings of the running app (AppContext), or the defaults when there is none. A value
// out of form (empty host, port outside 1..65535, key not five lowercase letters) is reported
// and replaced by its default.
RankingSettings LoadRankingSettings();
