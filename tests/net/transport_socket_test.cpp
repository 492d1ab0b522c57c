// The transport over real loopback sockets against the test server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "platform/net/net_manager.h"
#include "tests/peers/ranking_test_server.h"

using namespace zv;
using namespace std::chrono_literals;

namespace {

const std::vector<uint8_t> kKey = {5, 0, 0, 0, 'z', 'v', 'k', 'e', 'y'};

// Keeps what the listener is told in arrival order. Message bytes are copied out of the span, so
// they can be compared after the callback has returned. on_message runs after the copy, so a
// handler may stop the manager from inside Poll and the message still counts.
struct Recorder : NetEventListener {
  std::vector<PeerId> connected;
  std::vector<DisconnectReason> disconnected;
  std::vector<std::vector<uint8_t>> messages;
  std::function<void()> on_message;
  void OnPeerConnected(PeerId p) override { connected.push_back(p); }
  void OnPeerDisconnected(PeerId, DisconnectReason r) override { disconnected.push_back(r); }
  void OnNetworkError(const NetAddress&, int) override {}
  void OnNetworkReceive(PeerId, std::span<const uint8_t> d, DeliveryMethod) override {
    messages.emplace_back(d.begin(), d.end());
    if (on_message) on_message();
  }
};

// Polls every `period` until `done` or the time limit.
bool PollUntil(NetManager& m, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 5s, std::chrono::milliseconds period = 5ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    m.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(period);
  }
  // An event may have come in during the last sleep, so one more poll decides the result.
  m.Poll();
  return done();
}

ranking_peer::Options EchoServer() {
  ranking_peer::Options o;
  o.script.echo_unknown = true;
  o.time_limit = 60s;
  return o;
}

// A running server and a client manager with its listener. Members are built in order and
// destroyed in reverse: rec exists before net receives it and outlives net.
struct Connection {
  explicit Connection(ranking_peer::Options opt = EchoServer()) : server(std::move(opt)) {
    EXPECT_TRUE(server.Start());
    EXPECT_TRUE(net.Start());
  }
  bool Connect(std::vector<uint8_t> key = kKey) {
    peer = net.Connect("127.0.0.1", server.Port(), key);
    // Either outcome ends the wait, so a refusal returns false without using up the five seconds.
    // The lists are not cleared here: a second connect on the same object needs rec.connected
    // emptied first, or this succeeds at the first poll.
    return PollUntil(net, [&] { return !rec.connected.empty() || !rec.disconnected.empty(); }) &&
           !rec.connected.empty();
  }
  ranking_peer::Server server;
  Recorder rec;
  NetManager net{rec};
  PeerId peer = 0;
};

// The first four bytes hold i little-endian and the rest a fill byte that depends on it, so
// mixed-up or truncated messages compare unequal. For i = 258 that is 2, 1, 0, 0 and then 7998 mod
// 256 = 62. The size must be at least 4.
std::vector<uint8_t> NumberedMessage(uint32_t i, std::size_t size = 16) {
  std::vector<uint8_t> m(size, static_cast<uint8_t>(i * 31));
  for (int b = 0; b < 4; ++b) m[b] = static_cast<uint8_t>(i >> (8 * b));
  return m;
}

}  // namespace

TEST(SocketTransport, HandshakeWithTheKeyConnects) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  EXPECT_EQ(c.net.GetPeerState(c.peer), PeerState::Connected);
  EXPECT_EQ(c.server.GetCounters().accepted, 1);
  // Connecting again to the same server returns the standing connection.
  EXPECT_EQ(c.net.Connect("127.0.0.1", c.server.Port(), kKey), c.peer);
}

TEST(SocketTransport, WrongKeyIsRefused) {
  Connection c;
  EXPECT_FALSE(c.Connect({5, 0, 0, 0, 'w', 'r', 'o', 'n', 'g'}));
  ASSERT_EQ(c.rec.disconnected.size(), 1u);
  EXPECT_EQ(c.rec.disconnected[0], DisconnectReason::ConnectionRejected);
  EXPECT_EQ(c.server.GetCounters().rejected, 1);
}

TEST(SocketTransport, ServerOfAnotherProtocolIsLeft) {
  auto opt = EchoServer();
  opt.faults.invalid_protocol = true;
  Connection c(opt);
  EXPECT_FALSE(c.Connect());
  ASSERT_EQ(c.rec.disconnected.size(), 1u);
  EXPECT_EQ(c.rec.disconnected[0], DisconnectReason::InvalidProtocol);
}

TEST(SocketTransport, SilentServerGetsElevenRequestsHalfASecondApart) {
  auto opt = EchoServer();
  opt.faults.silent = true;
  Connection c(opt);
  c.peer = c.net.Connect("127.0.0.1", c.server.Port(), kKey);
  // Eleven requests have ten gaps of 500 ms, so the last goes out about 5 s in; the default limit
  // of 5 s would end the wait too early.
  ASSERT_TRUE(PollUntil(
      c.net, [&] { return !c.rec.disconnected.empty(); }, 8s, 100ms));
  EXPECT_EQ(c.rec.disconnected[0], DisconnectReason::ConnectionFailed);
  auto times = c.server.ConnectRequestTimes();
  ASSERT_EQ(times.size(), 11u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_NEAR(times[i] - times[i - 1], 500.0, 40.0) << i;
  }
}

TEST(SocketTransport, OrderedDeliveryUnderLossDuplicationAndReordering) {
  auto opt = EchoServer();
  opt.faults.loss = 0.2;
  opt.faults.duplicate = 0.1;
  opt.faults.reorder = 0.2;
  Connection c(opt);
  // The handshake itself may need resends under loss.
  ASSERT_TRUE(c.Connect());
  constexpr uint32_t kCount = 300;
  for (uint32_t i = 0; i < kCount; ++i) {
    // Mixed sizes: some need fragments.
    ASSERT_TRUE(c.net.Send(c.peer, NumberedMessage(i, i % 10 == 0 ? 3000 : 20)));
  }
  ASSERT_TRUE(PollUntil(
      c.net, [&] { return c.rec.messages.size() >= kCount; }, 20s));
  // Extra time for late duplicates: a message delivered twice would raise the count past 300.
  std::this_thread::sleep_for(200ms);
  c.net.Poll();
  ASSERT_EQ(c.rec.messages.size(), kCount);  // exactly once
  for (uint32_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(c.rec.messages[i], NumberedMessage(i, i % 10 == 0 ? 3000 : 20)) << i;
  }
  // And what the server got, in order, exactly once.
  auto echoed = c.server.EchoedMessages();
  ASSERT_EQ(echoed.size(), kCount);
  EXPECT_GT(c.net.GetStatistics().resends, 0u);
}

TEST(SocketTransport, LargeMessageArrivesOnceWhole) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  std::vector<uint8_t> big(200 * 1024);
  // A fixed seed repeats the same bytes on each run, and random content makes swapped or repeated
  // fragments visible.
  std::mt19937 rng(3);
  for (auto& b : big) b = static_cast<uint8_t>(rng());
  ASSERT_TRUE(c.net.Send(c.peer, big));
  ASSERT_TRUE(PollUntil(
      c.net, [&] { return !c.rec.messages.empty(); }, 10s));
  std::this_thread::sleep_for(100ms);
  c.net.Poll();
  ASSERT_EQ(c.rec.messages.size(), 1u);
  EXPECT_EQ(c.rec.messages[0], big);
}

TEST(SocketTransport, ServerDisconnectReachesThePoller) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  c.server.DisconnectAll();
  ASSERT_TRUE(PollUntil(c.net, [&] { return !c.rec.disconnected.empty(); }));
  EXPECT_EQ(c.rec.disconnected[0], DisconnectReason::RemoteConnectionClose);
}

TEST(SocketTransport, OwnStopTellsTheServerAndDropsLaterEvents) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  // The handler runs inside Poll, so Stop is called while that same Poll still has the second echo
  // to deliver.
  c.rec.on_message = [&] { c.net.Stop(); };
  c.net.Send(c.peer, NumberedMessage(1));
  c.net.Send(c.peer, NumberedMessage(2));
  std::this_thread::sleep_for(300ms);  // both echoes are queued before the first poll
  c.net.Poll();
  EXPECT_EQ(c.rec.messages.size(), 1u);  // the stop inside the first handler drops the second
  EXPECT_FALSE(c.net.IsRunning());
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(c.server.GetCounters().disconnects, 1);
  EXPECT_EQ(c.server.ConnectedSessions(), 0);
  // The manager starts again and makes a fresh connection.
  c.rec.on_message = nullptr;
  ASSERT_TRUE(c.net.Start());
  // The old entry would make Connect return true before the new handshake is done.
  c.rec.connected.clear();
  ASSERT_TRUE(c.Connect());
  EXPECT_EQ(c.server.GetCounters().accepted, 2);
}

TEST(SocketTransport, ConnectionLivesWhileNobodyPolls) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  std::this_thread::sleep_for(2500ms);  // no Poll: the network thread keeps pinging
  EXPECT_GE(c.server.GetCounters().pings, 2);
  c.net.Poll();
  EXPECT_TRUE(c.rec.disconnected.empty());
  EXPECT_EQ(c.net.GetPeerState(c.peer), PeerState::Connected);
}

TEST(SocketTransport, DatagramsFromOtherSendersAreIgnored) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  // This socket gets its own port, so the datagram reaches the client from an address other than
  // the server's. Its header is well formed, kind 1 with the four bytes a channeled packet needs,
  // so the sender alone is the ground for dropping it.
  int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(c.net.LocalPort());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A forged disconnect and a message, from a stranger.
  std::vector<uint8_t> forged = {1, 0, 0, 2, 1, 2, 3};
  ::sendto(s, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  ::close(s);
  std::this_thread::sleep_for(100ms);
  c.net.Poll();
  EXPECT_TRUE(c.rec.messages.empty());
  EXPECT_EQ(c.net.GetPeerState(c.peer), PeerState::Connected);
}

TEST(SocketTransport, FuzzedDatagramsFromTheServerAreDroppedAndCounted) {
  Connection c;
  ASSERT_TRUE(c.Connect());
  std::mt19937 rng(11);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> d(1 + rng() % 60);
    for (auto& b : d) b = static_cast<uint8_t>(rng());
    // The kind is the low five bits. Kinds 7 and 14 become 0x13 = 19, one above the highest valid
    // kind. For 0, 1 and 12 the kind stays and bits 5 and 6 are set, so 0x01 becomes 0x61,
    // connection number 3.
    uint8_t kind = d[0] & 0x1F;
    if (kind == 7 || kind == 14) d[0] = 0x13;   // keep it from being a valid goodbye
    if (kind <= 1 || kind == 12) d[0] |= 0x60;  // wrong connection number for data
    c.server.SendDatagramToAll(d);
  }
  ASSERT_TRUE(c.net.Send(c.peer, NumberedMessage(5)));
  ASSERT_TRUE(PollUntil(c.net, [&] { return !c.rec.messages.empty(); }));
  // The genuine echo being first shows that none of the random datagrams was delivered as a
  // message or upset the ordered channel.
  EXPECT_EQ(c.rec.messages[0], NumberedMessage(5));
  EXPECT_EQ(c.net.GetPeerState(c.peer), PeerState::Connected);
  EXPECT_GT(c.net.GetStatistics().malformed_dropped, 0u);
}

TEST(SocketTransport, UnknownHostIsReportedAsDisconnect) {
  Recorder rec;
  NetManager net(rec);
  ASSERT_TRUE(net.Start());
  // The .invalid domain is reserved and never resolves. The failure is expected as a disconnect
  // event from a poll, and the wait is 10 s because a resolver can be slow to give up.
  net.Connect("no-such-host.invalid", 5600, kKey);
  ASSERT_TRUE(PollUntil(
      net, [&] { return !rec.disconnected.empty(); }, 10s));
  EXPECT_EQ(rec.disconnected[0], DisconnectReason::UnknownHost);
}
