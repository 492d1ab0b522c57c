// The ranking exchanges end to end: RankingMgr and Client in a headless run, over the real
// transport, against the test ranking server (or, for the plain success paths, against the
// server named by ZENTROVALLE_TEST_RANKING_SERVER).
#include <gtest/gtest.h>

#include "core/save_data_utility.h"
#include "core/time_manager.h"
#include "online/app_version.h"
#include "online/packet_processor.h"
#include "playfield/stage/stage_score.h"
#include "tests/online/ranking_rig.h"

using namespace ranking_test;
namespace code = ranking_peer::code;

namespace {

constexpr int kFps = 60;

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// ---- the success paths

TEST(RankingExchange, FirstVersionCheckAcceptedEndsItsConnection) {
  ranking_peer::Options opt;
  opt.script.disable_ads = true;
  Rig rig(opt, Peer::Standard);
  rig.mgr->start_CheckServerVersion();
  EXPECT_TRUE(rig.account->m_Receive_First_ConnectServer);
  ASSERT_GE(rig.StepUntil([&] { return !rig.account->m_Receive_First_ConnectServer; }, 600), 0);
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(rig.loading_opens, 0);  // the boot check covers nothing
  // The wait also ends without a reply and warns nothing: only the verdict proves an answer.
  EXPECT_EQ(rig.account->Connected_Server, 1);
  if (rig.external) return;
  EXPECT_TRUE(rig.account->DisableAds);
  EXPECT_FALSE(rig.account->Rank_SandIsEnd);  // stopped
  EXPECT_FALSE(rig.client().CheckConnect());
  auto requests = rig.server->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].type, "RequestCheckServerVersionData_v93");
  EXPECT_EQ(requests[0].fields["Version"], std::string(kAppVersion));
  EXPECT_EQ(requests[0].fields["OS"], "Linux");
}

// A nickname creation without a version verdict: one connection for the version check and the
// nickname, then the rank lists on a new one; the record and its rows end up in Account.
TEST(RankingExchange, NicknameChainThenRankListsOnANewConnection) {
  ranking_peer::Options opt;
  opt.script.global_rows = 30;
  opt.script.country_rows = 4;
  Rig rig(opt, Peer::Standard);
  Account& a = *rig.account;
  a.MarkRecordReady();
  a.m_SendServer_TempNickname = "새닉네임";
  a.RankingFlag = 42;
  a.lastclearstage = -3;  // repaired to 0 when sent
  a.m_allstarcount = 77;
  a.DeviceLanguage = "KR";
  a.purchasingList = {3, 5};
  a.useBallADCounter = 4;
  a.m_myjewel = 1500;
  a.m_playtime = 3600.5f;
  a.m_userid = "cs-9";

  rig.mgr->Check_SendServer_RequestCheckServerVersion(
      Server_ConnectType::VersionCheck_CreateNickname);
  EXPECT_TRUE(rig.loading);
  ASSERT_GE(rig.StepUntil([&] { return Has(rig.opened, "Title rank list"); }, 1200), 0);
  rig.StepUntilIdle();

  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_FALSE(rig.loading);
  EXPECT_EQ(a.RankingNickname, "새닉네임");
  EXPECT_TRUE(Has(rig.opened, "close popup"));
  EXPECT_EQ(a.Connected_Server, 1);
  EXPECT_FALSE(a.Rank_SandIsEnd);
  ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data);
  ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList);
  if (rig.external) return;

  EXPECT_EQ(a.RankingNicknameTime.ticks(), ranking_peer::Script{}.server_ticks);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList->size(), 30u);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList_Conutry->size(),
            4u);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList->at(0).NickName,
            "player1");
  EXPECT_EQ(
      rig.mgr->state().m_Receive_SendServer_RequestRankList_Data->RankDataInfo.MyRank.NickName,
      "me");

  EXPECT_EQ(rig.RequestTypes(),
            (std::vector<std::string>{"RequestCheckServerVersionData_v93", "RequestRankData_v93",
                                      "RequestRankListData_v93"}));
  EXPECT_EQ(rig.server->GetCounters().accepted, 2);
  EXPECT_EQ(rig.server->GetCounters().bad_requests, 0);
  auto requests = rig.server->Requests();
  auto& nick = requests[1].fields;
  EXPECT_EQ(nick["NickName"], "새닉네임");
  EXPECT_EQ(nick["Country"], "42");
  EXPECT_EQ(nick["HighStage"], "0");
  EXPECT_EQ(nick["HighStar"], "77");
  EXPECT_EQ(nick["Country2"], "KR");
  EXPECT_EQ(nick["paylist"], "{\"Paylist\":[3,5]}");
  EXPECT_EQ(nick["UseBallAD"], "4");
  EXPECT_EQ(nick["Carat"], "1500");
  EXPECT_EQ(nick["PlayTime"], "3600.5");
  EXPECT_EQ(nick["CSID"], "cs-9");
  auto& list = requests[2].fields;
  EXPECT_EQ(list["NickName"], "새닉네임");
  EXPECT_EQ(list["NickTime"], std::to_string(ranking_peer::Script{}.server_ticks));

  // The nickname was stored with the record.
  auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->rankingnickname, "새닉네임");
}

// Each exchange makes its own connection; the handlers are subscribed once for the run.
TEST(RankingExchange, EveryExchangeReconnectsAndSubscribesOnce) {
  Rig rig({}, Peer::Standard);
  rig.pace = 5ms;  // the submit waits only 30 frames for its connection
  Account& a = *rig.account;
  a.RankingNickname = "me";
  rig.mgr->start_CheckServerVersion();
  rig.StepUntilIdle();
  ASSERT_EQ(a.Connected_Server, 1);
  EXPECT_FALSE(a.Rank_SandIsEnd);

  rig.mgr->Check_SendServer_RequestRankList();
  rig.StepUntilIdle();
  EXPECT_TRUE(Has(rig.opened, "Title rank list"));
  EXPECT_FALSE(a.Rank_SandIsEnd);

  rig.mgr->Check_SendServer_RequestReflashRankList();
  // The submit has no waiting routine once it is sent; its reply stops the connection.
  ASSERT_GE(rig.StepUntil([&] { return rig.routines() == 0 && !a.Rank_SandIsEnd; }, 600), 0);
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(rig.client().handler_subscriptions(), 1);
  if (rig.external) return;
  EXPECT_EQ(rig.server->GetCounters().accepted, 3);
  EXPECT_EQ(rig.RequestTypes().back(), "RequestReflashRankData_v93");
  EXPECT_EQ(rig.server->Requests().back().fields["NickName"], "me");
}

// Loss, duplication and reordering in both directions: the whole chain still completes, with
// every request and reply taken once.
TEST(RankingExchange, NicknameChainThroughLossAndReordering) {
  ranking_peer::Options opt;
  opt.script.global_rows = 100;
  opt.script.nickname_padding = 40;  // a fragmented list
  opt.faults.loss = 0.2;
  opt.faults.reorder = 0.2;
  opt.faults.duplicate = 0.1;
  opt.faults.seed = 77;
  Rig rig(opt);
  Account& a = *rig.account;
  a.m_SendServer_TempNickname = "lossy";
  rig.mgr->Check_SendServer_RequestCheckServerVersion(
      Server_ConnectType::VersionCheck_CreateNickname);
  // Frames paced at 4 ms, so the waits leave the transport seconds of real time.
  ASSERT_GE(rig.StepUntilIdle(4000, 4ms), 0);
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(rig.opened, (std::vector<std::string>{"close popup", "Title rank list"}));
  EXPECT_EQ(a.RankingNickname, "lossy");
  EXPECT_EQ(rig.RequestTypes(),
            (std::vector<std::string>{"RequestCheckServerVersionData_v93", "RequestRankData_v93",
                                      "RequestRankListData_v93"}));
  ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList->size(), 100u);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList->back().Rank,
            100);
}

// ---- server results, by number

TEST(RankingExchange, NicknameResults) {
  struct Case {
    int32_t error;
    std::vector<int> warnings;
    bool block, block2, popup_closed;
  } cases[] = {
      {code::SameNickname, {13}, false, false, false},
      {code::BlockData, {12}, true, false, true},
      {code::NoRegisterData, {1}, false, false, false},
      {code::LowVersion, {15}, false, false, false},
      {code::BlockData2, {14}, false, true, true},
      {code::DataChanging, {}, false, false, false},
      {code::Invalid, {}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ranking_peer::Options opt;
    opt.script.nickname_error = c.error;
    Rig rig(opt);
    rig.account->Connected_Server = 1;
    rig.account->m_SendServer_TempNickname = "cand";
    rig.mgr->Check_SendServer_CreateNickname();
    ASSERT_GE(rig.StepUntilIdle(), 0);
    EXPECT_EQ(rig.warnings, c.warnings);
    EXPECT_EQ(rig.account->RankBlock, c.block);
    EXPECT_EQ(rig.account->RankBlock2, c.block2);
    EXPECT_EQ(Has(rig.opened, "close popup"), c.popup_closed);
    EXPECT_EQ(rig.account->RankingNickname, "");
    EXPECT_FALSE(rig.loading);
    EXPECT_FALSE(rig.account->Rank_SandIsEnd);
    EXPECT_EQ(rig.RequestTypes(), std::vector<std::string>{"RequestRankData_v93"});
  }
}

TEST(RankingExchange, RankListResults) {
  const int64_t server_ticks = ranking_peer::Script{}.server_ticks;
  const int64_t old_ticks = 630000000000000000LL;
  struct Case {
    int32_t error;
    const char* scene;
    std::vector<int> warnings;
    std::vector<std::string> opened;
    bool nickname_kept, block, block2;
    int64_t nickname_ticks;
  } cases[] = {
      {code::Success, "Title", {}, {"Title rank list"}, true, false, false, old_ticks},
      {code::Success, "Game", {}, {"Game rank list"}, true, false, false, old_ticks},
      {code::Success, "Elsewhere", {}, {}, true, false, false, old_ticks},
      {code::DataChanging, "Title", {}, {"Title rank list"}, true, false, false, old_ticks},
      {code::SameNickname, "Title", {}, {"Title rank list"}, true, false, false, old_ticks},
      {code::Invalid, "Game", {}, {"Game rank list"}, true, false, false, old_ticks},
      {code::DifferentData2, "Title", {}, {"Title rank list"}, true, false, false, server_ticks},
      {code::NoRegisterData, "Title", {}, {"Title nickname"}, false, false, false, 0},
      {code::DifferentData, "Game", {}, {"Game nickname"}, false, false, false, 0},
      {code::DifferentData, "Elsewhere", {}, {}, false, false, false, 0},
      {code::BlockData, "Title", {12}, {}, true, true, false, old_ticks},
      {code::LowVersion, "Title", {15}, {}, true, false, false, old_ticks},
      {code::BlockData2, "Title", {14}, {}, true, false, true, old_ticks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.error) + " in " + c.scene);
    ranking_peer::Options opt;
    opt.script.rank_list_error = c.error;
    Rig rig(opt, Peer::Scripted, c.scene);
    Account& a = *rig.account;
    a.MarkRecordReady();
    a.Connected_Server = 1;
    a.RankingNickname = "me";
    a.RankingNicknameTime = DateTime::FromTicks(old_ticks);
    const bool expect_drop = !c.nickname_kept;
    if (expect_drop) a.RankBlock = a.RankBlock2 = true;  // dropped with the nickname
    rig.mgr->Check_SendServer_RequestRankList();
    ASSERT_GE(rig.StepUntilIdle(), 0);
    EXPECT_EQ(rig.warnings, c.warnings);
    EXPECT_EQ(rig.opened, c.opened);
    EXPECT_EQ(a.RankingNickname, c.nickname_kept ? "me" : "");
    EXPECT_EQ(a.RankBlock, c.block);
    EXPECT_EQ(a.RankBlock2, c.block2);
    EXPECT_EQ(a.RankingNicknameTime,
              expect_drop ? Account::kRankingEpoch() : DateTime::FromTicks(c.nickname_ticks));
    EXPECT_FALSE(rig.loading);
    EXPECT_FALSE(a.Rank_SandIsEnd);
    // The reply is kept, whatever it said, as the cached list.
    ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data);
    EXPECT_EQ(
        static_cast<int>(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data->ErrorCode),
        c.error);
    if (expect_drop) {
      auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->rankingnickname, "");
    }
  }
}

TEST(RankingExchange, VersionResults) {
  struct Case {
    Server_ConnectType type;
    int32_t error;
    int connected_server;
    std::vector<int> warnings;
    std::vector<std::string> requests;
    bool connection_kept;
  } cases[] = {
      {Server_ConnectType::First_VersionCheck,
       code::LowVersion,
       2,
       {},
       {"RequestCheckServerVersionData_v93"},
       false},
      {Server_ConnectType::VersionCheck_RequestRankList,
       code::LowVersion,
       2,
       {15},
       {"RequestCheckServerVersionData_v93"},
       false},
      {Server_ConnectType::VersionCheck_CreateNickname,
       code::LowVersion,
       2,
       {15},
       {"RequestCheckServerVersionData_v93"},
       false},
      // No verdict: nothing more is sent and the connection waits for the next exchange.
      {Server_ConnectType::First_VersionCheck,
       code::DataChanging,
       0,
       {},
       {"RequestCheckServerVersionData_v93"},
       true},
      {Server_ConnectType::VersionCheck_RequestRankList,
       code::BlockData,
       0,
       {},
       {"RequestCheckServerVersionData_v93"},
       true},
      {Server_ConnectType::VersionCheck_RequestRankList,
       code::Success,
       1,
       {},
       {"RequestCheckServerVersionData_v93", "RequestRankListData_v93"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.error));
    ranking_peer::Options opt;
    opt.script.version_error = c.error;
    opt.script.disable_ads = true;
    Rig rig(opt);
    Account& a = *rig.account;
    a.RankingNickname = "me";
    if (c.type == Server_ConnectType::First_VersionCheck) {
      rig.mgr->start_CheckServerVersion();
    } else {
      rig.mgr->Check_SendServer_RequestCheckServerVersion(c.type);
    }
    ASSERT_GE(rig.StepUntilIdle(), 0);
    EXPECT_EQ(a.Connected_Server, c.connected_server);
    EXPECT_EQ(rig.warnings, c.warnings);
    EXPECT_EQ(rig.RequestTypes(), c.requests);
    EXPECT_TRUE(a.DisableAds);  // whatever the result
    EXPECT_FALSE(a.m_Receive_First_ConnectServer);
    EXPECT_FALSE(rig.loading);
    EXPECT_EQ(a.Rank_SandIsEnd, c.connection_kept);
    EXPECT_EQ(rig.client().CheckConnect(), c.connection_kept);
  }
}

// A version check that found no verdict leaves its connection up; the next exchange reuses it
// without connecting again.
TEST(RankingExchange, NextExchangeReusesAStandingConnection) {
  ranking_peer::Options opt;
  opt.script.version_error = code::DataChanging;
  Rig rig(opt);
  rig.account->RankingNickname = "me";
  rig.mgr->start_CheckServerVersion();
  rig.StepUntilIdle();
  ASSERT_TRUE(rig.client().CheckConnect());
  rig.account->Connected_Server = 1;
  rig.mgr->Check_SendServer_RequestRankList();
  // Sent at once: no connection wait ran.
  EXPECT_EQ(rig.RequestTypes().size(), 1u);
  rig.StepUntilIdle();
  EXPECT_TRUE(Has(rig.opened, "Title rank list"));
  EXPECT_EQ(rig.server->GetCounters().accepted, 1);
}

// The manager and the client outlive scene loads; the scene active when the reply is handled
// decides which screen opens.
TEST(RankingExchange, ExchangeSurvivesASceneLoad) {
  ranking_peer::Options opt;
  opt.script.reply_delay = std::chrono::milliseconds(100);
  Rig rig(opt);
  rig.account->Connected_Server = 1;
  rig.account->RankingNickname = "me";
  RankingMgr* mgr = rig.mgr;
  mgr->Check_SendServer_RequestRankList();
  rig.account->select_stagenum = 1;  // a stage the play scene can open
  StageScore::Instance()->Initialize();
  rig.h.engine().scenes().Load("Game");
  rig.StepUntilIdle();
  EXPECT_EQ(RankingMgr::InstanceOrNull(), mgr);
  EXPECT_EQ(rig.h.engine().scenes().active_name(), "Game");
  EXPECT_EQ(rig.opened, std::vector<std::string>{"Game rank list"});
}

// ---- the record submit

TEST(RankingExchange, SubmitEndsWithItsReplyAndDropsAKeptNotRegisteredList) {
  ranking_peer::Options opt;
  opt.script.rank_list_error = code::NoRegisterData;
  Rig rig(opt);
  rig.pace = 5ms;  // the submit waits only 30 frames for its connection
  Account& a = *rig.account;
  a.Connected_Server = 1;
  a.RankingNickname = "me";
  rig.mgr->Check_SendServer_RequestRankList();
  rig.StepUntilIdle();
  ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data);  // says NoRegisterData
  a.RankingNickname = "me";  // a new nickname was made

  rig.mgr->Check_SendServer_RequestReflashRankList();
  EXPECT_FALSE(rig.loading);
  ASSERT_GE(rig.StepUntil([&] { return rig.routines() == 0 && !a.Rank_SandIsEnd; }, 600), 0);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data, nullptr);
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(rig.RequestTypes().back(), "RequestReflashRankData_v93");
}

TEST(RankingExchange, SubmitWithoutReplyLeavesTheConnectionSilently) {
  ranking_peer::Options opt;
  opt.script.answer_submit = false;
  Rig rig(opt);
  rig.pace = 5ms;
  rig.account->RankingNickname = "me";
  rig.mgr->Check_SendServer_RequestReflashRankList();
  ASSERT_GE(rig.StepUntil([&] { return rig.server->Requests().size() == 1; }, 600), 0);
  rig.StepFrames(120);
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_TRUE(rig.account->Rank_SandIsEnd);
  EXPECT_TRUE(rig.client().CheckConnect());
}

// Two exchanges share the one connection: the submit's reply stops it while the rank lists
// are still on their way, so the rank-list wait ends on its time-out.
TEST(RankingExchange, AnExchangeEndingFirstStopsTheConnectionForTheOther) {
  ranking_peer::Options opt;
  opt.script.version_error = code::DataChanging;  // leaves a standing connection
  Rig rig(opt);
  Account& a = *rig.account;
  a.RankingNickname = "me";
  rig.mgr->start_CheckServerVersion();
  rig.StepUntilIdle();
  ASSERT_TRUE(rig.client().CheckConnect());

  auto script = ranking_peer::Script{};
  script.answer_rank_list = false;
  rig.server->SetScript(script);
  a.Connected_Server = 1;
  rig.mgr->Check_SendServer_RequestRankList();
  rig.mgr->Check_SendServer_RequestReflashRankList();
  ASSERT_GE(rig.StepUntil([&] { return !a.Rank_SandIsEnd; }, 600), 0);  // the submit's reply
  rig.StepUntilIdle();
  EXPECT_EQ(rig.warnings, std::vector<int>{18});
  EXPECT_FALSE(a.m_Receive_SendServer_RequestRankList);
  EXPECT_TRUE(rig.opened.empty());
}

// ---- no server, no connection, no reply: the waits and their clocks

TEST(RankingExchange, NoServerEachExchangeEndsOnItsConnectionWait) {
  struct Case {
    const char* what;
    std::function<void(RankingMgr&)> start;
    float seconds;  // at 60 frames a second
    std::vector<int> warnings;
  } cases[] = {
      {"first version check", [](RankingMgr& m) { m.start_CheckServerVersion(); }, 5.0f, {}},
      {"submit", [](RankingMgr& m) { m.Check_SendServer_RequestReflashRankList(); }, 0.5f, {}},
      {"rank lists", [](RankingMgr& m) { m.Check_SendServer_RequestRankList(); }, 10.0f, {18}},
      {"nickname", [](RankingMgr& m) { m.Check_SendServer_CreateNickname(); }, 10.0f, {18}},
      {"version then rank lists",
       [](RankingMgr& m) {
         m.Check_SendServer_RequestCheckServerVersion(
             Server_ConnectType::VersionCheck_RequestRankList);
       },
       10.0f,
       {18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig({}, Peer::Absent);
    c.start(*rig.mgr);
    const int frames = rig.StepUntilIdle();
    // The limit, then the first frame above it, then 0.05 s.
    const int expected = static_cast<int>(c.seconds * kFps) + 3;
    EXPECT_NEAR(frames, expected, 2);
    EXPECT_EQ(rig.warnings, c.warnings);
    EXPECT_FALSE(rig.loading);
    EXPECT_FALSE(rig.account->m_Receive_First_ConnectServer);
    EXPECT_FALSE(rig.account->Rank_SandIsEnd);
    EXPECT_EQ(rig.account->Connected_Server, 0);
  }
}

TEST(RankingExchange, ConnectionWaitsRunOnTheirOwnClock) {
  // Paused time: the 10 s real-time wait of a player's exchange still ends, but its last
  // 0.05 s wait is scaled and holds the warning until time runs again.
  {
    Rig rig({}, Peer::Absent);
    TimeManager::Instance()->Pause();
    rig.mgr->Check_SendServer_RequestRankList();
    ASSERT_TRUE(rig.loading);
    rig.StepFrames(10 * kFps + 5);
    EXPECT_FALSE(rig.loading);
    EXPECT_TRUE(rig.warnings.empty());
    TimeManager::Instance()->Resume();
    EXPECT_LE(rig.StepUntilIdle(), 4);
    EXPECT_EQ(rig.warnings, std::vector<int>{18});
  }
  // Paused time: the submit's 0.5 s scaled wait does not advance at all.
  {
    Rig rig({}, Peer::Absent);
    TimeManager::Instance()->Pause();
    rig.mgr->Check_SendServer_RequestReflashRankList();
    rig.StepFrames(2 * kFps);
    EXPECT_EQ(rig.account->m_SendServer_ConnectServertime, 0.0f);
    EXPECT_EQ(rig.routines(), 1u);
    TimeManager::Instance()->Resume();
    EXPECT_NEAR(rig.StepUntilIdle(), 33, 2);
  }
  // Sped-up time: the first version check's 5 s scaled wait ends after 5 / 1.5 s.
  {
    Rig rig({}, Peer::Absent);
    TimeManager::Instance()->AccelStart();
    rig.mgr->start_CheckServerVersion();
    EXPECT_NEAR(rig.StepUntilIdle(), 5 * kFps / 1.5 + 2, 2);
    TimeManager::Instance()->AccelEnd();
  }
  // Sped-up time leaves the real-time wait at 10 s.
  {
    Rig rig({}, Peer::Absent);
    TimeManager::Instance()->AccelStart();
    rig.mgr->Check_SendServer_CreateNickname();
    EXPECT_NEAR(rig.StepUntilIdle(), 10 * kFps + 2, 2);
    TimeManager::Instance()->AccelEnd();
  }
}

// A server that accepts the connection but never answers: the reply waits run out.
TEST(RankingExchange, NoReplyEndsOnTheReplyWait) {
  struct Case {
    const char* what;
    std::function<void(ranking_peer::Script&)> mute;
    std::function<void(RankingMgr&)> start;
    float Account::*counter;
    float reply_seconds;
  } cases[] = {
      {"version", [](auto& s) { s.answer_version = false; },
       [](RankingMgr& m) { m.start_CheckServerVersion(); },
       &Account::m_SendServer_CheckServerVersiontime, 5.0f},
      {"nickname", [](auto& s) { s.answer_nickname = false; },
       [](RankingMgr& m) { m.Check_SendServer_CreateNickname(); },
       &Account::m_SendServer_CreateNicknametime, 10.0f},
      {"rank lists", [](auto& s) { s.answer_rank_list = false; },
       [](RankingMgr& m) { m.Check_SendServer_RequestRankList(); },
       &Account::m_SendServer_CreateNicknametime, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ranking_peer::Options opt;
    c.mute(opt.script);
    Rig rig(opt);
    Account& a = *rig.account;
    a.Connected_Server = 1;
    a.RankingNickname = "me";
    c.start(*rig.mgr);
    // Count from the request: the connection takes a few frames.
    ASSERT_GE(rig.StepUntil([&] { return a.*c.counter > 0.0f; }, 300), 0);
    const int frames = rig.StepUntilIdle();
    EXPECT_NEAR(frames, static_cast<int>(c.reply_seconds * kFps) + 3, 2);
    EXPECT_EQ(rig.warnings, std::vector<int>{18});  // the first version check too
    EXPECT_EQ(rig.server->Requests().size(), 1u);
    EXPECT_FALSE(rig.loading);
    EXPECT_FALSE(a.Rank_SandIsEnd);
  }
}

// A reply that arrives after the time limit but within the last 0.05 s wait still counts; one
// that arrives after that is never delivered.
TEST(RankingExchange, ReplyDuringTheLastShortWaitCounts) {
  PacketProcessor codec;
  ResponseRankListData_v93 late;
  late.ErrorCode = ErrorCode::Success;
  late.RankDataInfo.TopRankList = {R"({"Rank":1,"NickName":"late"})"};
  const std::vector<uint8_t> message = codec.Write(late);

  for (bool in_time : {true, false}) {
    SCOPED_TRACE(in_time ? "in time" : "too late");
    ranking_peer::Options opt;
    opt.script.answer_rank_list = false;
    Rig rig(opt);
    Account& a = *rig.account;
    a.Connected_Server = 1;
    a.RankingNickname = "me";
    rig.mgr->Check_SendServer_RequestRankList();
    ASSERT_GE(rig.StepUntil([&] { return a.m_SendServer_CreateNicknametime > 0.0f; }, 300), 0);
    // Run the reply wait out without real time passing, so nothing else can arrive.
    ASSERT_GE(rig.StepUntil([&] { return a.m_SendServer_CreateNicknametime > 10.0f; }, 700, 0us),
              0);
    EXPECT_FALSE(rig.loading);  // closed at the limit
    if (!in_time) rig.StepFrames(3, 0us);
    rig.server->SendMessageToAll(message);
    std::this_thread::sleep_for(100ms);  // on the client's queue now
    rig.StepUntilIdle();
    if (in_time) {
      EXPECT_TRUE(rig.warnings.empty());
      EXPECT_EQ(rig.opened, std::vector<std::string>{"Title rank list"});
      ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList);
      EXPECT_EQ(
          rig.mgr->state().m_Receive_SendServer_RequestRankList_Data_changeList->at(0).NickName,
          "late");
    } else {
      EXPECT_EQ(rig.warnings, std::vector<int>{18});
      EXPECT_TRUE(rig.opened.empty());
      rig.StepFrames(5);
      EXPECT_FALSE(a.m_Receive_SendServer_RequestRankList);
    }
  }
}

// ---- the version-check scene's polling

namespace {
// What the version-check scene does while the first check runs: poll every 0.1 s.
struct VersionCheckPoller : zv::Component {
  int polls = 0;
  bool done = false;
  zv::Routine Wait() {
    while (Account::Instance()->m_Receive_First_ConnectServer) {
      Client::Instance()->GetDataConnect();
      ++polls;
      co_await zv::WaitSeconds(0.1f);
    }
    done = true;
  }
};
}  // namespace

TEST(RankingExchange, VersionCheckSceneTenthSecondPollsKeepTheExchangeOnTime) {
  ranking_peer::Options opt;
  opt.script.reply_delay = std::chrono::milliseconds(150);
  Rig rig(opt, Peer::Scripted, "Elsewhere");
  auto* poller = rig.h.engine()
                     .scenes()
                     .active()
                     .CreateRoot("VersionCheck")
                     ->AddComponent<VersionCheckPoller>();
  rig.mgr->start_CheckServerVersion();
  poller->StartRoutine(poller->Wait());
  // Frames of 1/60 s paced at about 4 ms of real time: the 150 ms reply takes ~40 frames.
  const int frames = rig.StepUntil([&] { return poller->done; }, 600, 4ms);
  ASSERT_GE(frames, 0);
  EXPECT_EQ(rig.account->Connected_Server, 1);
  EXPECT_TRUE(rig.warnings.empty());
  // Both callers polled; the wait counters counted frames, not polls.
  EXPECT_GT(poller->polls, 1);
  EXPECT_LT(rig.account->m_SendServer_CheckServerVersiontime, 5.0f);
  EXPECT_GT(rig.account->m_SendServer_CheckServerVersiontime, 0.0f);
  // The scene leaves at most one 0.1 s poll period after the check ended.
  EXPECT_LE(rig.StepUntilIdle(), 1);
}

TEST(RankingExchange, BackgroundSwitchesAudioOutput) {
  Rig rig;
  rig.h.engine().SendApplicationPause(true);
  EXPECT_TRUE(rig.audio_paused);
  rig.h.engine().SendApplicationPause(false);
  EXPECT_FALSE(rig.audio_paused);
}
