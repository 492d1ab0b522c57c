/*
 * Enciphers and deciphers text with one key held for the whole process. The short overloads take
 * that key and pass it to the long ones, which check its length, run the cipher and convert to or
 * from Base64. Each failing step ends the call with no value.
 */
#include "core/cryptography.h"

#include <spdlog/spdlog.h>

#include <span>

#include "core/config_keys.h"
#include "platform/crypto/aes256_cbc.h"
#include "platform/crypto/base64.h"

namespace {

// Built on first use, so the default key is there even for a caller that runs before SetKey.
std::string& KeySlot() {
  static std::string key(config_keys::kAchievementTableKeyDefault);
  return key;
}

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Logs only the length, so the key itself stays out of the log.
bool KeyUsable(std::string_view key) {
  if (key.size() == zv::kAes256KeySize) return true;
  spdlog::error("Cryptography: the achievement table key must be {} bytes (it has {})",
                zv::kAes256KeySize, key.size());
  return false;
}

}  // namespace

const std::string& Cryptography::Key() {
  return KeySlot();
}
// Changes the string that Key() refers to; views taken earlier from KEY() must not be used
// afterwards.
void Cryptography::SetKey(std::string key) {
  KeySlot() = std::move(key);
}

std::optional<std::string> Cryptography::DecryptAES256(std::string_view encrypt) {
  return DecryptAES256(encrypt, Key());
}

std::optional<std::string> Cryptography::EncryptAES256(std::string_view plain) {
  return EncryptAES256(plain, Key());
}

std::optional<std::string> Cryptography::DecryptAES256(std::string_view encrypt,
                                                       std::string_view key) {
  if (!KeyUsable(key)) return std::nullopt;
  // Base64 comes off first, since the cipher works on raw bytes.
  auto cipher = zv::Base64Decode(encrypt);
  if (!cipher) return std::nullopt;
  auto plain = zv::Aes256CbcDecrypt(*cipher, Bytes(key), Bytes(key.substr(0, zv::kAesBlockSize)));
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::optional<std::string> Cryptography::EncryptAES256(std::string_view plain,
                                                       std::string_view key) {
  if (!KeyUsable(key)) return std::nullopt;
  auto cipher =
      zv::Aes256CbcEncrypt(Bytes(plain), Bytes(key), Bytes(key.substr(0, zv::kAesBlockSize)));
  if (!cipher) return std::nullopt;
  return zv::Base64Encode(*cipher);
}
