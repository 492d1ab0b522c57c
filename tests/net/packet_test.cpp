/*
 * Pins down the byte layout of packets and the ring arithmetic on sequence numbers. Builders such
 * as BuildAck are called directly and their output is compared at fixed offsets, while the connect
 * request is captured from FakeClient's wire, so it is the one a connecting client really sends.
 * ValidatePacket is then fed hand-written headers around the shortest accepted lengths.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include "platform/net/net_address.h"
#include "platform/net/net_packet.h"
#include "tests/net/fake_wire.h"

using namespace zv;
using net_test::FakeClient;

TEST(PacketBytes, ConnectRequestOverIpv4Is39BytesWithTheKey) {
  FakeClient c;
  auto requests = c.wire.PacketsOfKind(PacketKind::ConnectRequest);
  ASSERT_EQ(requests.size(), 1u);
  const auto& p = requests[0];
  // 1 kind byte, 4 of protocol id, 8 of time, 1 for the address size, 16 of address and 9 of key
  // data make 39.
  ASSERT_EQ(p.size(), 39u);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(LoadU32(&p[1]), 11u);  // protocol id
  EXPECT_EQ(static_cast<int64_t>(LoadU64(&p[5])), net_test::kUtcTicks);
  EXPECT_EQ(p[13], 16);
  EXPECT_EQ(p[14], 2);  // family, little-endian
  EXPECT_EQ(p[15], 0);
  EXPECT_EQ(p[16], 0x15);  // port 5600, big-endian
  EXPECT_EQ(p[17], 0xE0);
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 18, p.begin() + 22),
            (std::vector<uint8_t>{127, 0, 0, 1}));
  for (int i = 22; i < 30; ++i) EXPECT_EQ(p[i], 0) << i;
  // The key data is a four-byte little-endian length, then the text: 5 and five letters make nine
  // bytes.
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 30, p.end()),
            (std::vector<uint8_t>{5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'}));
}

TEST(PacketBytes, Ipv6TargetAddressIs28Bytes) {
  sockaddr_in6 s6{};
  s6.sin6_family = AF_INET6;
  s6.sin6_port = htons(5600);
  inet_pton(AF_INET6, "2001:db8::7", &s6.sin6_addr);
  s6.sin6_scope_id = 0x01020304;
  NetAddress a(reinterpret_cast<sockaddr*>(&s6), sizeof(s6));
  auto w = a.ToWireForm();
  ASSERT_EQ(w.size(), 28u);
  // The family goes out as 23, not as the host's AF_INET6, whose value differs between platforms.
  EXPECT_EQ(w[0], 23);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(w[2], 0x15);
  EXPECT_EQ(w[3], 0xE0);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(w[i], 0);
  EXPECT_EQ(w[8], 0x20);
  EXPECT_EQ(w[9], 0x01);
  EXPECT_EQ(w[23], 0x07);
  EXPECT_EQ(LoadU32(&w[24]), 0x01020304u);
}

TEST(PacketBytes, FixedSizes) {
  auto accept = BuildConnectAccept(42, 3, true);
  ASSERT_EQ(accept.size(), 11u);
  EXPECT_EQ(accept[9], 3);
  EXPECT_EQ(accept[10], 1);
  auto ack = BuildAck(100, 2, (uint64_t{1} << 63) | 1, 1);
  ASSERT_EQ(ack.size(), 13u);
  // The low five bits hold the kind and the connection number starts at bit 5, so kind 2 on
  // connection 1 gives 0x22.
  EXPECT_EQ(ack[0], 2 | (1 << 5));
  EXPECT_EQ(LoadU16(&ack[1]), 100);
  EXPECT_EQ(ack[3], 2);
  EXPECT_EQ(ack[4], 0x01);   // sequence with value mod 64 == 0
  EXPECT_EQ(ack[11], 0x80);  // ... == 63
  EXPECT_EQ(ack[12], 0);
  EXPECT_EQ(BuildDisconnect(7, 0).size(), 9u);
  EXPECT_EQ(BuildPong(1, 2, 0).size(), 11u);
  auto probe = BuildSizeProbe(1164, 0);
  ASSERT_EQ(probe.size(), 1164u);
  EXPECT_EQ(LoadU32(&probe[1]), 1164u);
  EXPECT_EQ(LoadU32(&probe[1160]), 1164u);
}

TEST(PacketBytes, ValidationDropsShortAndUnknownPackets) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
  };
  const Case cases[] = {
      {{}, false},
      {{19}, false},       // kind above 18
      {{18}, true},        // highest kind, header of one byte
      {{1, 0, 0}, false},  // channeled needs 4
      {{1, 0, 0, 2}, true},
      {{0x81, 0, 0, 2, 0, 0, 0, 0, 0}, false},  // fragment needs 10
      {{0x81, 0, 0, 2, 0, 0, 0, 0, 1, 0}, true},
      {{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},  // pong needs 11
      {{6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},  // accept needs 11
      {{3, 0}, false},
      {{7, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {{0x60 | 17}, true},  // connection number bits do not change the kind
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidatePacket(c.bytes).has_value(), c.ok) << testing::PrintToString(c.bytes);
  }
}

TEST(PacketBytes, SequenceDistanceWraps) {
  struct Case {
    int a, b, d;
  };
  // Sequences live on a ring of 32768, and the result lies in -16384..16383: 100 - 32700 = -32600,
  // plus 32768 gives 168. At exactly half the ring, 16384, the answer is the negative end.
  const Case cases[] = {{5, 5, 0},          {6, 5, 1},         {5, 6, -1},
                        {0, 32767, 1},      {32767, 0, -1},    {16383, 0, 16383},
                        {16384, 0, -16384}, {100, 32700, 168}, {32700, 100, -168}};
  for (const auto& c : cases) EXPECT_EQ(SequenceDistance(c.a, c.b), c.d) << c.a << " " << c.b;
}
