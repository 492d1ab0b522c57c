#pragma once
// Base64, standard alphabet with padding.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One line, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
// Accepts line breaks and other ASCII white space between groups; gives nullopt for any other
// character outside the alphabet, misplaced padding or a length that is not whole groups.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace zv
