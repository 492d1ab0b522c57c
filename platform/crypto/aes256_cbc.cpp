/*
 * Runs AES-256-CBC over whole buffers through OpenSSL's EVP calls. Encryption and decryption share
 * Run, which checks the sizes and then goes through init, update and final in that order; a
 * failure at any step gives nullopt and no partial output.
 */
#include "platform/crypto/aes256_cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace zv {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> in,
                                        std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  if (key.size() != kAes256KeySize || iv.size() != kAesBlockSize) return std::nullopt;
  // EVP takes lengths as int; leaving one block spare keeps the output length within int as well.
  if (in.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize) return std::nullopt;
  // Padding adds at least one byte, so even an empty plain text encrypts to 16 bytes and valid
  // cipher text is never empty.
  if (!encrypt && (in.empty() || in.size() % kAesBlockSize != 0)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding grows the text by at most one block: 20 bytes become 32, and 16 bytes also 32.
  std::vector<uint8_t> out(in.size() + kAesBlockSize);
  int written = 0;
  if (!in.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(),
                                      static_cast<int>(in.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  // Writes the padded last block when encrypting; when decrypting, checks and strips the padding.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(tail));
  return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> Aes256CbcEncrypt(std::span<const uint8_t> plain,
                                                     std::span<const uint8_t> key,
                                                     std::span<const uint8_t> iv) {
  return Run(true, plain, key, iv);
}

std::optional<std::vector<uint8_t>> Aes256CbcDecrypt(std::span<const uint8_t> cipher,
                                                     std::span<const uint8_t> key,
                                                     std::span<const uint8_t> iv) {
  return Run(false, cipher, key, iv);
}

}  // namespace zv
