/*
 * Loads the score file's records into the threshold table at start-up and logs why when that
 * fails.
 */
#include "playfield/stage_score.h"

#include <spdlog/spdlog.h>

#include "playfield/stage_score_file.h"

void StageScore::Awake() {
  node()->MarkPersistent();
}

void StageScore::Initialize() {
  // Reading comes first because the thresholds are computed from the records; after a failed read
  // they are still computed, without new records.
  ReadFile();
  thresholds_.Initialize();
}

void StageScore::ReadFile() {
  const auto text = zv::Engine::current().resources().ReadText("map/maps.txt");
  if (!text) {
    spdlog::error("the stage score file map/maps is missing; every stage gets 0,0");
    return;
  }
  StageScoreFileResult read = ParseStageScoreFile(*text);
  if (!read.ok()) {
    spdlog::error("map/maps: {}; every stage gets 0,0", read.error);
    return;
  }
  thresholds_.AddRecords(read.records);
}
