#pragma once
#include <filesystem>
#include <string>

namespace zv {

// Levelled logging to stderr and, when a data dir is given, to a rotating file in it; flushed at
// every warning and error and once a second.
// Returns false (and logs why) for an unknown level name; the level then stays "info".
bool SetupLogging(const std::string& level, const std::filesystem::path& data_dir);

}  // namespace zv
