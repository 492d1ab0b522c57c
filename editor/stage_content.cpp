/*
 * Builds a stage's map text by running generator steps on a grid until the result passes a check.
 * GenerateStage chooses the steps with PipelineForStage, seeds each attempt through StageSeed and
 * hands the text to CheckPlayableMap. The first text that passes is returned; when no attempt
 * passes, the result carries an error and no text.
 */
#include "editor/stage_content.h"

#include <algorithm>

#include "editor/editor_grid.h"
#include "editor/map_text.h"
#include "editor/stage_generator.h"
#include "playfield/stage/stage_map.h"

namespace {

constexpr int kMaxAttempts = 8;

uint64_t SplitMix64(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

StagePipeline PipelineForStage(int stage) {
  return stage % 3 == 0 ? StagePipeline::MirroredModel : StagePipeline::FillSteps;
}

uint64_t StageSeed(uint64_t base_seed, int stage, int attempt) {
  // The low 8 bits hold the attempt, which must stay below 256 to keep pairs distinct: stage 3,
  // attempt 2 gives 770 before mixing.
  return SplitMix64(base_seed ^
                    SplitMix64(static_cast<uint64_t>(stage) << 8 | static_cast<uint64_t>(attempt)));
}

std::string CheckPlayableMap(std::string_view text, std::string_view map_name) {
  const StageMapReadResult read = ParseStageMap(text, map_name);
  if (!read.ok()) return read.error;
  // An empty cell list counts as having no brick.
  const bool has_brick = std::any_of(read.cells.begin(), read.cells.end(),
                                     [](const StateIn& c) { return HoldsBackClear(c.bricktype); });
  return has_brick ? std::string() : std::string(map_name) + ": no brick to clear";
}

GeneratedStage GenerateStage(const MapXmlParams& params, int stage, uint64_t base_seed) {
  GeneratedStage out;
  const std::string name = "map/" + std::to_string(stage);
  if (params.Find(stage) == nullptr) {
    out.error = name + ": no parameter record";
    return out;
  }
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    out.attempts = attempt + 1;
    StageGenerator generator(params, StageSeed(base_seed, stage, attempt));
    // Must be set before the steps run, since they read the stage number from it.
    generator.fileName = std::to_string(stage);
    EditorGrid grid(10);
    if (PipelineForStage(stage) == StagePipeline::MirroredModel) {
      generator.createfile_xml_model(grid);
    } else {
      generator.createfile_xml(grid);
      generator.SetBlockHP(grid);
      generator.createfile_xml_bonusblock(grid);
    }
    generator.ChangePlusItem(grid);
    std::string text = GridToMapText(grid);
    // Overwritten on each attempt, so a final failure reports the last attempt's error.
    out.error = CheckPlayableMap(text, name);
    if (out.error.empty()) {
      out.text = std::move(text);
      return out;
    }
  }
  out.error += " after " + std::to_string(kMaxAttempts) + " attempts";
  return out;
}
