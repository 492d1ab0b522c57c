#pragma once
// Star thresholds and line counts of the numbered stages, computed once from the score file's
// records. The long-lived StageScore component wraps one of these.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "playfield/stage/stage_score_file.h"

class StarThresholds {
 public:
  // Appends records in file order (the first record of a stage counts).
  void AddRecords(const std::vector<MapXML_Score_Schema>& records);
  // Computes the threshold text of every stage 1 to 12000. A stage without a record gets "0,0"
  // and line count 0, with one warning for all of them.
  void Initialize();
  bool initialized() const { return initialized_; }

  // "second,third"; "0,0" before Initialize and for a stage without a record; "2000,3000" above
  // stage 500000.
  std::string GetScore(int32_t stagenum) const;
  // The stage's line count; 70 above stage 500000; 0 for a stage without a record.
  int32_t GetStageLine(int32_t stagenum) const;
  // 5·n·(n + 1): the score of n bricks when the k-th brick of a turn is worth 10·k.
  static int64_t GetSumTotalScore(int64_t count);
  // The threshold text of one record.
  static std::string ThresholdText(const MapXML_Score_Schema& record);

  const std::vector<MapXML_Score_Schema>& xml_sample1() const { return xml_sample1_; }

 private:
  const MapXML_Score_Schema* FirstRecord(int32_t stage) const;

  std::vector<MapXML_Score_Schema> xml_sample1_;
  std::unordered_map<int32_t, size_t> first_index_;
  std::vector<std::string> m_scoredata_;  // index stage - 1
  bool initialized_ = false;
};
