// The ranking client's connection rules: polling on and off, reconnecting, parse errors in a
// poll, the settings it connects with and the key it never logs.
#include <gtest/gtest.h>

#include <sstream>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "online/packet_processor.h"
#include "online/ranking_settings.h"
#include "tests/online/ranking_rig.h"

using namespace ranking_test;

namespace {

// Starts the client and steps until the connected event has been delivered.
bool Connect(Rig& rig) {
  rig.client().Client_Start();
  return rig.StepUntil([&] { return rig.account->m_Receive_ConnectServer; }, 600) >= 0;
}

std::vector<uint8_t> VersionReply(ErrorCode code) {
  PacketProcessor codec;
  ResponseCheckServerVersion_v93 r;
  r.ErrorCode = code;
  return codec.Write(r);
}

std::vector<uint8_t> UnknownRecord() {
  std::vector<uint8_t> m(12, 0xAB);  // a hash no reply has, and some bytes
  return m;
}

}  // namespace

TEST(RankingClient, PollsOnlyWhilePollingIsOn) {
  Rig rig;
  Client& c = rig.client();
  EXPECT_FALSE(c.CheckFirstConnect());
  c.Client_Start();
  EXPECT_TRUE(c.CheckFirstConnect());
  EXPECT_TRUE(rig.account->Rank_SandIsEnd);
  rig.account->Rank_SandIsEnd = false;
  std::this_thread::sleep_for(200ms);  // connected on the network thread by now
  rig.StepFrames(5);
  EXPECT_FALSE(rig.account->m_Receive_ConnectServer);  // nothing delivered
  EXPECT_TRUE(c.CheckConnect());
  rig.account->Rank_SandIsEnd = true;
  rig.StepFrames(1);
  EXPECT_TRUE(rig.account->m_Receive_ConnectServer);
  EXPECT_TRUE(rig.account->m_Receive_First_ConnectServer);
}

TEST(RankingClient, ReconnectDoesNothingWhileConnectedAndReconnectsAfterAStop) {
  Rig rig;
  ASSERT_TRUE(Connect(rig));
  Client& c = rig.client();
  const zv::PeerId peer = c._netPeer;
  rig.account->Rank_SandIsEnd = false;
  c.UpdateReconnectPeer();
  EXPECT_FALSE(rig.account->Rank_SandIsEnd);
  EXPECT_EQ(c._netPeer, peer);
  EXPECT_EQ(rig.server->GetCounters().accepted, 1);

  rig.account->Rank_SandIsEnd = true;
  c.Destroy();
  EXPECT_FALSE(rig.account->Rank_SandIsEnd);
  EXPECT_FALSE(c.CheckConnect());
  EXPECT_TRUE(c.IsPeer());  // the old peer is still named, no longer connected
  EXPECT_GE(rig.StepUntil([&] { return rig.server->GetCounters().disconnects >= 1; }, 300), 0);

  rig.account->m_Receive_ConnectServer = false;
  c.ReConnect();
  EXPECT_TRUE(rig.account->Rank_SandIsEnd);
  ASSERT_GE(rig.StepUntil([&] { return rig.account->m_Receive_ConnectServer; }, 600), 0);
  EXPECT_TRUE(c.CheckConnect());
  EXPECT_EQ(rig.server->GetCounters().accepted, 2);
  EXPECT_EQ(c.handler_subscriptions(), 1);
}

TEST(RankingClient, SendWithoutPeerSendsNothing) {
  Rig rig;
  EXPECT_FALSE(rig.client().SendReliableOrdered(RankingMgr::MakeVersionRequest()));
  EXPECT_FALSE(rig.account->Rank_SandIsEnd);
}

// An unknown record ends the poll: what came before it in its payload is delivered, nothing
// after it in that payload is, and the events after it wait for the next poll.
TEST(RankingClient, UnknownRecordEndsThePollAndTheRestWaits) {
  Rig rig;
  ASSERT_TRUE(Connect(rig));
  Account& a = *rig.account;

  // One payload: a nickname reply, an unknown record, a version reply.
  PacketProcessor codec;
  ResponseInputData_v93 nickname;
  nickname.ErrorCode = ErrorCode::SameNickname;
  std::vector<uint8_t> payload = codec.Write(nickname);
  auto unknown = UnknownRecord();
  payload.insert(payload.end(), unknown.begin(), unknown.end());
  auto version = VersionReply(ErrorCode::Success);
  payload.insert(payload.end(), version.begin(), version.end());
  rig.server->SendMessageToAll(payload);
  // Then a message of its own, queued behind it.
  rig.server->SendMessageToAll(VersionReply(ErrorCode::LowVersion));
  std::this_thread::sleep_for(200ms);

  rig.client().GetDataConnect();
  EXPECT_TRUE(a.m_Receive_SendServer_CreateNickname);
  ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_CreateNickname_Data);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_CreateNickname_Data->ErrorCode,
            ErrorCode::SameNickname);
  EXPECT_FALSE(a.m_Receive_SendServer_CheckServerVersion);

  rig.client().GetDataConnect();
  EXPECT_TRUE(a.m_Receive_SendServer_CheckServerVersion);
  ASSERT_TRUE(rig.mgr->state().m_Receive_SendServer_CheckServerVersion_Data);
  EXPECT_EQ(rig.mgr->state().m_Receive_SendServer_CheckServerVersion_Data->ErrorCode,
            ErrorCode::LowVersion);
}

// The submit's reply stops the connection; a reply behind it in the same payload or poll is
// not delivered.
TEST(RankingClient, NothingIsDeliveredAfterAStopInsideAHandler) {
  Rig rig;
  ASSERT_TRUE(Connect(rig));
  PacketProcessor codec;
  std::vector<uint8_t> payload = codec.Write(ResponseReflashRankData_v93{});
  auto version = VersionReply(ErrorCode::Success);
  payload.insert(payload.end(), version.begin(), version.end());
  rig.server->SendMessageToAll(payload);
  rig.server->SendMessageToAll(VersionReply(ErrorCode::Success));
  std::this_thread::sleep_for(200ms);
  rig.client().GetDataConnect();
  EXPECT_FALSE(rig.account->Rank_SandIsEnd);
  EXPECT_FALSE(rig.account->m_Receive_SendServer_CheckServerVersion);
  rig.account->Rank_SandIsEnd = true;
  rig.client().GetDataConnect();
  EXPECT_FALSE(rig.account->m_Receive_SendServer_CheckServerVersion);
}

TEST(RankingClient, RowsThatAreNotRowTextsAreLeftOut) {
  RankingState kept;
  auto reply = std::make_shared<ResponseRankListData_v93>();
  reply->RankDataInfo.TopRankList = {
      R"({"Rank":1,"NickName":"a"})", "", "not json", "[1,2]", R"({"Rank":"x"})",
      R"({"Rank":2,"Extra":true})"};
  reply->RankDataInfo_MyCountry.TopRankList = {};
  kept.m_Receive_SendServer_RequestRankList_Data = reply;
  kept.Change_RequestRankList_Data();
  ASSERT_TRUE(kept.m_Receive_SendServer_RequestRankList_Data_changeList);
  ASSERT_EQ(kept.m_Receive_SendServer_RequestRankList_Data_changeList->size(), 2u);
  EXPECT_EQ(kept.m_Receive_SendServer_RequestRankList_Data_changeList->at(0).NickName, "a");
  EXPECT_EQ(kept.m_Receive_SendServer_RequestRankList_Data_changeList->at(1).Rank, 2);
  EXPECT_TRUE(kept.m_Receive_SendServer_RequestRankList_Data_changeList_Conutry->empty());
}

// ---- settings

TEST(RankingClient, SettingsComeFromTheConfigurationWithSafeFallbacks) {
  {
    Rig rig({}, Peer::Absent);
    rig.Set("ranking_host", "ranking.example");
    rig.Set("ranking_port", "7000");
    rig.Set("ranking_key", "qwert");
    RankingSettings s = LoadRankingSettings();
    EXPECT_EQ(s.host, "ranking.example");
    EXPECT_EQ(s.port, 7000);
    EXPECT_EQ(s.key, "qwert");
  }
  {
    Rig rig({}, Peer::Absent);
    rig.Set("ranking_host", "");
    const long long port = rig.h.config().GetInt("ranking_port");
    std::string error;  // an out-of-range port is refused where it is read
    EXPECT_FALSE(rig.h.config().SetFromText("ranking_port", "70000", error));
    rig.Set("ranking_key", "Not-A-Key");
    RankingSettings s = LoadRankingSettings();
    EXPECT_EQ(s.host, ranking_defaults::kHost);
    EXPECT_EQ(s.port, port);
    EXPECT_EQ(s.key, ranking_defaults::kKey);
  }
}

// A server with another key turns the connection down: no connection, warning 18. The key
// never reaches the log.
TEST(RankingClient, WrongKeyIsTurnedDownAndNoKeyIsLogged) {
  ranking_peer::Options opt;
  opt.key = "abcde";
  Rig rig(opt);
  rig.Set("ranking_key", "qwert");

  std::ostringstream log;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
  auto logger = std::make_shared<spdlog::logger>("capture", sink);
  logger->set_level(spdlog::level::trace);
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(logger);

  rig.mgr->Check_SendServer_RequestRankList();
  rig.StepUntilIdle();
  rig.Set("ranking_key", "Bad-Key-Text");
  LoadRankingSettings();

  spdlog::set_default_logger(previous);
  EXPECT_EQ(rig.warnings, std::vector<int>{18});
  EXPECT_GE(rig.server->GetCounters().rejected, 1);
  EXPECT_EQ(rig.server->GetCounters().accepted, 0);
  EXPECT_FALSE(log.str().empty());
  EXPECT_EQ(log.str().find("qwert"), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("Bad-Key-Text"), std::string::npos) << log.str();
}
