// Protocol behaviour of one connection, on a fake clock.
#include <gtest/gtest.h>

#include <random>

#include "tests/net/fake_wire.h"

using namespace zv;
using namespace std::chrono_literals;
using net_test::Channeled;
using net_test::FakeClient;
using net_test::kUtcTicks;
using net_test::Merge;

namespace {

// Gives the messages delivered since the client was made, in the order they were raised. Calling
// it again does not start afresh, so the counts in the tests are running totals.
std::vector<NetEvent> Received(const FakeClient& c) {
  std::vector<NetEvent> out;
  for (auto& e : c.wire.events)
    if (e.type == NetEvent::Type::Receive) out.push_back(e);
  return out;
}

}  // namespace

// The constructor sends the first request at t = 0, so the list starts with one entry. Ten resends
// follow, the last at 5000 ms, and one more period without an answer ends the attempt at 5500 ms.
TEST(Handshake, SilentServerGetsElevenRequestsThenConnectionFailed) {
  FakeClient c;
  std::vector<NetTime> times = {c.now};
  std::size_t seen = 1;
  while (c.State() == PeerState::Connecting && c.now < 10s) {
    // One-millisecond updates let the send times be read exactly. The 10 s bound ends the loop
    // should the host never give up.
    c.Advance(1ms, 1ms);
    auto n = c.wire.PacketsOfKind(PacketKind::ConnectRequest).size();
    if (n > seen) times.push_back(c.now), seen = n;
  }
  ASSERT_EQ(times.size(), 11u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 500ms);
  ASSERT_EQ(c.wire.events.size(), 1u);
  EXPECT_EQ(c.wire.events[0].type, NetEvent::Type::Disconnected);
  EXPECT_EQ(c.wire.events[0].reason, DisconnectReason::ConnectionFailed);
  EXPECT_EQ(c.now, 5500ms);
}

// Updates fall on multiples of 15 ms, so a period of 500 ms is noticed up to 14 ms late. If that
// lateness carried over, each period would grow to 510 ms and the attempt would end at 5610 ms. It
// must be over by 5520 ms instead.
TEST(Handshake, ResendsKeepTheirPeriodAtTheUpdateRate) {
  FakeClient c;
  c.Advance(5490ms);  // 15 ms updates
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::ConnectRequest).size(), 11u);
  EXPECT_EQ(c.State(), PeerState::Connecting);
  c.Advance(30ms);
  EXPECT_EQ(c.State(), PeerState::Disconnected);
}

TEST(Handshake, AcceptCountsOnlyWithTheExactFields) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Eleven bytes: the kind, eight bytes of connection id, the connection number at index 9 and a
  // flag at index 10.
  auto good = BuildConnectAccept(kUtcTicks, 2, false);
  auto longer = good;
  longer.push_back(0);
  auto bad_number = good;
  // Packet headers give the connection number two bits, so 3 is the highest value they can carry.
  bad_number[9] = 4;
  auto bad_flag = good;
  bad_flag[10] = 2;
  const Case bad[] = {{"other connection id", BuildConnectAccept(kUtcTicks + 1, 0, false)},
                      {"12 bytes", longer},
                      {"connection number 4", bad_number},
                      {"flag 2", bad_flag}};
  for (const auto& b : bad) {
    // A new client for each case, so that one packet's effect cannot hide or cause another's.
    FakeClient c;
    c.Receive(b.bytes);
    EXPECT_EQ(c.State(), PeerState::Connecting) << b.what;
    EXPECT_TRUE(c.wire.events.empty()) << b.what;
  }
  FakeClient c;
  c.Receive(good);
  EXPECT_EQ(c.State(), PeerState::Connected);
  ASSERT_EQ(c.wire.events.size(), 1u);
  EXPECT_EQ(c.wire.events[0].type, NetEvent::Type::Connected);
  EXPECT_EQ(c.host.peer()->connection_number(), 2);
}

TEST(Handshake, RejectAndInvalidProtocolEndTheAttempt) {
  FakeClient rejected;
  // The packet that closes a live connection means a rejection while the client is still
  // connecting.
  rejected.Receive(BuildDisconnect(kUtcTicks, 0));
  ASSERT_EQ(rejected.wire.events.size(), 1u);
  EXPECT_EQ(rejected.wire.events[0].reason, DisconnectReason::ConnectionRejected);
  EXPECT_EQ(rejected.wire.PacketsOfKind(PacketKind::ShutdownOk).size(), 1u);

  FakeClient wrong_time;
  // A disconnect for another connection changes no state but still gets its ShutdownOk, the reply
  // our own host also needs before it stops resending a disconnect.
  wrong_time.Receive(BuildDisconnect(kUtcTicks - 1, 0));
  EXPECT_EQ(wrong_time.State(), PeerState::Connecting);
  EXPECT_EQ(wrong_time.wire.PacketsOfKind(PacketKind::ShutdownOk).size(), 1u);  // still confirmed

  FakeClient invalid;
  invalid.Receive(BuildSimple(PacketKind::InvalidProtocol));
  ASSERT_EQ(invalid.wire.events.size(), 1u);
  EXPECT_EQ(invalid.wire.events[0].reason, DisconnectReason::InvalidProtocol);
}

TEST(Connected, PacketsWithAnotherConnectionNumberAreIgnored) {
  FakeClient c;
  c.Accept(1);
  c.Receive(Channeled(0, {9}, /*number=*/0));
  EXPECT_TRUE(Received(c).empty());
  // The same sequence as the ignored packet is delivered now, so the ignored one left no mark in
  // the receive window.
  c.Receive(Channeled(0, {9}, /*number=*/1));
  ASSERT_EQ(Received(c).size(), 1u);
  // Sent packets carry the accepted number.
  c.Advance(15ms);
  auto acks = c.wire.PacketsOfKind(PacketKind::Ack);
  ASSERT_FALSE(acks.empty());
  EXPECT_EQ((acks.back()[0] >> 5) & 3, 1);
}

TEST(Connected, SilenceEndsTheConnectionAfterFiveSeconds) {
  FakeClient c;
  c.Accept();
  c.Advance(4995ms);
  c.Receive(BuildPing(1, 0));  // any taken packet restarts the silence
  // The limit is exclusive: after exactly 5000 ms of silence the connection still stands, and it
  // ends within the next 2 ms.
  c.Advance(5000ms, 1ms);
  EXPECT_EQ(c.State(), PeerState::Connected);
  c.Advance(2ms, 1ms);
  EXPECT_EQ(c.State(), PeerState::Disconnected);
  EXPECT_EQ(c.wire.events.back().reason, DisconnectReason::Timeout);
}

TEST(Connected, PingsSetTheResendDelay) {
  FakeClient c;
  c.Accept();
  EXPECT_EQ(c.host.peer()->resend_delay(), 27ms);
  c.Advance(1005ms);
  auto pings = c.wire.PacketsOfKind(PacketKind::Ping);
  ASSERT_EQ(pings.size(), 1u);
  const uint16_t seq = LoadU16(&pings[0][1]);
  EXPECT_EQ(seq, 1);
  c.Advance(90ms);  // 100 ms after the ping was sent: the pong comes
  c.Receive(BuildPong(static_cast<uint16_t>(seq + 1), 0, 0));  // not ours: ignored
  EXPECT_EQ(c.host.peer()->resend_delay(), 27ms);
  // The clock is moved by hand, with no update in between. The ping left at 1005 ms and its pong
  // arrives at 1105 ms, a round trip of 100 ms.
  c.now += 10ms;
  c.Receive(BuildPong(seq, 0, 0));
  EXPECT_EQ(c.host.peer()->resend_delay(), 25ms + 2.1 * 100ms);
  c.Receive(BuildPong(seq, 0, 0));  // a repeat does not count twice
  EXPECT_EQ(c.host.peer()->resend_delay(), 235ms);
}

TEST(Connected, ServerPingsAreAnsweredOncePerNewerSequence) {
  FakeClient c;
  c.Accept();
  // The repeated 5 and the older 4 get no pong, so the replies are for 5 and 6.
  for (uint16_t s : {5, 5, 4, 6}) c.Receive(BuildPing(s, 0));
  auto pongs = c.wire.PacketsOfKind(PacketKind::Pong);
  ASSERT_EQ(pongs.size(), 2u);
  EXPECT_EQ(LoadU16(&pongs[0][1]), 5);
  EXPECT_EQ(LoadU16(&pongs[1][1]), 6);
  // After the two-byte sequence the pong carries the host's own UTC clock in eight bytes.
  EXPECT_EQ(static_cast<int64_t>(LoadU64(&pongs[1][3])), kUtcTicks);
}

TEST(Connected, SizeProbesRaiseTheDatagramSizeStepByStep) {
  FakeClient c;
  c.Accept();
  EXPECT_EQ(c.host.peer()->datagram_size(), 1024);
  c.Advance(1005ms);
  auto probes = c.wire.PacketsOfKind(PacketKind::SizeProbe);
  ASSERT_EQ(probes.size(), 1u);
  ASSERT_EQ(probes[0].size(), 1164u);
  // An answer is the probe itself under another kind byte. One byte short, its length no longer
  // matches the size written in it, so the datagram size stays at 1024.
  auto answer = probes[0];
  answer[0] = static_cast<uint8_t>(PacketKind::SizeProbeAnswer);
  auto wrong = answer;
  wrong.pop_back();
  c.Receive(wrong);
  EXPECT_EQ(c.host.peer()->datagram_size(), 1024);
  c.Receive(answer);
  EXPECT_EQ(c.host.peer()->datagram_size(), 1164);
  // 1392 goes unanswered: four probes, then none.
  c.wire.sent.clear();
  c.Advance(8000ms, 15ms);
  for (int i = 0; i < 8; ++i) {
    c.Receive(BuildPing(static_cast<uint16_t>(100 + i), 0));  // stay alive
  }
  auto later = c.wire.PacketsOfKind(PacketKind::SizeProbe);
  EXPECT_EQ(later.size(), 4u);
  for (auto& p : later) EXPECT_EQ(p.size(), 1392u);
}

TEST(Connected, ServerSizeProbeIsReturned) {
  FakeClient c;
  c.Accept();
  auto probe = BuildSizeProbe(508, 0);
  c.Receive(probe);
  auto answers = c.wire.PacketsOfKind(PacketKind::SizeProbeAnswer);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].size(), 508u);
  auto lying = BuildSizeProbe(600, 0);
  // Bytes 1 to 4 hold the probed size. A packet of 600 bytes that claims 700 gets no answer, so
  // the count below stays at one.
  StoreU32(&lying[1], 700);
  c.Receive(lying);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::SizeProbeAnswer).size(), 1u);
}

TEST(Disconnects, RemoteCloseAndPeerNotFoundRules) {
  FakeClient closed;
  closed.Accept();
  closed.Receive(BuildDisconnect(kUtcTicks + 5, 0));  // another connection: only confirmed
  EXPECT_EQ(closed.State(), PeerState::Connected);
  closed.Receive(BuildDisconnect(kUtcTicks, 0));
  EXPECT_EQ(closed.wire.events.back().reason, DisconnectReason::RemoteConnectionClose);
  EXPECT_EQ(closed.wire.PacketsOfKind(PacketKind::ShutdownOk).size(), 2u);

  FakeClient asked;
  asked.Accept();
  asked.Receive(BuildSimple(PacketKind::PeerNotFound));
  auto replies = asked.wire.PacketsOfKind(PacketKind::PeerNotFound);
  ASSERT_EQ(replies.size(), 1u);
  // The short form is answered with our connection id and a false flag. The long form with the
  // flag set ends the connection, but only if it names that same id.
  EXPECT_EQ(replies[0], BuildPeerNotFoundLong(false, kUtcTicks));
  asked.Receive(BuildPeerNotFoundLong(true, kUtcTicks + 1));
  EXPECT_EQ(asked.State(), PeerState::Connected);
  asked.Receive(BuildPeerNotFoundLong(true, kUtcTicks));
  EXPECT_EQ(asked.wire.events.back().reason, DisconnectReason::RemoteConnectionClose);
}

TEST(Disconnects, StrangersGetTheShortAnswers) {
  FakeClient c;
  c.Accept();
  NetAddress stranger = NetAddress::Loopback4(6000);
  // Clears the log first, so the bytes returned are the reply to this datagram. An empty vector
  // means that nothing was sent.
  auto answer = [&](const std::vector<uint8_t>& d) {
    c.wire.sent.clear();
    c.host.ProcessDatagram(stranger, d, c.now);
    EXPECT_EQ(c.State(), PeerState::Connected);
    if (c.wire.sent.empty()) return std::vector<uint8_t>{};
    EXPECT_EQ(c.wire.sent[0].to, stranger);
    return c.wire.sent[0].bytes;
  };
  EXPECT_EQ(answer(BuildDisconnect(kUtcTicks, 0)), BuildSimple(PacketKind::ShutdownOk));
  // The id comes back with the flag set, the form that ends a connection of that id on the asking
  // side.
  EXPECT_EQ(answer(BuildPeerNotFoundLong(false, 77)), BuildPeerNotFoundLong(true, 77));
  EXPECT_EQ(answer(Channeled(0, {1})), BuildSimple(PacketKind::PeerNotFound));
  // These two get no reply, or two hosts that do not know each other could go on answering one
  // another without end.
  EXPECT_TRUE(answer(BuildSimple(PacketKind::PeerNotFound)).empty());
  EXPECT_TRUE(answer(BuildSimple(PacketKind::ShutdownOk)).empty());
  EXPECT_TRUE(Received(c).empty());  // nothing a stranger sent was delivered
}

TEST(Disconnects, OwnStopSendsOneDisconnect) {
  FakeClient c;
  c.Accept(3);
  c.wire.sent.clear();
  // Shutdown sends its disconnect once and does not wait for a confirmation, unlike
  // DisconnectPeer, which resends.
  c.host.Shutdown();
  ASSERT_EQ(c.wire.sent.size(), 1u);
  EXPECT_EQ(c.wire.sent[0].bytes, BuildDisconnect(kUtcTicks, 3));
  c.Advance(1000ms);
  EXPECT_EQ(c.wire.sent.size(), 1u);
  EXPECT_TRUE(c.wire.events.size() == 1);  // only the connect; no disconnect event for our stop
}

TEST(Disconnects, DisconnectPeerResendsUntilConfirmed) {
  FakeClient c;
  c.Accept();
  c.host.DisconnectPeer(1, c.now);
  // The event is raised at once, before the server has confirmed, and the resends go on after it.
  EXPECT_EQ(c.wire.events.back().reason, DisconnectReason::DisconnectPeerCalled);
  c.Advance(915ms);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Disconnect).size(), 4u);  // at 0, 300, 600, 900
  c.Receive(BuildSimple(PacketKind::ShutdownOk));
  c.Advance(1000ms);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Disconnect).size(), 4u);
  EXPECT_EQ(c.State(), PeerState::Disconnected);
}

TEST(Reliable, RepeatedPacketIsAcknowledgedAgainButDeliveredOnce) {
  FakeClient c;
  c.Accept();
  c.Receive(Channeled(0, {1, 2, 3}));
  c.Advance(15ms);
  // A repeat can mean that the first ack was lost. Without a new ack the sender would keep
  // resending.
  c.Receive(Channeled(0, {1, 2, 3}));
  c.Advance(15ms);
  EXPECT_EQ(Received(c).size(), 1u);
  auto acks = c.wire.PacketsOfKind(PacketKind::Ack);
  ASSERT_EQ(acks.size(), 2u);
  // Byte 4 starts the mask of received packets, and its lowest bit stands for sequence 0, the
  // packet repeated here.
  EXPECT_EQ(acks[1][4] & 1, 1);
}

TEST(Reliable, OutOfOrderPacketsAreHeldAndDeliveredInOrder) {
  FakeClient c;
  c.Accept();
  c.Receive(Merge({Channeled(2, {'c'}), Channeled(1, {'b'})}));
  EXPECT_TRUE(Received(c).empty());
  // Sequence 0 closes the gap, so this one call delivers it and then the two packets held back.
  c.Receive(Channeled(0, {'a'}));
  auto got = Received(c);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].data, std::vector<uint8_t>{'a'});
  EXPECT_EQ(got[1].data, std::vector<uint8_t>{'b'});
  EXPECT_EQ(got[2].data, std::vector<uint8_t>{'c'});
  c.Receive(Channeled(200, {'z'}));     // 128 or more ahead of the window
  c.Receive(Channeled(3 + 65, {'z'}));  // more than 64 ahead of the next expected
  EXPECT_EQ(Received(c).size(), 3u);
}

TEST(Reliable, ReceiveWindowSlidesAcrossTheSequenceWrap) {
  FakeClient c;
  c.Accept();
  std::vector<uint8_t> order;
  for (int i = 0; i < 32768 + 200; ++i) {
    // Sequence numbers wrap at 32768, not at 65536, so packet 32768 is sent as 0 again. The 200
    // packets after the wrap are more than three windows of 64, enough to show that old sequences
    // count as new.
    uint16_t seq = static_cast<uint16_t>(i % 32768);
    c.Receive(Channeled(seq, {static_cast<uint8_t>(i & 0xFF)}));
  }
  auto got = Received(c);
  ASSERT_EQ(got.size(), 32768u + 200u);
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].data[0], i & 0xFF) << i;
}

TEST(Reliable, UnacknowledgedPacketIsResentAfterTheDelayAndFreedByAck) {
  FakeClient c;
  c.Accept();
  std::vector<uint8_t> msg = {1, 2, 3, 4};
  ASSERT_TRUE(c.host.Send(1, msg, DeliveryMethod::ReliableOrdered));
  c.Advance(15ms);
  auto first = c.wire.PacketsOfKind(PacketKind::Channeled);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], Channeled(0, msg));
  c.Advance(15ms);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Channeled).size(), 1u);  // 15 ms < 27 ms
  // Sent at 15 ms, the packet is 30 ms old at this update, past the 27 ms delay, so it goes out
  // again.
  c.Advance(15ms);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Channeled).size(), 2u);

  // BuildAck takes the window start, the channel, a mask of received packets and the connection
  // number. The three acks before the check must free nothing, or a stray one would stop the
  // resends of a packet the server never got.
  auto bad_size = BuildAck(0, 2, 1, 0);
  bad_size.pop_back();
  c.Receive(bad_size);
  c.Receive(BuildAck(1, 2, ~uint64_t{0}, 0));  // window start ahead of ours
  c.Receive(BuildAck(0, 1, 1, 0));             // another channel
  EXPECT_EQ(c.host.peer()->waiting_reliable(), 1u);
  c.Receive(BuildAck(0, 2, 1, 0));
  EXPECT_EQ(c.host.peer()->waiting_reliable(), 0u);
  c.Advance(100ms);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Channeled).size(), 2u);
}

TEST(Reliable, AtMost64PacketsWaitAndSmallOnesAreMerged) {
  FakeClient c;
  c.Accept();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(c.host.Send(1, std::vector<uint8_t>(10, static_cast<uint8_t>(i)),
                            DeliveryMethod::ReliableOrdered));
  }
  c.wire.sent.clear();
  c.Advance(15ms);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Channeled).size(), 64u);
  for (const auto& s : c.wire.sent) EXPECT_LE(s.bytes.size(), 1024u);
  // Merged, a packet takes 14 bytes and a two-byte length, so 64 of them and the kind byte make
  // 1025 bytes, one too many for a single datagram of 1024.
  EXPECT_LT(c.wire.sent.size(), 4u);  // 64 packets of 14 bytes fit in one or two datagrams
  // Acknowledge the first 64: the rest enter the window.
  c.Receive(BuildAck(0, 2, ~uint64_t{0}, 0));
  c.Advance(15ms);
  // The log still holds the first 64, so 100 means that the other 36 went out once and none of the
  // first was resent.
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Channeled).size(), 100u);
}

TEST(Fragments, LargeMessageIsSplitAtTheDatagramSize) {
  for (int size_step : {1, 2}) {  // 1024 and, after one probe answer, 1164
    FakeClient c;
    c.Accept();
    if (size_step == 2) {
      c.Advance(1005ms);
      auto probe = c.wire.PacketsOfKind(PacketKind::SizeProbe).at(0);
      probe[0] = static_cast<uint8_t>(PacketKind::SizeProbeAnswer);
      c.Receive(probe);
    }
    const int mtu = kDatagramSizeSteps[size_step];
    ASSERT_EQ(c.host.peer()->datagram_size(), mtu);
    // Exactly fits: no fragments.
    c.wire.sent.clear();
    ASSERT_TRUE(c.host.Send(1, std::vector<uint8_t>(mtu - 4, 1), DeliveryMethod::ReliableOrdered));
    c.Advance(15ms);
    auto whole = c.wire.PacketsOfKind(PacketKind::Channeled);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0][0] & 0x80, 0);
    // One byte more: two fragments of mtu - 10 and 7 payload bytes.
    c.wire.sent.clear();
    // At 1024 this is 1021 bytes. A fragment has ten header bytes, so 1014 bytes go in the first
    // and 7 in the second.
    std::vector<uint8_t> big(mtu - 3);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(c.host.Send(1, big, DeliveryMethod::ReliableOrdered));
    // One 15 ms update is shorter than the resend delay, so the earlier message, still
    // unacknowledged, does not turn up among these packets.
    c.Advance(15ms);
    auto frags = c.wire.PacketsOfKind(PacketKind::Channeled);
    ASSERT_EQ(frags.size(), 2u) << mtu;
    EXPECT_EQ(frags[0].size(), static_cast<std::size_t>(mtu));
    EXPECT_EQ(frags[1].size(), 10u + 7u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(frags[i][0] & 0x80, 0x80);
      // The four bytes of a plain channeled header are followed by the fragment id, the index of
      // this part and the number of parts, two bytes each.
      EXPECT_EQ(LoadU16(&frags[i][4]), 0);  // fragment id
      EXPECT_EQ(LoadU16(&frags[i][6]), i);
      EXPECT_EQ(LoadU16(&frags[i][8]), 2);
    }
    std::vector<uint8_t> joined(frags[0].begin() + 10, frags[0].end());
    joined.insert(joined.end(), frags[1].begin() + 10, frags[1].end());
    EXPECT_EQ(joined, big);
  }
}

TEST(Fragments, ReceivedFragmentsAreJoinedOnceWhole) {
  FakeClient c;
  c.Accept();
  std::vector<uint8_t> msg(5000);
  // The pattern repeats every 251 bytes, which does not divide the chunk size, so parts joined in
  // the wrong order would not match.
  for (std::size_t i = 0; i < msg.size(); ++i) msg[i] = static_cast<uint8_t>(i % 251);
  const std::size_t chunk = 1014;
  // Rounds up: (5000 + 1013) / 1014 gives 5 parts, the last of 944 bytes.
  const uint16_t parts = static_cast<uint16_t>((msg.size() + chunk - 1) / chunk);
  std::vector<std::vector<uint8_t>> packets;
  for (uint16_t i = 0; i < parts; ++i) {
    // 0x81 is the fragment flag with the channeled kind, 2 the channel and 9 the fragment id that
    // the parts share.
    std::vector<uint8_t> p = {0x81, 0, 0, 2, 9, 0, 0, 0, 0, 0};
    StoreU16(&p[1], i);
    StoreU16(&p[6], i);
    StoreU16(&p[8], parts);
    auto b = msg.begin() + i * chunk;
    p.insert(p.end(), b, std::min(msg.end(), b + chunk));
    packets.push_back(p);
  }
  std::swap(packets[1], packets[3]);
  for (auto& p : packets) c.Receive(p);
  c.Receive(packets[2]);  // a repeat
  auto got = Received(c);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, msg);
}

TEST(Merged, EntriesAreHandledUntilOneOverrunsTheDatagram) {
  FakeClient c;
  c.Accept();
  auto d = Merge({Channeled(0, {'a'}), BuildPing(3, 0)});
  d.push_back(50);  // an entry claiming 50 bytes that are not there
  d.push_back(0);
  d.push_back(1);
  // The bad entry costs only itself: the message and the ping before it are still handled.
  c.Receive(d);
  EXPECT_EQ(Received(c).size(), 1u);
  EXPECT_EQ(c.wire.PacketsOfKind(PacketKind::Pong).size(), 1u);
}

TEST(Malformed, RandomDatagramsNeverBreakTheConnection) {
  FakeClient c;
  c.Accept();
  // With a fixed seed the same datagrams come on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> d(rng() % 40);
    for (auto& b : d) b = static_cast<uint8_t>(rng());
    // Keep the connection: never a valid disconnect or peer-not-found for us.
    if (!d.empty() && ((d[0] & 0x1F) == 7 || (d[0] & 0x1F) == 14 || (d[0] & 0x1F) == 12)) {
      // Kind 12 is replaced as well, because a merged datagram could carry one of the other two
      // inside it.
      d[0] = 0x11;
    }
    c.Receive(d);
    // This makes 200 updates, 3000 ms in all. That is below the five-second silence limit, so the
    // result does not depend on random bytes passing for a live packet.
    if (i % 100 == 0) c.Advance(15ms);
  }
  EXPECT_EQ(c.State(), PeerState::Connected);
  // A datagram can be turned down by the host or by the peer, so both counters are added.
  EXPECT_GT(c.host.malformed_datagrams() + c.host.peer()->statistics().packets_dropped, 0u);
}
