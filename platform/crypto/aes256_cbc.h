#pragma once
// AES-256 in CBC mode with PKCS#7 padding.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv {

inline constexpr size_t kAes256KeySize = 32;
inline constexpr size_t kAesBlockSize = 16;

// Both give nullopt when the key is not 32 bytes or the vector not 16; decryption also when the
// cipher text is not whole blocks or its padding is wrong (which a wrong key usually causes).
std::optional<std::vector<uint8_t>> Aes256CbcEncrypt(std::span<const uint8_t> plain,
                                                     std::span<const uint8_t> key,
                                                     std::span<const uint8_t> iv);
std::optional<std::vector<uint8_t>> Aes256CbcDecrypt(std::span<const uint8_t> cipher,
                                                     std::span<const uint8_t> key,
                                                     std::span<const uint8_t> iv);

}  // namespace zv
