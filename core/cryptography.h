#pragma once
// The cipher of the achievement table: AES-256-CBC with PKCS#7, Base64 text outside. The key
// is a setting (its first 32 bytes the key, its first 16 the vector); it is never logged.
#include <optional>
#include <string>
#include <string_view>

class Cryptography {
 public:
  // The key in use; the shipped default until the configuration sets another.
  static const std::string& Key();
  static void SetKey(std::string key);
  // The whole key, its first 16 bytes (the vector) and its first 32 (the cipher key).
  static std::string_view KEY() { return Key(); }
  static std::string_view KEY_128() { return KEY().substr(0, 16); }
  static std::string_view KEY_256() { return KEY().substr(0, 32); }

  // None for bad Base64, bad padding or a wrong key, and for a key that is not 32 bytes.
  static std::optional<std::string> DecryptAES256(std::string_view encrypt);
  static std::optional<std::string> EncryptAES256(std::string_view plain);
  static std::optional<std::string> DecryptAES256(std::string_view encrypt, std::string_view key);
  static std::optional<std::string> EncryptAES256(std::string_view plain, std::string_view key);
};
