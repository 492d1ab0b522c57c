#pragma once
#include <filesystem>

namespace zv {

// $XDG_DATA_HOME/zentrovalle (default ~/.local/share/zentrovalle).
std::filesystem::path DefaultDataDir();
// $XDG_CONFIG_HOME/zentrovalle/config.json (default ~/.config/zentrovalle/config.json).
std::filesystem::path DefaultConfigFile();

}  // namespace zv
