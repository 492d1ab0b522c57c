#pragma once
// The game's generated stage content: the map text of one stage from its parameter record and a
// seed, made the way a developer makes it with the generator's buttons.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/map_xml.h"

constexpr uint64_t kDefaultContentSeed = 0x7A656E74726Full;

enum class StagePipeline {
  // "XMLCreate", "XMLCreateNum", "XMLCreateBonus", "XMLChangePlus".
  FillSteps,
  // "XMLCreateModel", "XMLChangePlus": a stage symmetric about the centre column.
  MirroredModel,
};

// Every third stage is a mirrored model.
StagePipeline PipelineForStage(int stage);

// The seed of one attempt at a stage, independent of the order stages are made in.
uint64_t StageSeed(uint64_t base_seed, int stage, int attempt);

struct GeneratedStage {
  std::string text;   // the map text; empty on failure
  std::string error;  // why no playable map came out
  int attempts = 0;
};

// A stage whose draws leave it without a brick to clear is drawn again with the next attempt's
// seed, a few times at most.
GeneratedStage GenerateStage(const MapXmlParams& params, int stage, uint64_t base_seed);

// Empty when the text reads back through the game's reader and holds a brick that must be
// destroyed to clear the stage; otherwise what is wrong.
std::string CheckPlayableMap(std::string_view text, std::string_view map_name);
