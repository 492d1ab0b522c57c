#include <CLI/CLI.hpp>

#include <iostream>

#include "app/application.h"
#include "app/config_defaults.h"
#include "platform/os/config.h"
#include "platform/os/paths.h"
#include "play/interim_launcher.h"

int main(int argc, char** argv) {
  AppOptions options;
  options.data_dir = zv::DefaultDataDir();
  options.config_file = zv::DefaultConfigFile();
  std::string data_dir = options.data_dir.string();
  std::string config_file = options.config_file.string();
  std::string screenshot;
  int frames = 0;
  bool list_settings = false;
  InterimLaunch launch;
  std::string mode = "stage";
  uint64_t seed = 0;

  CLI::App app{"zentrovalle: aim, fire a volley of balls, clear the bricks."};
  app.add_option("--data-dir", data_dir, "folder for saves, logs and caches")
      ->capture_default_str();
  app.add_option("--config", config_file, "settings file (JSON)")->capture_default_str();
  app.add_option("--scene", options.first_scene,
                 "start in this scene instead of the first one (the level editor: MapTool)");
  app.add_flag("--headless", options.headless, "draw offscreen, no window (with --frames)");
  app.add_option("--frames", frames, "quit after this many logic frames (1/60 s each)")
      ->check(CLI::PositiveNumber);
  app.add_option("--screenshot", screenshot, "save the last frame as PNG on exit");
  app.add_flag("--list-settings", list_settings,
               "print every setting with its current value and exit");
  auto* stage_option =
      app.add_option("--stage", launch.stage, "stage to play (1 to 12000)")->capture_default_str();
  auto* mode_option = app.add_option("--mode", mode, "stage, hundred or classic")
                          ->check(CLI::IsMember({"stage", "hundred", "classic"}))
                          ->capture_default_str();
  auto* seed_option = app.add_option("--seed", seed, "fix the board's random source");
  CLI11_PARSE(app, argc, argv);

  launch.mode = ParsePlayMode(mode).value_or(0);
  launch.resume_unfinished = !*stage_option && !*mode_option;
  if (*seed_option) launch.seed = seed;
  SetInterimLaunch(launch);

  options.data_dir = data_dir;
  options.config_file = config_file;
  options.screenshot = screenshot;
  if (frames > 0) options.frames = frames;
  if (list_settings) {
    zv::Config config;
    DefineGameConfig(config);
    std::vector<std::string> errors;
    config.LoadFile(options.config_file, errors);
    config.LoadEnvironment(errors);
    for (const auto& line : config.Describe()) std::cout << line << "\n";
    for (const auto& e : errors) std::cerr << "error: " << e << "\n";
    return errors.empty() ? 0 : 2;
  }
  return RunApplication(options);
}
