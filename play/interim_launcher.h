#pragma once
// Interim start of a run, until the boot scene and the lobby exist: the Boot scene's launcher
// loads or creates the player record, makes the pools and the stage scores once, and enters
// the play scene at the stage and mode given on the command line (stage 1 by default).
// The real boot scene replaces this file.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/component.h"

struct InterimLaunch {
  int stage = 1;
  int mode = 0;  // 0 numbered stages, 1 hundred-ball, 2 classic
  std::optional<uint64_t> seed;
  // A stage left unfinished is taken up again at the first start of a run (as the lobby's
  // continue offer would) unless another stage or mode was asked for.
  bool resume_unfinished = true;
  // A plain start (no stage or mode asked for) goes to the lobby, except on the very first
  // run, which enters stage 1; a lobby asked for by name is entered even then.
  bool enter_lobby = false;
  bool lobby_on_first_run = false;
};

// "stage", "hundred" or "classic" (and 0, 1, 2); none for anything else.
std::optional<int> ParsePlayMode(const std::string& text);
// Where the next launcher enters play; the app sets it from its command line.
void SetInterimLaunch(const InterimLaunch& launch);
const InterimLaunch& CurrentInterimLaunch();

// What the boot scene does once a run before play: the player record (loaded, or a new
// profile as on a first run), the stage scores, the globals, sound, the record database
// (the achievement table) and the unit pools, and
// the unfinished stage to resume if there is one. Later calls only set the stage and mode.
void PrepareInterimRun(const InterimLaunch& launch);

// Whether the last prepared run made a new profile (the very first run).
bool InterimRunIsFirst();

// Enters play (or the lobby) from the boot scene for a fresh launch; when play returns to the boot
// scene it shows a play button instead, which enters the stage the player last chose.
class InterimLauncher : public zv::Component {
 public:
  static constexpr const char* kPlayButtonPath = "UI Root/PlayButton";
  // Longest wait, in real seconds, for the services before play starts.
  static constexpr double kServicesWait = 3.0;
  void Start() override;

 private:
  void ShowPlayButton();
  zv::Routine EnterPlay();
  bool entering_ = false;
};
