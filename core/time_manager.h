#pragma once
// The one owner of the engine's time scale: counts held pauses (time stands still while any is
// held) and switches the play speed-up (1.5).
#include "core/singleton.h"

class TimeManager : public Singleton<TimeManager> {
 public:
  static constexpr float kAccelScale = 1.5f;

  void Awake() override;

  void Pause();
  void Resume();
  bool IsPaused() const { return pauseCount > 0; }
  int GetPauseCount() const { return pauseCount; }
  void AccelStart();
  void AccelEnd();

  int pauseCount = 0;

 private:
  void SetScale(float scale);
};
