// Ball flight, side by side in one run:
//   BM_MotionStep100Balls: one motion step of each of 100 balls in flight over a full board
//     (goal: at most 1 % of a 16.7 ms frame, 167 us);
//   BM_Volley100Balls: a whole 100-ball volley on a stage, from the first launch to the last
//     ball home, with the engine's frames (goal: at least 1000 times faster than real time;
//     the "x_realtime" counter is the volley's game time over its wall time);
//   BM_BoardFrameWithoutBalls: the engine frame of that board with no ball in flight, the
//     floor under every volley frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/random.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/ui_root.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "tools/volleysim/board_rig.h"
#include "tools/volleysim/volley_sim.h"

namespace {

BoardRigOptions Options() {
  BoardRigOptions o;
  o.resource_roots = {std::filesystem::path(ZV_BINARY_DIR) / "resources",
                      std::filesystem::path(ZV_SOURCE_DIR) / "resources"};
  return o;
}

void BM_MotionStep100Balls(benchmark::State& state) {
  BoardRig rig(Options());
  Game& g = rig.game();
  // A full board: the 13 visible rows of 11 bricks, less the three bottom rows where the
  // balls fly in; bricks that never break, of every shape.
  const BrickType kinds[] = {BrickType::Normal, BrickType::Normal, BrickType::Triangle_RB,
                             BrickType::Triangle_LT, BrickType::Normal};
  int made = 0;
  for (int row = -3; row <= 6; ++row)
    for (int column = 0; column < 11; ++column)
      made +=
          rig.PutBrick(kinds[((row + 3) * 11 + column) % 5], 1000000000, column, row) != nullptr;
  zv::Random pick(99);
  const float floor_y = g.ballContainer->node()->position().y;
  auto launch = [&](Ball* b) {
    const float a = pick.Range(-80.0f, 80.0f) * 3.14159265f / 180.0f;
    b->node()->set_position({pick.Range(-0.5f, 0.5f), floor_y + 0.02f, 0.0f});
    b->Direction({std::sin(a), std::cos(a), 0.0f});
    b->m_state = BallState::Moving;
    b->ClearColliderData();
  };
  std::vector<Ball*> balls;
  for (int i = 0; i < 100; ++i) {
    Ball* b =
        GameUnitFactory::Instance()->CreateBall({0, 0, 0}, 0.0f, g.ballContainer->node(), false);
    b->Initialize(BallType::Normal, 0.0f, 0, g.m_defaultballsize, 1, false, false);
    launch(b);
    balls.push_back(b);
  }
  // Let them spread over the board first.
  for (int s = 0; s < 120; ++s)
    for (Ball* b : balls) {
      g.BallsMoving(b);
      if (b->m_state != BallState::Moving) launch(b);
    }
  for (auto _ : state) {
    {
      const zv::TransformHold hold(zv::Physics2D::World());
      for (Ball* b : balls) g.BallsMoving(b);
    }
    for (Ball* b : balls) {
      if (b->m_state != BallState::Moving) {
        g.firstFallenBall = nullptr;
        launch(b);
      }
    }
  }
  state.counters["bricks"] = made;
  state.counters["colliders"] = static_cast<double>(zv::Physics2D::World().collider_count());
  state.counters["balls"] = 100;
}
BENCHMARK(BM_MotionStep100Balls)->Unit(benchmark::kMicrosecond);

void BM_Volley100Balls(benchmark::State& state) {
  double game_seconds = 0.0, wall_seconds = 0.0, flight_seconds = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<BoardRig>(Options());
    if (!rig->BuildStage("100")) {
      state.ResumeTiming();
      state.SkipWithError("stage 100 could not be built (are the stage maps made?)");
      break;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    VolleyOptions volley;
    volley.angle_degrees = 23.0f;
    volley.launch_x = -0.1f;
    volley.ball_count = 100;
    const VolleyResult r = FireVolley(*rig, volley);
    wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game_seconds += r.frames / 60.0;
    flight_seconds += r.flight_seconds;
    frames = r.frames;
    benchmark::DoNotOptimize(r.hash);
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["x_realtime"] = wall_seconds > 0.0 ? game_seconds / wall_seconds : 0.0;
  // The same for the balls' motion steps alone, without the rest of the engine's frames.
  state.counters["x_realtime_flight"] = flight_seconds > 0.0 ? game_seconds / flight_seconds : 0.0;
}
BENCHMARK(BM_Volley100Balls)->Unit(benchmark::kMillisecond);

// What a volley's frame costs before any ball moves: one engine frame of the stage's board
// with nothing in flight (every component's update, the routines). The volley's frames can
// be no cheaper than this.
void BM_BoardFrameWithoutBalls(benchmark::State& state) {
  BoardRig rig(Options());
  if (!rig.BuildStage("100")) {
    state.SkipWithError("stage 100 could not be built (are the stage maps made?)");
    return;
  }
  for (auto _ : state) rig.Step();
}
BENCHMARK(BM_BoardFrameWithoutBalls)->Unit(benchmark::kMicrosecond);

}  // namespace
