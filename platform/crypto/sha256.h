#pragma once
// SHA-256 digests.
#include <array>
#include <cstdint>
#include <span>

namespace zv {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);

}  // namespace zv
