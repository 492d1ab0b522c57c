/*
 * Checks the choice behind the ranking button separately from the screens it opens. Each table row
 * fills a fresh Account and RankingState, and DecideRankingButton gets the network state and the
 * time as arguments, so no server or clock is involved. The second test hands finished decisions
 * to ApplyRankingButton and counts which opener runs.
 */
#include "online/ranking_button_rule.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/account.h"
#include "online/ranking_records.h"
#include "online/ranking_state.h"

namespace {

using A = RankingButtonAction;

// A fixed present moment; the rows give only offsets from it, so results do not depend on when the
// test runs.
constexpr int64_t kNow = 638'400'000'000'000'000;

// The rows are filled by position, so a field added or moved here has to be changed in every row
// too.
struct Case {
  const char* what;
  bool network;
  bool block, block2;
  const char* nickname;
  int cleared;
  // The kept rank-list reply: none, or its code and its next change relative to now.
  bool kept;
  ErrorCode code;
  // Used only when kept is set. 0 is still current, while -1, a single tick past, is out of date.
  int64_t next_change_from_now;
  // Matters once no current reply is kept: 1 requests the list, 0 checks the server version first,
  // and 2 is refused with warning 15.
  int connected;
  RankingButtonDecision expected;
};

TEST(RankingButtonRule, FirstRuleThatAppliesDecides) {
  const ErrorCode ok = ErrorCode::Success;
  // The early rows set the conditions of later rules as well, which proves the order: without a
  // network the answer is 18 even though both blocks are on and the nickname is empty.
  const Case cases[] = {
      {"no network beats everything", false, true, true, "", 99, true, ok, 1, 1, {A::Warning, 18}},
      {"blocked", true, true, true, "n", 99, true, ok, 1, 1, {A::Warning, 12}},
      {"blocked by the second rule", true, false, true, "n", 99, true, ok, 1, 1, {A::Warning, 14}},
      {"no nickname, 10 cleared",
       true,
       false,
       false,
       "",
       10,
       false,
       ok,
       0,
       1,
       {A::OpenCreateNickname, 0}},
      {"no nickname, 9 cleared", true, false, false, "", 9, false, ok, 0, 1, {A::Warning, 1}},
      {"no nickname, negative progress",
       true,
       false,
       false,
       "",
       -5,
       false,
       ok,
       0,
       1,
       {A::Warning, 1}},
      {"kept reply: not registered",
       true,
       false,
       false,
       "n",
       50,
       true,
       ErrorCode::NoRegisterData,
       100,
       1,
       {A::Warning, 19}},
      {"kept reply still current",
       true,
       false,
       false,
       "n",
       50,
       true,
       ok,
       100,
       2,
       {A::OpenRankList, 0}},
      {"kept reply current to the tick",
       true,
       false,
       false,
       "n",
       50,
       true,
       ok,
       0,
       2,
       {A::OpenRankList, 0}},
      {"kept reply out of date, connected",
       true,
       false,
       false,
       "n",
       50,
       true,
       ok,
       -1,
       1,
       {A::RequestRankList, 0}},
      {"kept reply out of date, unchecked",
       true,
       false,
       false,
       "n",
       50,
       true,
       ok,
       -1,
       0,
       {A::CheckServerVersion, 0}},
      {"kept reply out of date, refused",
       true,
       false,
       false,
       "n",
       50,
       true,
       ok,
       -1,
       2,
       {A::Warning, 15}},
      {"no reply, connected",
       true,
       false,
       false,
       "n",
       50,
       false,
       ok,
       0,
       1,
       {A::RequestRankList, 0}},
      {"no reply, unchecked",
       true,
       false,
       false,
       "n",
       50,
       false,
       ok,
       0,
       0,
       {A::CheckServerVersion, 0}},
      {"no reply, refused", true, false, false, "n", 12, false, ok, 0, 2, {A::Warning, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Account a;
    RankingState kept;
    a.RankBlock = c.block;
    a.RankBlock2 = c.block2;
    a.RankingNickname = c.nickname;
    a.lastclearstage = c.cleared;
    a.Connected_Server = c.connected;
    // Without a kept reply the pointer stays empty, and the code and offset in that row have no
    // effect.
    if (c.kept) {
      auto reply = std::make_shared<ResponseRankListData_v93>();
      reply->ErrorCode = c.code;
      reply->RankDataInfo.NextChangeTime = kNow + c.next_change_from_now;
      kept.m_Receive_SendServer_RequestRankList_Data = reply;
    }
    EXPECT_EQ(DecideRankingButton(a, kept, c.network, kNow), c.expected);
  }
}

// The list opener is asked for twice but counted once, because the second call passes no opener.
TEST(RankingButtonRule, ScreensGoThroughTheCallersOpeners) {
  int nickname = 0, list = 0;
  auto open_nickname = [&] { ++nickname; };
  auto open_list = [&] { ++list; };
  ApplyRankingButton({A::OpenCreateNickname, 0}, open_nickname, open_list);
  ApplyRankingButton({A::OpenRankList, 0}, open_nickname, open_list);
  ApplyRankingButton({A::OpenRankList, 0}, open_nickname, nullptr);  // no opener: nothing
  EXPECT_EQ(nickname, 1);
  EXPECT_EQ(list, 1);
}

}  // namespace
