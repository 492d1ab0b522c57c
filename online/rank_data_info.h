#pragma once
// The rank list of a rank-list reply and its rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordWriter;
class RecordReader;

// One row. Rank 1 is the top place; in MyRank, -1 or 0 means no place in the list.
struct RankDataInfo2 {
  int32_t Rank = 0;
  int32_t Stage = 0;
  int32_t Star = 0;
  int32_t Flag = 0;
  std::string NickName;

  void Serialize(RecordWriter& w) const;
  bool Deserialize(RecordReader& r);
  bool operator==(const RankDataInfo2&) const = default;

  // A row of TopRankList is the JSON text of a row; missing members stay 0 or empty, unknown
  // ones are ignored. Nothing for an empty text, malformed JSON or members of the wrong type.
  static std::optional<RankDataInfo2> FromJson(std::string_view text);
};

struct RankDataInfo {
  std::vector<std::string> TopRankList;  // one JSON row per element; "" is no row
  RankDataInfo2 MyRank;
  int64_t NextChangeTime = 0;  // ticks; the list stays current until then

  void Serialize(RecordWriter& w) const;
  bool Deserialize(RecordReader& r);
  bool operator==(const RankDataInfo&) const = default;
};
