/*
 * Turns the records of the score file into one "second,third" text per stage and answers lookups
 * by stage number. Records are gathered first, then one pass fills a table from them. Text lookups
 * read only that table, while line counts go straight to the records, so records added after the
 * pass can show up in line counts but not in texts until the pass runs again.
 */
#include "playfield/stage/star_thresholds.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "playfield/stage/map_id.h"

namespace {

constexpr int32_t kDefaultScoreAbove = 500000;

// The negated comparison also sends NaN to the minimum, since every comparison with NaN is false.
int32_t TruncateToInt32(float value) {
  // Records come from a file: keep absurd values inside the integer range instead of overflowing.
  if (!(value > -2147483648.0f)) return std::numeric_limits<int32_t>::min();
  // The largest int32_t has no exact float, so the bound is 2^31 itself and must be excluded with
  // >=.
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

void StarThresholds::AddRecords(const std::vector<MapXML_Score_Schema>& records) {
  for (const auto& record : records) {
    // Must run before the push_back: the current size is the index the record is about to get.
    // try_emplace keeps an existing entry, so a duplicate stage is stored but never looked up.
    first_index_.try_emplace(record.Stage, xml_sample1_.size());
    xml_sample1_.push_back(record);
  }
}

const MapXML_Score_Schema* StarThresholds::FirstRecord(int32_t stage) const {
  const auto it = first_index_.find(stage);
  return it == first_index_.end() ? nullptr : &xml_sample1_[it->second];
}

int64_t StarThresholds::GetSumTotalScore(int64_t n) {
  // A negative count would otherwise give a positive score, such as 10 for n = -2. For n = 4 the
  // formula gives 80 + 30 - 10 = 100, which is 10 + 20 + 30 + 40.
  if (n <= 0) return 0;
  return 20 * n + 10 * ((n - 1) * (n - 2) / 2) - 10;
}

// Record "37,108,0,12" has n = 108 and sum 58860, so q = 4905; third is 7357.5 cut to 7357, second
// is 4855.62 cut to 4855, and the text is "4855,7357".
std::string StarThresholds::ThresholdText(const MapXML_Score_Schema& record) {
  const int64_t n = static_cast<int64_t>(record.Total) - record.Blank;
  const int64_t sum = GetSumTotalScore(n);
  const int64_t q = record.LineCount == 0 ? 0 : sum / record.LineCount;
  const int32_t q32 = static_cast<int32_t>(std::clamp<int64_t>(
      q, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  // Both steps in single precision, as the shipped thresholds were computed.
  const int32_t third = TruncateToInt32(static_cast<float>(q32) * 1.5f);
  const int32_t second = TruncateToInt32(static_cast<float>(third) * 0.66f);
  return std::to_string(second) + "," + std::to_string(third);
}

void StarThresholds::Initialize() {
  m_scoredata_.assign(kHighestStage, std::string());
  int missing = 0;
  int first_missing = 0;
  for (int32_t stage = 1; stage <= kHighestStage; ++stage) {
    const MapXML_Score_Schema* record = FirstRecord(stage);
    if (record == nullptr) {
      if (missing++ == 0) first_missing = stage;
      m_scoredata_[stage - 1] = "0,0";
      continue;
    }
    m_scoredata_[stage - 1] = ThresholdText(*record);
  }
  if (missing > 0) {
    spdlog::warn("stage score file lacks {} of the stages 1 to {} (first: {}); they get 0,0",
                 missing, kHighestStage, first_missing);
  }
  initialized_ = true;
}

std::string StarThresholds::GetScore(int32_t stagenum) const {
  if (!initialized_) return "0,0";
  // Tested before the range check, which would answer "0,0" for these numbers; 500000 itself still
  // gets "0,0".
  if (stagenum > kDefaultScoreAbove) return "2000,3000";
  if (stagenum < 1 || stagenum > kHighestStage) return "0,0";
  return m_scoredata_[stagenum - 1];
}

int32_t StarThresholds::GetStageLine(int32_t stagenum) const {
  if (stagenum > kDefaultScoreAbove) return 70;
  const MapXML_Score_Schema* record = FirstRecord(stagenum);
  return record == nullptr ? 0 : record->LineCount;
}
