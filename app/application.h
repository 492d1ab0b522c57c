#pragma once
// The windowed (or headless) run: SDL events become engine input, logic runs in fixed
// 1/60 s frames from an accumulator, and each display refresh draws once.
#include <filesystem>
#include <optional>
#include <string>

struct AppOptions {
  std::filesystem::path data_dir;
  std::filesystem::path config_file;
  bool config_required = false;  // named with --config: it must exist
  std::string first_scene;
  bool headless = false;             // offscreen software surface, no window
  std::optional<int> frames;         // quit after this many logic frames (headless: flat out)
  std::filesystem::path screenshot;  // saved when the run ends
};

int RunApplication(const AppOptions& options);
