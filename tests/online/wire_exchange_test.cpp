// Each request record over the real transport to the test server, whose codec is its own:
// what the server decodes must be what the client wrote, and its replies must decode here.
// With ZENTROVALLE_TEST_RANKING_SERVER=host:port the exchanges run against that server instead
// (only the client-side checks then apply).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "online/my_pay_list.h"
#include "online/packet_processor.h"
#include "online/ranking_defaults.h"
#include "online/ranking_records.h"
#include "platform/net/net_manager.h"
#include "tests/peers/ranking_test_server.h"

using namespace std::chrono_literals;

namespace {

// A client on the real transport, together with the server it talks to. The constructor returns
// once the connection is up; Exchange then sends one record and polls until a reply has been
// counted. The reply's content is read afterwards from `processor.Instance<T>()`.
struct Link : zv::NetEventListener {
  PacketProcessor processor;
  bool connected = false;
  int replies = 0;
  zv::NetManager net{*this};
  zv::PeerId peer = 0;
  std::unique_ptr<ranking_peer::Server> local;
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  std::string key = std::string(ranking_defaults::kKey);

  void OnPeerConnected(zv::PeerId) override { connected = true; }
  void OnPeerDisconnected(zv::PeerId, zv::DisconnectReason) override { connected = false; }
  void OnNetworkError(const zv::NetAddress&, int) override {}
  // Decoding happens here, inside Poll: the processor finds the record's type and calls the
  // matching subscriber, which raises `replies`.
  void OnNetworkReceive(zv::PeerId p, std::span<const uint8_t> d, zv::DeliveryMethod) override {
    processor.ReadAllPackets(d, p);
  }

  explicit Link(ranking_peer::Options opt = {}) {
    // Counts replies of the four subscribed types alike, without looking at their content or error
    // code.
    auto count = [this](auto&, zv::PeerId) { ++replies; };
    processor.Subscribe<ResponseCheckServerVersion_v93>(count);
    processor.Subscribe<ResponseInputData_v93>(count);
    processor.Subscribe<ResponseRankListData_v93>(count);
    processor.Subscribe<ResponseReflashRankData_v93>(count);
    // With an outside server `local` stays null. Tests use that to stop before checks that depend
    // on the script or on the server's own log.
    if (auto ext = ranking_peer::ExternalServerFromEnv()) {
      host = ext->host;
      port = ext->port;
      key = ranking_peer::ExternalServerKey();
    } else {
      local = std::make_unique<ranking_peer::Server>(opt);
      EXPECT_TRUE(local->Start());
      port = local->Port();
    }
    net.Start();
    // The connect data is the key's length in the first byte, three zero bytes, then the key
    // itself. The 5 is only a placeholder: a 12-byte key gives 12, 0, 0, 0 and its 12 bytes. One
    // length byte is enough for keys of up to 255 bytes.
    std::vector<uint8_t> data = {5, 0, 0, 0};
    data.insert(data.end(), key.begin(), key.end());
    data[0] = static_cast<uint8_t>(key.size());
    peer = net.Connect(host, port, data);
    // Exchange sends without checking the connection, so the constructor must wait for it.
    EXPECT_TRUE(WaitFor([&] { return connected; }));
  }
  // Waits in real time and is what drives the client, since network events are taken in by Poll.
  // `done` is tested right after each Poll, so a reply is noticed without another sleep; false
  // means the limit passed.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      net.Poll();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  template <class T>
  bool Exchange(const T& request) {
    // Read before sending, so the wait ends only on a newly counted reply. It may be of any
    // subscribed type, so send one request at a time or a late reply will be taken for this one's.
    int before = replies;
    net.Send(peer, processor.Write(request));
    return WaitFor([&] { return replies > before; });
  }
};

}  // namespace

TEST(WireExchange, VersionCheck) {
  ranking_peer::Options opt;
  opt.script.disable_ads = true;
  opt.script.version_error = ranking_peer::code::LowVersion;
  Link link(opt);
  RequestCheckServerVersionData_v93 req;
  req.Version = "1.0.93";
  req.OS = "Linux";
  ASSERT_TRUE(link.Exchange(req));
  auto reply = link.processor.Instance<ResponseCheckServerVersion_v93>();
  // Without a local server there is no script to compare with and no request log to read.
  if (!link.local) return;
  EXPECT_EQ(reply->ErrorCode, ErrorCode::LowVersion);
  EXPECT_TRUE(reply->DisableAds);
  EXPECT_EQ(reply->IpCountryCode, "KR");
  auto got = link.local->Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, "RequestCheckServerVersionData_v93");
  EXPECT_EQ(got[0].fields["Version"], "1.0.93");
  EXPECT_EQ(got[0].fields["OS"], "Linux");
  EXPECT_EQ(link.local->GetCounters().bad_requests, 0);
}

TEST(WireExchange, NicknameCreationAndSubmit) {
  ranking_peer::Options opt;
  opt.script.taken_nicknames = {"taken"};
  Link link(opt);
  RequestRankData_v93 req;
  req.NickName = "닉네임";
  req.Country = 42;
  req.HighStage = 120;
  req.HighStar = 300;
  req.Version = "1.0.93";
  req.OS = "Linux";
  req.Country2 = "KR";
  // The list travels as JSON text inside a string field: {3, 5} arrives as {"Paylist":[3,5]}.
  req.paylist = MyPayList{{3, 5}}.ToJson();
  req.UseBallAD = 4;
  req.Carat = 1500;
  req.PlayTime = "3600.5";
  req.CSID = "cs-1";
  ASSERT_TRUE(link.Exchange(req));
  RequestReflashRankData_v93 submit;
  submit.NickName = "닉네임";
  submit.NickTime = 638400000000000000LL;
  ASSERT_TRUE(link.Exchange(submit));
  if (!link.local) return;
  EXPECT_EQ(link.processor.Instance<ResponseInputData_v93>()->ErrorCode, ErrorCode::Success);
  // The options leave server_ticks alone, so a default Script holds the expected value.
  EXPECT_EQ(link.processor.Instance<ResponseInputData_v93>()->ServerTimeTicks,
            ranking_peer::Script{}.server_ticks);
  // Only the nickname changes. It is on the script's taken list, so the same record that succeeded
  // before must now get SameNickname.
  req.NickName = "taken";
  ASSERT_TRUE(link.Exchange(req));
  EXPECT_EQ(link.processor.Instance<ResponseInputData_v93>()->ErrorCode, ErrorCode::SameNickname);
  auto got = link.local->Requests();
  // The log keeps the order of sending: creation, submit, then the refused nickname.
  ASSERT_EQ(got.size(), 3u);
  auto& f = got[0].fields;
  EXPECT_EQ(f["NickName"], "닉네임");
  EXPECT_EQ(f["Country"], "42");
  EXPECT_EQ(f["HighStage"], "120");
  EXPECT_EQ(f["HighStar"], "300");
  EXPECT_EQ(f["Country2"], "KR");
  EXPECT_EQ(f["paylist"], "{\"Paylist\":[3,5]}");
  EXPECT_EQ(f["UseBallAD"], "4");
  EXPECT_EQ(f["Carat"], "1500");
  EXPECT_EQ(f["PlayTime"], "3600.5");
  EXPECT_EQ(f["CSID"], "cs-1");
  EXPECT_EQ(got[1].type, "RequestReflashRankData_v93");
  // Far beyond 32 bits, so a narrower field on either side would show here.
  EXPECT_EQ(got[1].fields["NickTime"], "638400000000000000");
  EXPECT_EQ(link.local->GetCounters().bad_requests, 0);
}

TEST(WireExchange, LongRankListArrivesOnceWhole) {
  ranking_peer::Options opt;
  opt.script.global_rows = 100;
  opt.script.country_rows = 100;
  opt.script.nickname_padding = 20;  // about 20 KB: many fragments
  // A fifth of the traffic is lost, a fifth reordered and a tenth doubled, so the list arrives
  // only if the transport resends, sorts and drops repeats.
  opt.faults.loss = 0.2;
  opt.faults.reorder = 0.2;
  opt.faults.duplicate = 0.1;
  Link link(opt);
  RequestRankListData_v93 req;
  req.NickName = "me";
  req.NickTime = 599266080000000000LL;
  ASSERT_TRUE(link.Exchange(req));
  // Exchange returns at the first reply. This pause and the extra Poll give a repeated one time to
  // arrive and be counted, which would make `replies` 2.
  std::this_thread::sleep_for(300ms);
  link.net.Poll();
  EXPECT_EQ(link.replies, 1);
  if (!link.local) return;
  auto reply = link.processor.Instance<ResponseRankListData_v93>();
  ASSERT_EQ(reply->RankDataInfo.TopRankList.size(), 100u);
  ASSERT_EQ(reply->RankDataInfo_MyCountry.TopRankList.size(), 100u);
  // Each row is itself a JSON string and needs its own decoding. Index 99 is rank 100, and its
  // name is "player100" followed by the 20 padding letters, so the end of the list came through
  // uncut.
  auto last = RankDataInfo2::FromJson(reply->RankDataInfo.TopRankList[99]);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Rank, 100);
  EXPECT_EQ(last->NickName, "player100" + std::string(20, 'x'));
  EXPECT_EQ(reply->RankDataInfo.MyRank, (RankDataInfo2{7, 120, 300, 42, "me"}));
  EXPECT_EQ(reply->RankDataInfo.NextChangeTime, ranking_peer::Script{}.next_change_ticks);
  EXPECT_EQ(link.local->Requests().at(0).fields["NickTime"], "599266080000000000");
}
