#pragma once
// A play board without the play controller: a headless engine with the game's units, pools and
// layers, the board's nodes laid out as the play scene lays them out, and a controller whose
// own lifecycle is switched off, so the board methods can be driven one frame at a time.
//
// Board layout (UI units under the board node; the root scales 640 UI units to one world unit,
// uniformly, so a cell is 0.1 world units):
//   board at (0, 100); cells at 64·c + 14, 64·r − 470 in containers at (−334, 320);
//   walls: left face −352, right face 352, top face 266; floor line (ball container) −559
//   for the size-18 ball; start line 266, warning line −374, dead line −502.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "play/game.h"
#include "playfield/board/volley_step.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/item_type.h"

namespace zv {
class Renderer;
class UiSystem;
}  // namespace zv

// The controller with its scene lifecycle and the play screen left out: the rig sets its
// fields. Its per-frame pump finds no scene bound and does nothing; the volley's frame runs
// from the VolleyDriver beside it. The firing phase ends without the Waiting state.
class BoardGame : public Game {
 public:
  void Awake() override {}
  void OnEnable() override {}
  void Start() override {}
  void LateUpdate() override {}
  void OnDisable() override {}
  void OnApplicationPause(bool) override {}
  void OnApplicationFocus(bool) override {}
  void OnDestroy() override {}
  void ShowVolleyStart() override {}
  void ShowWaitingBall() override {}
  void EndFiring() override { _GameFireState = GameFireType::None; }
};

// Runs the controller's volley frame (Game::StepVolley) where the play controller runs it:
// first in the frame, each frame.
class VolleyDriver : public zv::Component {
 public:
  Game* game = nullptr;
  VolleyStepObserver* observer = nullptr;
  double seconds = 0.0;  // wall time spent in the volley's frames

  void Update() override;
  int execution_order() const override { return Game::kExecutionOrder; }
};

struct BoardRigOptions {
  // Resource roots: the build's generated resources (maps) and the source tree's.
  std::vector<std::filesystem::path> resource_roots;
  int ball_code = 1;        // skin × 10 + size class
  uint64_t seed = 1;        // the play scene's random source
  bool draw = false;        // an offscreen renderer for pictures
  bool brick_pass = false;  // Account.m_state_brickpass_possible
  int game_mode = 0;        // 0 numbered stages, 1 hundred-ball, 2 classic
};

class BoardRig {
 public:
  explicit BoardRig(BoardRigOptions options = {});
  ~BoardRig();
  BoardRig(const BoardRig&) = delete;
  BoardRig& operator=(const BoardRig&) = delete;

  zv::Engine& engine() { return *engine_; }
  BoardGame& game() { return *game_; }
  VolleyDriver& volley_driver() { return *driver_; }
  zv::Random& random() { return random_; }
  zv::Renderer* renderer() { return renderer_.get(); }

  // Reads a stage map ("37", "ball100_3") and runs the first build to its end; false when the
  // map cannot be read or the build did not finish.
  bool BuildStage(const std::string& map_id);
  // A turn start's board step (CreateStage for the next row), run to its end.
  bool StepStage(const std::string& map_id);
  // Runs a routine of the controller to its end, stepping frames; false at the frame cap.
  bool RunRoutine(zv::Routine routine, int frame_cap = 60 * 60);
  // One logic frame (1/60 s).
  void Step(int frames = 1);
  bool SavePng(const std::filesystem::path& path);

  // Board units, for tests.
  zv::Node* board() const;
  Brick* PutBrick(BrickType type, int hp, int column, int row);
  Item* PutItem(ItemType type, int column, int row);
  // World position of a cell centre, as the board stands now.
  zv::Vec3 CellWorld(int column, int row) const;

 private:
  void BuildScene();
  void BindGame();

  BoardRigOptions options_;
  std::unique_ptr<zv::Engine> engine_;
  std::unique_ptr<zv::Renderer> renderer_;
  std::unique_ptr<zv::UiSystem> ui_;
  zv::Random random_;
  BoardGame* game_ = nullptr;
  VolleyDriver* driver_ = nullptr;
};

// The engine options for the game's resources as this build finds them: ZENTROVALLE_RESOURCES,
// else the build's generated resources and the source tree's.
std::vector<std::filesystem::path> DefaultBoardResourceRoots();
