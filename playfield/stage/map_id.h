#pragma once
// Names of the stage map resources. Ids come only from a range-checked stage number or one of
// the ten hundred-ball names, so no caller can make a resource name from arbitrary text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

constexpr int kHighestStage = 12000;
constexpr int kHundredBallMapCount = 10;

inline constexpr std::array<std::string_view, kHundredBallMapCount> kHundredBallMapIds = {
    "ball100_1", "ball100_2", "ball100_3", "ball100_4", "ball100_5",
    "ball100_6", "ball100_7", "ball100_8", "ball100_9", "ball100_10"};

// The score file's resource name and the file it is stored in under a resource root.
inline constexpr std::string_view kStageScoreResource = "map/maps";
inline constexpr std::string_view kStageScoreFile = "map/maps.txt";

// "37" for stage 37; none outside 1 to kHighestStage.
std::optional<std::string> StageMapId(int stage);
// "ball100_3" for index 3; none outside 1 to 10.
std::optional<std::string> HundredBallMapId(int index);
// True for the ids the two functions above can give.
bool IsKnownMapId(std::string_view id);
// "map/" + id, and the file under a resource root that holds it ("map/" + id + ".txt");
// none for an unknown id.
std::optional<std::string> MapResourceName(std::string_view id);
std::optional<std::string> MapResourceFile(std::string_view id);
