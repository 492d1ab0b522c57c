// A whole 100-ball volley on a full board, through the play controller, from the release of
// the aim to the next aim: the logic alone, and with the offscreen renderer drawing every
// frame (the frame time a window would see from the software renderer).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>

#include "play/game.h"
#include "tests/play/play_driver.h"

namespace {

// A hundred-ball map is a full board of bricks and the mode always fires 100 balls.
constexpr uint64_t kSeed = 4;
constexpr float kAngle = 12.0f;

// This thread's processor time: on a busy machine the wall clock also counts other programs.
// Reading it is a system call of about half a microsecond here, a sizeable part of a logic
// frame, so the logic bench reads it only around the whole volley.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Volley(benchmark::State& state, bool draw) {
  HarnessOptions options;
  options.draw = draw;
  Harness harness(options);
  PlayDriver driver(harness);
  double frames = 0, frame_seconds_max = 0, frame_seconds = 0, volleys = 0;
  double cpu_seconds = 0, cpu_seconds_max = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = driver.StartPlay(1, 1, kSeed) && driver.WaitUntilCanAim();
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the hundred-ball stage did not start");
      break;
    }
    const uint64_t first = driver.game()->m_pump_frames;
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = ThreadSeconds();
    driver.FireAt(kAngle);
    // The hundred-ball mode ends at the next turn start, the point where a stage would aim.
    for (int i = 0; i < 60 * 120; ++i) {
      const Game* g = driver.game();
      if (g->state == Game::State::GameClear || driver.CanAim()) break;
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = draw ? ThreadSeconds() : 0.0;
      harness.Step();
      if (draw) cpu_seconds_max = std::max(cpu_seconds_max, ThreadSeconds() - c0);
      frame_seconds_max =
          std::max(frame_seconds_max,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    frame_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_seconds += ThreadSeconds() - cpu_start;
    frames += static_cast<double>(driver.game()->m_pump_frames - first);
    volleys += 1;
  }
  state.counters["frames"] = benchmark::Counter(frames / std::max(1.0, volleys));
  state.counters["ms_per_frame"] =
      benchmark::Counter(frame_seconds * 1000.0 / std::max(1.0, frames));
  state.counters["ms_worst_frame"] = benchmark::Counter(frame_seconds_max * 1000.0);
  state.counters["cpu_ms_per_frame"] =
      benchmark::Counter(cpu_seconds * 1000.0 / std::max(1.0, frames));
  if (draw) state.counters["cpu_ms_worst_frame"] = benchmark::Counter(cpu_seconds_max * 1000.0);
  state.counters["realtime_x"] = benchmark::Counter(frames / 60.0 / std::max(1e-9, frame_seconds));
}

void BM_HundredBallVolley(benchmark::State& state) {
  Volley(state, false);
}
void BM_HundredBallVolleyDrawn(benchmark::State& state) {
  Volley(state, true);
}

BENCHMARK(BM_HundredBallVolley)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HundredBallVolleyDrawn)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
