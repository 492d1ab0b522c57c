#pragma once
// Mutations of a valid input for the random-input tests of the readers: flipped bytes, cuts,
// extreme 32-bit values, inserted junk, duplicated slices and all-new bytes. Seeded, so a run
// is repeatable.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  size_t Below(size_t n) { return n == 0 ? 0 : rng_() % n; }

  std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes) {
    const int edits = 1 + static_cast<int>(Below(4));
    for (int e = 0; e < edits; ++e) {
      switch (Below(6)) {
        case 0:  // flip a byte
          if (!bytes.empty()) bytes[Below(bytes.size())] ^= static_cast<uint8_t>(1 + Below(255));
          break;
        case 1:  // cut
          bytes.resize(Below(bytes.size() + 1));
          break;
        case 2: {  // an extreme 32-bit value somewhere
          static const uint32_t kValues[] = {0x7fffffff, 0x80000000, 0xffffffff, 0x10000, 665, 3};
          if (bytes.size() >= 4) {
            const size_t at = Below(bytes.size() - 3);
            const uint32_t v = kValues[Below(6)];
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
          }
          break;
        }
        case 3:  // insert junk
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(Below(bytes.size() + 1)),
                       Below(8) + 1, static_cast<uint8_t>(rng_()));
          break;
        case 4:  // duplicate a slice
          if (bytes.size() > 8) {
            const size_t at = Below(bytes.size() - 8);
            bytes.insert(bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
          }
          break;
        default:  // all new
          bytes.resize(Below(600));
          for (auto& b : bytes) b = static_cast<uint8_t>(rng_());
          break;
      }
    }
    return bytes;
  }

  std::string Mutate(const std::string& text) {
    auto bytes = Mutate(std::vector<uint8_t>(text.begin(), text.end()));
    return {bytes.begin(), bytes.end()};
  }

 private:
  std::mt19937 rng_;
};
