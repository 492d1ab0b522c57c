#pragma once
// Stand-in for a rewarded video: an overlay reading "Test advertisement" with a countdown in
// real time over the active scene. The reward is earned only when the countdown ends; closing
// it earlier earns nothing. Failure to load can be forced (tests, configuration).
#include <functional>

namespace zv {

class RewardedVideo {
 public:
  enum class Outcome { LoadFail, Earned, Closed };
  using Done = std::function<void(Outcome)>;

  static constexpr float kCountdownSeconds = 5.0f;

  static void SetForcedFailure(bool fail);
  static bool forced_failure();
  // Shows the overlay and calls `done` once: Earned when the countdown ended, Closed when it
  // was closed before, LoadFail at once when loading is forced to fail, another video shows
  // or there is no active scene.
  static void Show(Done done, float countdown = kCountdownSeconds);
  static bool showing();
  // Closes the showing overlay early (no reward).
  static void Close();
};

}  // namespace zv
