#pragma once
// Whole-file writes: the bytes go to a temporary file beside the target, which is then renamed
// over it, so a reader never sees half a file.
#include <filesystem>
#include <string>
#include <string_view>

// Returns an empty string on success, otherwise what failed.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
