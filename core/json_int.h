#pragma once
// A JSON value read as an int: an integer within int's range. A float, a bool, a text or an
// integer out of range is none, never a clamped or truncated number.
#include <cstdint>
#include <limits>
#include <optional>

template <class Json>
std::optional<int> JsonInt(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned()) {
    const auto u = v.template get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  const auto i = v.template get<int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(i);
}
