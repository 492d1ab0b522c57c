/*
 * Moves rank rows and the rank-list reply to and from the wire, and parses single rows from JSON
 * text. The writer is handed bare values without names, so each Deserialize has to read in exactly
 * the order its Serialize writes; MyRank is nested between the string array and the time. FromJson
 * is a separate path for the elements of TopRankList.
 */
#include "online/rank_data_info.h"

#include <nlohmann/json.hpp>

#include "core/json_int.h"
#include "online/record_reader.h"
#include "online/record_writer.h"

void RankDataInfo2::Serialize(RecordWriter& w) const {
  w.Put(Rank);
  w.Put(Stage);
  w.Put(Star);
  w.Put(Flag);
  w.PutPlainString(NickName);
}

bool RankDataInfo2::Deserialize(RecordReader& r) {
  // The chain stops at the first failed read, so after false the earlier members may already hold
  // new values.
  return r.Get(Rank) && r.Get(Stage) && r.Get(Star) && r.Get(Flag) && r.GetPlainString(NickName);
}

std::optional<RankDataInfo2> RankDataInfo2::FromJson(std::string_view text) {
  if (text.empty()) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  RankDataInfo2 row;
  // Gives false only for a present, non-null value that JsonInt rejects: {"Rank":3} yields Rank 3
  // and Stage 0, while one unusable number discards the whole row.
  auto number = [&](const char* key, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    const std::optional<int> v = JsonInt(*it);
    if (v) out = *v;
    return v.has_value();
  };
  if (!number("Rank", row.Rank) || !number("Stage", row.Stage) || !number("Star", row.Star) ||
      !number("Flag", row.Flag)) {
    return std::nullopt;
  }
  auto nick = j.find("NickName");
  if (nick != j.end() && !nick->is_null()) {
    if (!nick->is_string()) return std::nullopt;
    row.NickName = nick->get<std::string>();  // the parser only yields valid UTF-8
  }
  return row;
}

void RankDataInfo::Serialize(RecordWriter& w) const {
  w.PutStringArray(TopRankList);
  MyRank.Serialize(w);
  w.Put(NextChangeTime);
}

bool RankDataInfo::Deserialize(RecordReader& r) {
  return r.GetStringArray(TopRankList) && MyRank.Deserialize(r) && r.GetDateTicks(NextChangeTime);
}
