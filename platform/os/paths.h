#pragma once
#include <filesystem>

namespace zv {

// $HOME when it is an absolute path, else the user's home from the password database; empty
// when neither says (never a shared folder such as /tmp).
std::filesystem::path HomeDir();
// $XDG_DATA_HOME/zentrovalle (default ~/.local/share/zentrovalle); empty without a home.
std::filesystem::path DefaultDataDir();
// $XDG_CONFIG_HOME/zentrovalle/config.json (default ~/.config/zentrovalle/config.json); empty
// without a home.
std::filesystem::path DefaultConfigFile();

}  // namespace zv
