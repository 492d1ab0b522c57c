#pragma once
// The 64-bit type hash that names a record on the wire: FNV-1a over the class name. The names
// are ASCII, so hashing their bytes equals hashing their 16-bit characters.
#include <cstdint>
#include <string_view>

constexpr uint64_t RecordTypeHash(std::string_view name) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}
