#pragma once
// Plays the game headless through the real input path: starts a stage through the interim
// launcher, waits until the controller can aim, fires at an angle by pressing on the board and
// releasing, steps until the next aim, a clear or a loss (recalling a volley that takes too
// long), and reads score, stars, ball count and the board.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

class Game;

struct BoardCell {
  int container = 0;  // 0 bricks, 1 items, 2 wall
  int column = 0;
  int row = 0;   // map row: 0 is the map's bottom row
  int kind = 0;  // BrickType for bricks, ItemType for items
  int hp = 0;
  bool active = false;
  bool operator==(const BoardCell&) const = default;
};

enum class PlayOutcome { Aim, Clear, Loss, Timeout };
const char* ToString(PlayOutcome outcome);

class PlayDriver {
 public:
  explicit PlayDriver(Harness& harness) : h_(harness) {}

  // Boot → Game at the stage and mode, with the board's random source seeded.
  bool StartPlay(int stage, int mode, uint64_t seed, int max_frames = 120);
  Game* game() const;

  // The controller waits for a press in the Control state and nothing blocks the board.
  bool CanAim() const;
  bool WaitUntilCanAim(int max_frames = 1200);
  // Presses on the board in the direction theta (degrees, 0 up, positive to the left) and
  // releases: the controller aims at it and fires. Returns once the first ball is launched;
  // false when the press could not be made.
  bool FireAt(float theta);
  // Steps until the controller can aim again, the stage is cleared or lost. A volley still out
  // after `recall_after` frames is recalled; after max_frames the result is Timeout.
  PlayOutcome StepUntilNextAim(int max_frames = 60 * 300, int recall_after = 60 * 60);
  // One turn: fire at theta, then StepUntilNextAim.
  PlayOutcome PlayTurn(float theta);

  int score() const;
  int stars() const;
  int ball_count() const;
  int bricks_left() const;
  std::vector<BoardCell> Board() const;
  // FNV-1a of the board cells, score, ball count, level and the launcher's x.
  uint64_t BoardHash() const;

  // The bot's angle: at the lowest brick, nudged by the turn number so a stuck line varies.
  float BotAngle(int turn) const;

  int recalls() const { return recalls_; }

 private:
  bool BoardTakesPresses() const;
  Harness& h_;
  int recalls_ = 0;
};

// Plays a stage with the bot: at most max_turns turns. The outcome is Clear, Loss or Timeout.
struct BotResult {
  PlayOutcome outcome = PlayOutcome::Timeout;
  int turns = 0;
  int score = 0;
  int stars = 0;
};
BotResult PlayStageWithBot(PlayDriver& driver, int stage, int mode, uint64_t seed,
                           int max_turns = 80);

// Plays one turn of `stage` in a harness of its own on a fresh `data_dir` and leaves the stage
// unfinished there; the board's hash, or none when the stage did not reach its next aim.
std::optional<uint64_t> LeaveStageAfterOneTurn(const std::filesystem::path& data_dir, int stage,
                                               int mode, uint64_t seed);
