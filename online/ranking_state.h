#pragma once
// What the ranking exchanges keep between them, held by RankingMgr. Not saved.
#include <memory>
#include <vector>

#include "online/rank_data_info.h"
#include "online/ranking_enums.h"
#include "online/ranking_records.h"

struct RankingState {
  // What to send once the connection stands; None until an exchange sets it.
  Server_ConnectType m_Server_ConnectType{};
  // The last reply of each kind, or none. The client's kept instances: a later reply of the
  // same kind overwrites them in place. The rank-list reply also serves as the cached list.
  std::shared_ptr<ResponseCheckServerVersion_v93> m_Receive_SendServer_CheckServerVersion_Data;
  std::shared_ptr<ResponseInputData_v93> m_Receive_SendServer_CreateNickname_Data;
  std::shared_ptr<ResponseRankListData_v93> m_Receive_SendServer_RequestRankList_Data;
  // The rows of the last rank-list reply (global, country); none before the first.
  std::shared_ptr<std::vector<RankDataInfo2>> m_Receive_SendServer_RequestRankList_Data_changeList;
  std::shared_ptr<std::vector<RankDataInfo2>>
      m_Receive_SendServer_RequestRankList_Data_changeList_Conutry;
  // Turns the kept rank-list reply's row texts into the two row lists (rank_list_rows.cpp).
  void Change_RequestRankList_Data();
};
