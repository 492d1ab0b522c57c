/*
 * Loads the star score records at boot and flags the score file as unusable when it cannot be
 * read, fails to parse or holds no records. Initialize calls ReadFile first, so the records are in
 * place when the thresholds are initialized.
 */
#include "playfield/stage/stage_score.h"

#include <spdlog/spdlog.h>

#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_score_file.h"

void StageScore::Awake() {
  node()->MarkPersistent();
}

void StageScore::Initialize() {
  ReadFile();
  thresholds_.Initialize();
}

void StageScore::ReadFile() {
  std::string error;
  const auto text = zv::Engine::current().resources().ReadText(std::string(kStageScoreFile), &error,
                                                               kMaxStageScoreFileBytes);
  if (!text) {
    unusable_ = true;
    spdlog::error("the stage score file {}; every stage gets 0,0",
                  error.empty() ? std::string(kStageScoreFile) + " is missing" : error);
    return;
  }
  StageScoreFileResult read = ParseStageScoreFile(*text);
  // A text without a single four-part piece parses without error, so it is turned into one here.
  if (read.ok() && read.records.empty()) read.error = "no stage records";
  if (!read.ok()) {
    unusable_ = true;
    spdlog::error("map/maps: {}; every stage gets 0,0", read.error);
    return;
  }
  thresholds_.AddRecords(read.records);
}
