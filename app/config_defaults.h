#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace zv {
class Config;
}

// Every setting of the game with its default, defined in one place.
void DefineGameConfig(zv::Config& config);

// Defines every setting, then reads the file and the environment. Each error names its source
// (the file, with line and column for a syntax error, or the variable). A missing file is an
// error only when `file_required` (the player named it with --config).
std::vector<std::string> LoadGameConfig(zv::Config& config, const std::filesystem::path& file,
                                        bool file_required);

// The last line after the errors, the same for every source.
inline constexpr const char* kConfigErrorsEnd =
    "the settings above are not valid; fix them and start again";
