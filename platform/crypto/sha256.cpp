/*
 * Hashes the bytes in one call to OpenSSL's EVP interface and throws when that fails or the digest
 * is not 32 bytes.
 */
#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zv {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 32> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
      size != digest.size()) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return digest;
}

}  // namespace zv
