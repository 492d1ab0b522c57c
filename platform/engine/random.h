#pragma once
// Seeded random source with the game's draw ranges: integers from [a, b) and floats from [a, b].
// xoshiro128** on 32-bit words, seeded through splitmix64, and only integer arithmetic plus one
// float multiply per float draw, so one seed gives the same sequence on every machine and
// standard library (unlike std::uniform_*_distribution).
#include <algorithm>
#include <cstdint>

namespace zv {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed) {
    uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
      const uint64_t v = SplitMix64(x);
      state_[i] = static_cast<uint32_t>(v);
      state_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
    // The all-zero state is the one xoshiro cannot leave; splitmix never gives it, but be sure.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
  }

  uint32_t NextU32() {
    const uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
  }

  // Uniform integer in [a, b); a when b <= a. Unbiased (Lemire's multiply with rejection).
  int Range(int a, int b) {
    if (b <= a) return a;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
      const uint32_t threshold = (0u - span) % span;
      while (low < threshold) {
        m = static_cast<uint64_t>(NextU32()) * span;
        low = static_cast<uint32_t>(m);
      }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
  }

  // Uniform float in [a, b], both ends reachable; with b < a the result lies in [b, a].
  float Range(float a, float b) {
    const float t = Value();
    const float v = a + (b - a) * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
  }

  // Uniform float in [0, 1], both ends included (2^24 evenly spaced values).
  float Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f); }

 private:
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  static uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint32_t state_[4] = {1, 0, 0, 0};
};

}  // namespace zv
