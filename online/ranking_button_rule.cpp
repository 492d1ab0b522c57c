/*
 * Turns the player's record, the network state and the kept reply into one decision and carries it
 * out. DecideRankingButton is a chain of early returns whose order is the priority: network,
 * blocks, missing nickname, kept reply, then the verdict of the last version check. The side
 * effects are all in ApplyRankingButton.
 */
#include "online/ranking_button_rule.h"

#include "core/account.h"
#include "online/ranking_enums.h"
#include "online/ranking_mgr.h"
#include "online/ranking_records.h"

namespace {

// The ranking manager passes 12, 14, 15 and 18 as plain numbers for the same cases, so the two
// have to stay in step.
constexpr int kNoNetwork = 18;
constexpr int kBlocked = 12;
constexpr int kBlocked2 = 14;
constexpr int kTooFewStages = 1;
constexpr int kNotRegistered = 19;
constexpr int kVersionRefused = 15;
// Players who cleared this many stages or fewer cannot make a nickname yet.
constexpr int kNicknameAfterStage = 9;

RankingButtonDecision Warn(int code) {
  return {RankingButtonAction::Warning, code};
}

// The manager stores 1 after an accepted version check and 2 after LowVersion; with any other
// value there is no verdict yet, so the check goes first.
RankingButtonDecision AskServer(int connected_server) {
  switch (connected_server) {
    case 1:
      return {RankingButtonAction::RequestRankList, 0};
    case 2:
      return Warn(kVersionRefused);
    default:
      return {RankingButtonAction::CheckServerVersion, 0};
  }
}

}  // namespace

RankingButtonDecision DecideRankingButton(const Account& account, const RankingState& kept,
                                          bool network_reachable, int64_t now_ticks) {
  if (!network_reachable) return Warn(kNoNetwork);
  if (account.RankBlock) return Warn(kBlocked);
  if (account.RankBlock2) return Warn(kBlocked2);
  if (account.RankingNickname.empty()) {
    // Strictly greater: stage 9 still gives the warning, stage 10 opens the popup.
    if (account.lastclearstage > kNicknameAfterStage)
      return {RankingButtonAction::OpenCreateNickname, 0};
    return Warn(kTooFewStages);
  }
  if (const auto& list = kept.m_Receive_SendServer_RequestRankList_Data) {
    // Tested before the time, so this warning does not lapse with NextChangeTime; it lasts until
    // the kept reply is replaced or dropped.
    if (list->ErrorCode == ErrorCode::NoRegisterData) return Warn(kNotRegistered);
    if (now_ticks <= list->RankDataInfo.NextChangeTime)
      return {RankingButtonAction::OpenRankList, 0};
  }
  return AskServer(account.Connected_Server);
}

void ApplyRankingButton(const RankingButtonDecision& decision,
                        const std::function<void()>& open_create_nickname,
                        const std::function<void()>& open_rank_list) {
  switch (decision.action) {
    case RankingButtonAction::Warning:
      RankingMgr::Instance()->PlayWarningPanel(decision.warning);
      return;
    case RankingButtonAction::OpenCreateNickname:
      // Calling an empty std::function would throw, so a missing opener does nothing.
      if (open_create_nickname) open_create_nickname();
      return;
    case RankingButtonAction::OpenRankList:
      if (open_rank_list) open_rank_list();
      return;
    case RankingButtonAction::RequestRankList:
      RankingMgr::Instance()->Check_SendServer_RequestRankList();
      return;
    case RankingButtonAction::CheckServerVersion:
      RankingMgr::Instance()->Check_SendServer_RequestCheckServerVersion(
          Server_ConnectType::VersionCheck_RequestRankList);
      return;
  }
}
