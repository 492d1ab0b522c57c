/*
 * Checks Base64 and AES-256 in CBC mode against fixed vectors, round trips and malformed input.
 * Hex and Bytes turn literals into the byte vectors that both groups of tests pass in. Failure is
 * expected as an empty optional, so the refusal tests look just for a missing value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/aes256_cbc.h"
#include "platform/crypto/base64.h"

namespace zv {
namespace {

// Two digits make one byte, and the loop condition drops an odd digit at the end: "6bc" would give
// just 0x6b.
std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(Base64, KnownVectorsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
  // Line breaks are skipped even at the end of the text; other foreign characters are refused, as
  // the next test shows with '!'.
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy\n"), Bytes("foobar"));
}

TEST(Base64, MalformedTextIsRefused) {
  // Covers groups that are too short, too much padding, padding before a data character, and data
  // that goes on after padding.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm9", "====", "Zm=v"}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

TEST(Aes256Cbc, MatchesTheStandardVectorAndPads) {
  const auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
  const auto plain = Hex("6bc1bee22e409f96e93d7e117393172a");
  auto cipher = Aes256CbcEncrypt(plain, key, iv);
  ASSERT_TRUE(cipher);
  ASSERT_EQ(cipher->size(), 32u);  // one full padding block follows
  // The published example has no padding, so just the first of the two cipher blocks can be
  // compared with it; decrypting then checks the second.
  EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 16),
            Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
  EXPECT_EQ(Aes256CbcDecrypt(*cipher, key, iv), plain);
}

TEST(Aes256Cbc, RoundTripsEveryLengthAroundABlock) {
  const auto key = Bytes("0123456789abcdef0123456789abcdef");
  const auto iv = Bytes("fedcba9876543210");
  for (size_t n = 0; n <= 33; ++n) {
    std::vector<uint8_t> plain(n, static_cast<uint8_t>(n));
    auto cipher = Aes256CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher);
    // Padding adds at least one byte, so a full block grows by another: 15 bytes give 16, but 16
    // give 32. An empty text still makes one block.
    EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16);
    EXPECT_EQ(Aes256CbcDecrypt(*cipher, key, iv), plain);
  }
}

TEST(Aes256Cbc, BadKeysAndCipherTextsGiveNothing) {
  const auto key = Bytes("0123456789abcdef0123456789abcdef");
  const auto iv = Bytes("fedcba9876543210");
  // The text is 15 bytes long, so it pads to a single block, and taking 15 bytes of the cipher
  // below leaves it one short of a whole block.
  const auto cipher = *Aes256CbcEncrypt(Bytes("some table text"), key, iv);
  EXPECT_FALSE(Aes256CbcEncrypt(Bytes("x"), Bytes("short"), iv));
  EXPECT_FALSE(Aes256CbcDecrypt(cipher, key, Bytes("short iv")));
  EXPECT_FALSE(Aes256CbcDecrypt(std::span(cipher).first(15), key, iv));
  EXPECT_FALSE(Aes256CbcDecrypt({}, key, iv));
  // A wrong key of the right length still decrypts, but to other bytes, and their padding fails
  // the check. The inputs are fixed, so the result can't vary between runs.
  EXPECT_FALSE(Aes256CbcDecrypt(cipher, Bytes("0123456789abcdef0123456789abcdeX"), iv));
}

}  // namespace
}  // namespace zv
