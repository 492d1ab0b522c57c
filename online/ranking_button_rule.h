#pragma once
// What the ranking button does, the same in the lobby and on the end-of-play screen: the
// first rule that applies picks a warning, one of the two ranking screens, or an exchange
// with the ranking server. The decision is a pure function of the record, the network and
// the clock; ApplyRankingButton carries it out.
#include <cstdint>
#include <functional>

class Account;
struct RankingState;

enum class RankingButtonAction {
  Warning,             // RankingMgr::PlayWarningPanel(warning)
  OpenCreateNickname,  // the caller's nickname popup
  OpenRankList,        // the caller's rank list, showing the kept reply
  RequestRankList,     // RankingMgr::Check_SendServer_RequestRankList()
  CheckServerVersion,  // the version check, then the rank list
};

struct RankingButtonDecision {
  RankingButtonAction action = RankingButtonAction::Warning;
  int warning = 0;  // the warning code for Warning, else 0
  bool operator==(const RankingButtonDecision&) const = default;
};

// `now_ticks` is the local time (DateTime ticks) compared with the kept reply's
// NextChangeTime (in `kept`): a list is shown again from the kept reply until that time has
// passed.
RankingButtonDecision DecideRankingButton(const Account& account, const RankingState& kept,
                                          bool network_reachable, int64_t now_ticks);

// Runs the decision: warnings and exchanges through the ranking manager, the screens through
// the caller's openers.
void ApplyRankingButton(const RankingButtonDecision& decision,
                        const std::function<void()>& open_create_nickname,
                        const std::function<void()>& open_rank_list);
