/*
 * Pins the byte layout of the ranking messages and how the reader treats bad input. A message is
 * an eight-byte type hash followed by the record's fields, with no overall length, so writer and
 * reader must agree on every field and its order. Expected bytes come from a small builder that
 * shares no code with the codec, so an error made alike in writing and reading still shows. The
 * reading tests feed payloads to one PacketProcessor, which calls the subscriber and keeps a
 * record per reply type; values left there by one payload are visible after the next.
 */
#include <gtest/gtest.h>

#include <random>

#include "online/my_pay_list.h"
#include "online/packet_processor.h"
#include "online/ranking_records.h"
#include "online/wire_text.h"
#include "platform/net/byte_io.h"

namespace {

// The test's own byte builder, independent of the codec under test.
struct Bytes {
  std::vector<uint8_t> b;
  // The comma operator appends first and then yields the builder itself, which is what lets the
  // calls be chained in wire order.
  Bytes& u8(uint8_t v) { return b.push_back(v), *this; }
  // Low byte first, as in all the wider numbers here: 0x1234 becomes 34 12.
  Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& i32(int32_t v) {
    // The cast to unsigned comes before the shift so that negative values give their two's
    // complement bytes: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) u8(static_cast<uint32_t>(v) >> (8 * i) & 0xFF);
    return *this;
  }
  Bytes& i64(int64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint64_t>(v) >> (8 * i) & 0xFF);
    return *this;
  }
  // The count is in bytes, not characters, and no terminator follows: "KR" becomes 02 00 00 00 4B
  // 52.
  Bytes& str(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& hash(uint64_t h) { return i64(static_cast<int64_t>(h)); }
};

// 64-bit FNV-1a: XOR the byte in, then multiply, with the product wrapping at 64 bits. Reading
// through unsigned char matters, since a sign-extended byte above 127 would disturb the upper bits
// of the hash.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

template <class T>
std::vector<uint8_t> Write(const T& record) {
  PacketProcessor p;
  return p.Write(record);
}

}  // namespace

// The hash is computed from the record's name and identifies the message on the wire, so renaming
// a record changes the protocol. The literal values catch the case where the name and the code's
// hash change together.
TEST(RecordHash, TypeHashesOfTheRecordNames) {
  struct Row {
    std::string_view name;
    uint64_t code_hash;
    uint64_t expected;
  };
  const Row rows[] = {
      {RequestCheckServerVersionData_v93::kTypeName, RequestCheckServerVersionData_v93::kTypeHash,
       0x4e2461308c67fd56ULL},
      {RequestRankData_v93::kTypeName, RequestRankData_v93::kTypeHash, 0xe5f6fe459289b85dULL},
      {RequestRankListData_v93::kTypeName, RequestRankListData_v93::kTypeHash,
       0x7aadfac981048fa5ULL},
      {RequestReflashRankData_v93::kTypeName, RequestReflashRankData_v93::kTypeHash,
       0x3e344f7300e83dd8ULL},
      {ResponseCheckServerVersion_v93::kTypeName, ResponseCheckServerVersion_v93::kTypeHash,
       0xde64ce24c1f0868aULL},
      {ResponseInputData_v93::kTypeName, ResponseInputData_v93::kTypeHash, 0xce9d00d5f3b5ce97ULL},
      {ResponseReflashRankData_v93::kTypeName, ResponseReflashRankData_v93::kTypeHash,
       0xb1a9043cf789e79cULL},
      {ResponseRankListData_v93::kTypeName, ResponseRankListData_v93::kTypeHash,
       0x83c2e4f0c0beefa9ULL},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Fnv1a(std::string(r.name)), r.expected) << r.name;
    EXPECT_EQ(r.code_hash, r.expected) << r.name;
  }
  EXPECT_EQ(RequestRankData_v93::kTypeName, "RequestRankData_v93");
}

TEST(RecordWrite, VersionRequestIsHashVersionAndPlatform) {
  RequestCheckServerVersionData_v93 r;
  r.Version = "1.0.93";
  r.OS = "Linux";
  EXPECT_EQ(Write(r), Bytes{}.hash(0x4e2461308c67fd56ULL).str("1.0.93").str("Linux").b);
  RequestCheckServerVersionData_v93 empty;
  // Eight bytes of hash and two four-byte counts of zero, 16 in all.
  EXPECT_EQ(Write(empty).size(), 8u + 4u + 4u);  // an empty string is its count alone
}

// Neighbouring fields of one type get different values where they are set, so two fields swapped
// in the codec change the bytes. The three requests order their fields differently, which is why
// each is spelled out.
TEST(RecordWrite, RequestFieldsInDeclarationOrder) {
  RequestRankListData_v93 r;
  r.NickName = "nick";
  r.Version = "v";
  r.NickTime = 599266080000000000LL;  // 1 January 1900
  r.OS = "os";
  r.Country = 11;
  r.HighStage = 12;
  r.HighStar = 13;
  r.Country2 = "KR";
  r.paylist = MyPayList{{3, 5}}.ToJson();
  r.RADComplete = 21;
  r.UseThunder = 22;
  r.UseBall = 23;
  r.UseBallAD = 24;
  r.UseReturn = 25;
  r.Carat = 26;
  r.PlayTime = "12.5";
  r.CSID = "cs";
  Bytes e;
  e.hash(RequestRankListData_v93::kTypeHash).str("nick").str("v").i64(599266080000000000LL);
  e.str("os").i32(11).i32(12).i32(13).str("KR").str("{\"Paylist\":[3,5]}");
  e.i32(21).i32(22).i32(23).i32(24).i32(25).i32(26).str("12.5").str("cs");
  EXPECT_EQ(Write(r), e.b);

  RequestRankData_v93 n;
  n.NickName = "a";
  n.Country = 1;
  n.HighStage = 2;
  n.HighStar = 3;
  n.Version = "b";
  n.OS = "c";
  n.Country2 = "d";
  n.paylist = "e";
  n.Carat = 9;
  n.PlayTime = "f";
  n.CSID = "g";
  Bytes en;
  en.hash(RequestRankData_v93::kTypeHash).str("a").i32(1).i32(2).i32(3).str("b").str("c");
  // The five integers between paylist and Carat were not set; they still go out, as zeros, because
  // the reader finds fields by position alone.
  en.str("d").str("e").i32(0).i32(0).i32(0).i32(0).i32(0).i32(9).str("f").str("g");
  EXPECT_EQ(Write(n), en.b);

  RequestReflashRankData_v93 s;
  s.NickName = "a";
  s.Country2 = "d";
  s.NickTime = 77;
  s.paylist = "e";
  Bytes es;
  es.hash(RequestReflashRankData_v93::kTypeHash).str("a").i32(0).i32(0).i32(0).str("").str("");
  // Here NickTime takes its eight bytes after Country2, not after Version as in the rank list
  // request.
  es.str("d").i64(77).str("e").i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).str("").str("");
  EXPECT_EQ(Write(s), es.b);
}

TEST(RecordWrite, TextIsCountedInBytesAndCutInCharacters) {
  RequestCheckServerVersionData_v93 r;
  r.Version = "가나다라마바사아자차";  // 10 Hangul syllables, 3 bytes each
  auto b = Write(r);
  // Offset 8 skips the type hash and lands on the count of Version, the first field.
  EXPECT_EQ(zv::LoadU32(&b[8]), 30u);
  // Over the limit: cut to 32,767 characters, never inside a code point.
  r.Version = std::string(32766, 'a') + "\xF0\x9F\x98\x80" + "b";  // the emoji takes 2 units
  b = Write(r);
  // 32,766 letters plus 2 units would make 32,768, one too many. The emoji is dropped whole, and
  // the "b" after it does not move up into the free place.
  EXPECT_EQ(zv::LoadU32(&b[8]), 32766u);
  r.Version = std::string(32765, 'a') + "\xF0\x9F\x98\x80" + "b";
  b = Write(r);
  // 32,765 letters plus 2 units is exactly 32,767, so the emoji stays and only the "b" is cut:
  // 32,765 + 4 bytes = 32,769.
  EXPECT_EQ(zv::LoadU32(&b[8]), 32769u);
}

TEST(RecordWrite, PayListJson) {
  EXPECT_EQ(MyPayList{}.ToJson(), "{\"Paylist\":[]}");
  EXPECT_EQ(MyPayList{}.ToJson().size(), 14u);
  EXPECT_EQ((MyPayList{{3, 5}}.ToJson()), "{\"Paylist\":[3,5]}");
}

TEST(RecordWrite, RankListEmptyPartsAndRoundTrip) {
  RankDataInfo empty;
  RecordWriter w;
  w.PutStringArray({});
  // An empty array is its two-byte count alone.
  EXPECT_EQ(w.Bytes(), std::vector<uint8_t>(2, 0));
  w.Clear();
  w.Put(empty);
  // The array count, four integers of the player's own rank, the count of an empty nickname, and
  // the date: 30 bytes.
  EXPECT_EQ(w.Bytes().size(), 2u + 16u + 4u + 8u);

  ResponseRankListData_v93 reply;
  reply.ErrorCode = ErrorCode::DifferentData2;
  reply.ServerTimeTicks = 638400000000000000LL;
  // The empty row in the middle must come back as a row of its own, not vanish or shift the third.
  reply.RankDataInfo.TopRankList = {"{\"Rank\":1}", "", "{\"Rank\":3}"};
  reply.RankDataInfo.MyRank = {5, 6, 7, 8, "나"};
  reply.RankDataInfo.NextChangeTime = 638400000000000001LL;
  reply.RankDataInfo_MyCountry.MyRank.Rank = -1;
  PacketProcessor out;
  std::vector<uint8_t> bytes = out.Write(reply);

  // A second processor does the reading, so the values compared below can only have come through
  // the bytes.
  PacketProcessor in;
  int calls = 0;
  in.Subscribe<ResponseRankListData_v93>([&](ResponseRankListData_v93&, zv::PeerId) { ++calls; });
  EXPECT_EQ(in.ReadAllPackets(bytes, 1), PacketProcessor::ReadResult::Ok);
  EXPECT_EQ(calls, 1);
  auto got = in.Instance<ResponseRankListData_v93>();
  EXPECT_EQ(got->ErrorCode, ErrorCode::DifferentData2);
  EXPECT_EQ(got->ServerTimeTicks, reply.ServerTimeTicks);
  EXPECT_EQ(got->RankDataInfo, reply.RankDataInfo);
  EXPECT_EQ(got->RankDataInfo_MyCountry, reply.RankDataInfo_MyCountry);
}

// Subscribes to three replies and notes each delivery in order, so a test can tell what was
// delivered from what was merely read. Requests get no subscriber.
class ReplyReading : public testing::Test {
 protected:
  void SetUp() override {
    p.Subscribe<ResponseInputData_v93>(
        [&](ResponseInputData_v93&, zv::PeerId) { order.push_back("input"); });
    p.Subscribe<ResponseCheckServerVersion_v93>(
        [&](ResponseCheckServerVersion_v93&, zv::PeerId) { order.push_back("version"); });
    p.Subscribe<ResponseRankListData_v93>(
        [&](ResponseRankListData_v93&, zv::PeerId) { order.push_back("ranks"); });
  }
  PacketProcessor p;
  std::vector<std::string> order;
};

TEST_F(ReplyReading, SeveralMessagesInOnePayloadArriveInOrder) {
  Bytes b;
  b.hash(ResponseInputData_v93::kTypeHash).i32(0).i64(5);
  b.hash(ResponseRankListData_v93::kTypeHash).i32(1001).i64(6);
  // Two empty lists, the world's and then the country's, 30 bytes each. The next message's hash is
  // found only by consuming these fields exactly.
  for (int list = 0; list < 2; ++list) b.u16(0).i32(0).i32(0).i32(0).i32(0).str("").i64(1);
  EXPECT_EQ(p.ReadAllPackets(b.b, 1), PacketProcessor::ReadResult::Ok);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "ranks"}));
  EXPECT_EQ(p.Instance<ResponseRankListData_v93>()->ErrorCode, ErrorCode::NoRegisterData);
}

// Without a length in the message there is no telling where an unknown one ends, so reading cannot
// resume behind it. The first reply stays delivered; the third, though valid, is never reached.
TEST_F(ReplyReading, UnknownTypeStopsThePayload) {
  Bytes b;
  b.hash(ResponseInputData_v93::kTypeHash).i32(0).i64(5);
  b.hash(RequestRankData_v93::kTypeHash).i32(0);  // a request is no reply
  b.hash(ResponseInputData_v93::kTypeHash).i32(0).i64(5);
  EXPECT_EQ(p.ReadAllPackets(b.b, 1), PacketProcessor::ReadResult::UnknownType);
  EXPECT_EQ(order.size(), 1u);
}

// A subscriber can be handed a mixture: fields before the break are from the new message, the
// broken field and those after it from the one before. The second message ends one byte into a
// string announced as ten.
TEST_F(ReplyReading, ShortReplyIsDeliveredKeepingEarlierValues) {
  Bytes first;
  first.hash(ResponseCheckServerVersion_v93::kTypeHash).i32(1004).i64(99).u8(1).str("KR").u8(1);
  ASSERT_EQ(p.ReadAllPackets(first.b, 1), PacketProcessor::ReadResult::Ok);
  Bytes second;
  second.hash(ResponseCheckServerVersion_v93::kTypeHash).i32(0).i64(100).u8(0).i32(10).u8('J');
  EXPECT_EQ(p.ReadAllPackets(second.b, 1), PacketProcessor::ReadResult::Truncated);
  auto v = p.Instance<ResponseCheckServerVersion_v93>();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(v->ErrorCode, ErrorCode::Success);  // read anew
  EXPECT_EQ(v->ServerTimeTicks, 100);
  EXPECT_FALSE(v->IsCountryResolved);
  EXPECT_EQ(v->IpCountryCode, "KR");  // announced 10 bytes, 1 there: kept
  EXPECT_TRUE(v->DisableAds);         // kept
}

TEST_F(ReplyReading, StringBounds) {
  struct Case {
    const char* what;
    Bytes text;  // the IpCountryCode field as sent
    std::string expected;
    PacketProcessor::ReadResult result;
  };
  Bytes negative;
  negative.i32(-5);
  Bytes zero;
  zero.i32(0);
  Bytes huge;
  huge.i32(65535);
  // One byte over the limit. The 65,535 bytes must still be consumed, or the flag sent after them
  // would be read from the middle of the text.
  huge.b.insert(huge.b.end(), 65535, 'a');
  Bytes too_many_chars;
  // Within the byte limit but over the character limit, so the second bound is tried on its own.
  too_many_chars.i32(40000);
  too_many_chars.b.insert(too_many_chars.b.end(), 40000, 'a');
  Bytes invalid_utf8;
  invalid_utf8.str("A\xFF\xC0Z");
  Case cases[] = {
      {"negative count", negative, "", PacketProcessor::ReadResult::Ok},
      {"zero count", zero, "", PacketProcessor::ReadResult::Ok},
      {"over 65,534 bytes", huge, "", PacketProcessor::ReadResult::Ok},
      {"over 32,767 characters", too_many_chars, "", PacketProcessor::ReadResult::Ok},
      {"invalid UTF-8", invalid_utf8, "A\xEF\xBF\xBD\xEF\xBF\xBDZ",
       PacketProcessor::ReadResult::Ok},
  };
  for (auto& c : cases) {
    Bytes b;
    b.hash(ResponseCheckServerVersion_v93::kTypeHash).i32(0).i64(1).u8(1);
    b.b.insert(b.b.end(), c.text.b.begin(), c.text.b.end());
    b.u8(1);
    // The earlier values are set to differ from what is expected: "old" shows that a refused
    // string is emptied rather than kept, and the false flag shows that the byte after the string
    // was read.
    p.Instance<ResponseCheckServerVersion_v93>()->IpCountryCode = "old";
    p.Instance<ResponseCheckServerVersion_v93>()->DisableAds = false;
    EXPECT_EQ(p.ReadAllPackets(b.b, 1), c.result) << c.what;
    EXPECT_EQ(p.Instance<ResponseCheckServerVersion_v93>()->IpCountryCode, c.expected) << c.what;
    EXPECT_TRUE(p.Instance<ResponseCheckServerVersion_v93>()->DisableAds) << c.what;  // in step
  }
}

// Error code and server time are taken from the bad reply, but neither list is: "g2" was read
// before the faulty date and "c2" has a valid one, yet both old lists stay. The result is
// Truncated although no bytes are missing.
TEST_F(ReplyReading, RankListWithADateOutOfRangeIsNotTakenOver) {
  auto list = [](Bytes& b, const std::string& nick, int64_t ticks) {
    b.u16(1).str("{\"Rank\":1}").i32(1).i32(2).i32(3).i32(4).str(nick).i64(ticks);
  };
  Bytes good;
  good.hash(ResponseRankListData_v93::kTypeHash).i32(0).i64(1);
  list(good, "g1", 10);
  list(good, "c1", 11);
  ASSERT_EQ(p.ReadAllPackets(good.b, 1), PacketProcessor::ReadResult::Ok);
  Bytes bad;
  bad.hash(ResponseRankListData_v93::kTypeHash).i32(1011).i64(2);
  list(bad, "g2", 3155378976000000000LL);  // one tick past year 9999
  list(bad, "c2", 12);
  EXPECT_EQ(p.ReadAllPackets(bad.b, 1), PacketProcessor::ReadResult::Truncated);
  auto r = p.Instance<ResponseRankListData_v93>();
  EXPECT_EQ(r->ErrorCode, ErrorCode::DataChanging);
  EXPECT_EQ(r->ServerTimeTicks, 2);
  EXPECT_EQ(r->RankDataInfo.MyRank.NickName, "g1");
  EXPECT_EQ(r->RankDataInfo.NextChangeTime, 10);
  EXPECT_EQ(r->RankDataInfo_MyCountry.MyRank.NickName, "c1");
}

TEST_F(ReplyReading, EveryTruncationAndRandomBytesAreSafe) {
  Bytes full;
  full.hash(ResponseRankListData_v93::kTypeHash).i32(0).i64(1);
  for (int l = 0; l < 2; ++l) {
    full.u16(3).str("{\"Rank\":1}").str("").str("{\"NickName\":\"x\"}");
    full.i32(1).i32(2).i32(3).i32(4).str("me").i64(5);
  }
  for (std::size_t n = 0; n < full.b.size(); ++n) {
    std::vector<uint8_t> cut(full.b.begin(), full.b.begin() + n);
    auto r = p.ReadAllPackets(cut, 1);
    // An empty payload holds no message and is fine; a cut at any later byte, even inside the
    // hash, must be reported.
    if (n == 0) {
      EXPECT_EQ(r, PacketProcessor::ReadResult::Ok);
    } else {
      EXPECT_NE(r, PacketProcessor::ReadResult::Ok) << n;
    }
  }
  // An array count far beyond the bytes left.
  Bytes lying;
  lying.hash(ResponseRankListData_v93::kTypeHash).i32(0).i64(1).u16(65535).str("x");
  EXPECT_EQ(p.ReadAllPackets(lying.b, 1), PacketProcessor::ReadResult::Truncated);

  // The fixed seed gives the same payloads on each run, so a failure can be repeated.
  std::mt19937 rng(5);
  // Three known replies and one number that is none of their hashes, so most payloads get past the
  // type check into the field readers.
  const uint64_t hashes[] = {ResponseRankListData_v93::kTypeHash,
                             ResponseCheckServerVersion_v93::kTypeHash,
                             ResponseInputData_v93::kTypeHash, 12345};
  for (int i = 0; i < 5000; ++i) {
    Bytes b;
    b.hash(hashes[rng() % 4]);
    std::size_t n = rng() % 120;
    for (std::size_t k = 0; k < n; ++k) b.u8(static_cast<uint8_t>(rng()));
    // The result is ignored, since random bytes may happen to form a valid message; the reader
    // only has to come back from each payload.
    p.ReadAllPackets(b.b, 1);
  }
}

// Missing fields become zero or empty and unknown ones are ignored, but one field of the wrong
// type refuses the whole row: a quoted number, a fraction, or 99999999999, which does not fit 32
// bits. Markup in a nickname is kept as plain text.
TEST(RankRow, JsonRowsAreReadAsData) {
  struct Case {
    std::string text;
    std::optional<RankDataInfo2> row;
  };
  const Case cases[] = {
      {"{\"Rank\":1,\"Stage\":2,\"Star\":3,\"Flag\":4,\"NickName\":\"n\"}",
       RankDataInfo2{1, 2, 3, 4, "n"}},
      {"{\"Rank\":9}", RankDataInfo2{9, 0, 0, 0, ""}},
      {"{\"Rank\":1,\"Other\":[1,2],\"NickName\":\"[b]x[/b]\"}",
       RankDataInfo2{1, 0, 0, 0, "[b]x[/b]"}},
      {"", std::nullopt},
      {"not json", std::nullopt},
      {"[1,2]", std::nullopt},
      {"{\"Rank\":\"1\"}", std::nullopt},
      {"{\"Rank\":99999999999}", std::nullopt},
      {"{\"Rank\":1.5}", std::nullopt},
      {"{\"NickName\":5}", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RankDataInfo2::FromJson(c.text), c.row) << c.text;
}

TEST(WireText, Utf16LengthAndSanitizing) {
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("가"), 1u);
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);
  // Each byte of a bad sequence gets its own replacement character, so three bytes give three and
  // the two overlong bytes below give two.
  EXPECT_EQ(SanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_EQ(SanitizeUtf8("\xC1\xBF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                  // overlong
  // The letter takes 1 unit and the emoji 2, which makes 3 against a limit of 2, so the emoji goes
  // as a whole.
  EXPECT_EQ(CutToUtf16Units("a\xF0\x9F\x98\x80", 2), "a");
}
