#pragma once
// The long-lived holder of the stage star thresholds, read once a run from "map/maps".
#include <cstdint>
#include <string>
#include <vector>

#include "core/init_check.h"
#include "core/singleton.h"
#include "playfield/stage/star_thresholds.h"

class StageScore : public Singleton<StageScore> {
 public:
  void Awake() override;

  // Reads the score file and computes every stage's thresholds; once a run, at boot.
  void Initialize();
  // Appends the records of "map/maps"; a missing file adds nothing (logged).
  void ReadFile();

  // The score file was missing, over its size limit or malformed: no stage can be played.
  bool unusable() const { return unusable_; }

  // Before Initialize every stage reads "0,0" and 0 lines (logged once).
  std::string GetScore(int32_t stagenum) const {
    init_check_.Ready(thresholds_.initialized(), "GetScore");
    return thresholds_.GetScore(stagenum);
  }
  int32_t GetStageLine(int32_t stagenum) const {
    if (!init_check_.Ready(thresholds_.initialized(), "GetStageLine")) return 0;
    return thresholds_.GetStageLine(stagenum);
  }
  static int64_t GetSumTotalScore(int64_t count) { return StarThresholds::GetSumTotalScore(count); }
  const std::vector<MapXML_Score_Schema>& xml_sample1() const { return thresholds_.xml_sample1(); }

 private:
  StarThresholds thresholds_;
  InitCheck init_check_{"StageScore"};
  bool unusable_ = false;
};
