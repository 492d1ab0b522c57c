/*
 * Turns the command line into AppOptions, then either prints the settings or hands over to
 * RunApplication. CLI11 runs the checks while parsing, so the code after the parse can rely on the
 * ranges and names they admit. Options that lead straight to play or the lobby are also gathered
 * in an InterimLaunch, which is stored before the run begins. A refused argument, a missing data
 * folder and an invalid setting all exit with 2.
 */
#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config_defaults.h"
#include "app/game_setup.h"
#include "platform/os/config.h"
#include "platform/os/paths.h"
#include "play/interim_launcher.h"
#include "playfield/stage/map_id.h"

namespace {

// A whole unsigned 64-bit number: no sign, no exponent, no wrap-around.
std::string CheckSeed(std::string& text) {
  uint64_t value = 0;
  // from_chars stops at the first character it cannot use, so `end` must be compared too: "12x"
  // yields 12 without an error but is refused. 18446744073709551616, one past the maximum, fails
  // through `ec`.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return "the seed must be a whole number from 0 to 18446744073709551615";
  // An empty string tells CLI11 that the value is accepted; other text is the error it shows.
  return {};
}

// Parses into a wider type than the int that receives the value, so 3000000000 is read whole and
// then refused by the range test. Zero gets a message of its own.
std::string CheckFrames(std::string& text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size() && value == 0)
    return "0 frames would end the game before its first frame; give 1 or more";
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > INT32_MAX)
    return "the number of frames must be a whole number from 1 to 2147483647";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  options.data_dir = zv::DefaultDataDir();
  options.config_file = zv::DefaultConfigFile();
  std::string data_dir = options.data_dir.string();
  std::string config_file = options.config_file.string();
  std::string screenshot;
  // 0 means the option was not given; CheckFrames refuses a typed 0, so the two cannot be
  // confused.
  int frames = 0;
  bool list_settings = false;
  InterimLaunch launch;
  std::string mode = "stage";
  std::string seed;

  CLI::App app{"zentrovalle: aim, fire a volley of balls, clear the bricks."};
  app.add_option("--data-dir", data_dir, "folder for saves, logs and caches")
      ->capture_default_str();
  // The option itself is kept because the string holds the default path either way and cannot show
  // whether the player named a file.
  auto* config_option =
      app.add_option("--config", config_file, "settings file (JSON)")->capture_default_str();
  app.add_option("--scene", options.first_scene,
                 "start in this scene instead of the boot road: Title (the lobby), Game (play, "
                 "at --stage), MapTool (the level editor)")
      ->check(CLI::IsMember(std::vector<std::string>(kStartScenes.begin(), kStartScenes.end())));
  app.add_flag("--headless", options.headless, "draw offscreen, no window (with --frames)");
  app.add_option("--frames", frames, "quit after this many logic frames (1/60 s each)")
      ->check(CLI::Validator(CheckFrames, "FRAMES"));
  app.add_option("--screenshot", screenshot, "save the last frame as PNG on exit");
  app.add_flag("--list-settings", list_settings,
               "print every setting with its current value and exit");
  auto* stage_option = app.add_option("--stage", launch.stage, "stage to play (1 to 12000)")
                           ->check(CLI::Range(1, kHighestStage))
                           ->capture_default_str();
  auto* mode_option = app.add_option("--mode", mode, "stage, hundred or classic")
                          ->check(CLI::IsMember({"stage", "hundred", "classic"}))
                          ->capture_default_str();
  auto* seed_option = app.add_option("--seed", seed, "fix the board's random source")
                          ->check(CLI::Validator(CheckSeed, "SEED"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help gives 0; every refused argument gives 2, as a refused setting does.
    return app.exit(e) == 0 ? 0 : 2;
  }

  // A stage, mode or seed is a developer's way straight into play; otherwise the boot road.
  // The lobby and play asked for by name are entered after the record is loaded, as the boot
  // road would: play at the stage asked for (1 unless --stage says), the lobby even on a
  // first run.
  const bool play_scene = options.first_scene == kPlayScene;
  const bool lobby_scene = options.first_scene == kLobbyScene;
  // An option tests true when it was typed, whatever its value, so even a value equal to the
  // default leads into play.
  if (*stage_option || *mode_option || *seed_option || play_scene || lobby_scene) {
    launch.mode = ParsePlayMode(mode).value_or(0);
    // --seed 7 alone sets resume_unfinished and with it enter_lobby; --stage 5 clears both;
    // --scene Title --stage 5 clears the first but still enters the lobby.
    launch.resume_unfinished = !*stage_option && !*mode_option && !play_scene;
    launch.enter_lobby = launch.resume_unfinished || lobby_scene;
    launch.lobby_on_first_run = lobby_scene;
    // stoull does not throw here: CheckSeed let through only digits that fit 64 bits.
    if (*seed_option) launch.seed = std::stoull(seed);
    SetInterimLaunch(launch);
    // Another scene named by the player is kept: --scene MapTool --stage 5 still starts in
    // MapTool.
    if (options.first_scene.empty() || play_scene || lobby_scene)
      options.first_scene = kInterimPlayScene;
  }

  // Tested after the parse, so --data-dir can supply the folder when no default was found.
  if (data_dir.empty()) {
    std::cerr << "no home folder (HOME is not set and the user has no password entry); "
                 "give the data folder with --data-dir\n";
    return 2;
  }
  options.data_dir = data_dir;
  options.config_file = config_file;
  options.config_required = config_option->count() > 0;
  options.screenshot = screenshot;
  if (frames > 0) options.frames = frames;
  // The listing is printed even when settings are invalid, with the values on standard output and
  // the errors on standard error. It returns before RunApplication, so no window opens and no data
  // folder is created.
  if (list_settings) {
    zv::Config config;
    const auto errors = LoadGameConfig(config, options.config_file, options.config_required);
    for (const auto& line : config.Describe()) std::cout << line << "\n";
    for (const auto& e : errors) std::cerr << "setting: " << e << "\n";
    if (!errors.empty()) std::cerr << kConfigErrorsEnd << "\n";
    return errors.empty() ? 0 : 2;
  }
  return RunApplication(options);
}
