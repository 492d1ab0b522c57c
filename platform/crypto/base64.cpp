/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. The decoder does its own
 * checks first, on a copy without white space, since the padding it counts there also decides how
 * many bytes to cut at the end.
 */
#include "platform/crypto/base64.h"

#include <openssl/evp.h>

#include <climits>

namespace zv {
namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > static_cast<size_t>(INT_MAX / 4 * 3)) return {};
  // Each started group of 3 bytes takes 4 characters, plus one for the terminating zero
  // EVP_EncodeBlock writes: 4 bytes need 8 + 1.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) clean.push_back(c);
  }
  if (clean.size() % 4 != 0 || clean.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  if (clean.empty()) return std::vector<uint8_t>{};
  size_t padding = 0;
  if (clean.back() == '=') padding = clean[clean.size() - 2] == '=' ? 2 : 1;
  // An '=' anywhere before the counted padding fails here.
  for (size_t i = 0; i < clean.size() - padding; ++i) {
    if (!InAlphabet(clean[i])) return std::nullopt;
  }
  std::vector<uint8_t> out(clean.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" gives 3 bytes, of which 1 is kept.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace zv
