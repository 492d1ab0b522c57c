/*
 * Builds map ids and resource names, and checks ids that come in as text. Both resource functions
 * pass through IsKnownMapId first, so an unknown id never becomes a path.
 */
#include "playfield/stage/map_id.h"

#include <algorithm>
#include <charconv>

std::optional<std::string> StageMapId(int stage) {
  if (stage < 1 || stage > kHighestStage) return std::nullopt;
  return std::to_string(stage);
}

std::optional<std::string> HundredBallMapId(int index) {
  if (index < 1 || index > kHundredBallMapCount) return std::nullopt;
  return std::string(kHundredBallMapIds[index - 1]);
}

bool IsKnownMapId(std::string_view id) {
  if (std::find(kHundredBallMapIds.begin(), kHundredBallMapIds.end(), id) !=
      kHundredBallMapIds.end()) {
    return true;
  }
  // One spelling per stage: "037" is refused, so it cannot stand beside "37" as a second id. Five
  // characters are enough for 12000 and keep the number far inside int.
  if (id.empty() || id.size() > 5 || id.front() == '0') return false;
  int stage = 0;
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), stage);
  return ec == std::errc() && end == id.data() + id.size() && stage >= 1 && stage <= kHighestStage;
}

std::optional<std::string> MapResourceName(std::string_view id) {
  if (!IsKnownMapId(id)) return std::nullopt;
  return "map/" + std::string(id);
}

std::optional<std::string> MapResourceFile(std::string_view id) {
  if (!IsKnownMapId(id)) return std::nullopt;
  return "map/" + std::string(id) + ".txt";
}
