#include <spdlog/spdlog.h>

#include "online/ranking_state.h"

namespace {
// Rows of one list; an empty element is no row, and an element that is not a row's JSON text
// is left out (the server's text is never trusted to be well formed).
std::shared_ptr<std::vector<RankDataInfo2>> RowsOf(const RankDataInfo& list) {
  auto rows = std::make_shared<std::vector<RankDataInfo2>>();
  rows->reserve(list.TopRankList.size());
  int bad = 0;
  for (const std::string& text : list.TopRankList) {
    if (text.empty()) continue;
    if (auto row = RankDataInfo2::FromJson(text)) {
      rows->push_back(std::move(*row));
    } else {
      ++bad;
    }
  }
  if (bad > 0) spdlog::warn("ranking: {} rank rows were not readable and were left out", bad);
  return rows;
}
}  // namespace

void RankingState::Change_RequestRankList_Data() {
  if (!m_Receive_SendServer_RequestRankList_Data) return;
  m_Receive_SendServer_RequestRankList_Data_changeList =
      RowsOf(m_Receive_SendServer_RequestRankList_Data->RankDataInfo);
  m_Receive_SendServer_RequestRankList_Data_changeList_Conutry =
      RowsOf(m_Receive_SendServer_RequestRankList_Data->RankDataInfo_MyCountry);
}
