#pragma once
// One logic frame of a volley, the same for the play controller's pump and the volley
// simulator: the balls that came home are released, every ball in flight takes its motion
// step against a board that stands still, then the firing phase launches the next ball once
// the one before has flown the launch spacing (Game::StepVolley, volley_step.cpp).
class Ball;

// Told what the frame did, as it happens: for the simulator's trace and hash.
class VolleyStepObserver {
 public:
  virtual void OnBallLaunched(const Ball& ball) = 0;
  // After each motion step; was_in_flight tells a step in the air from a slide or a rest.
  virtual void OnMotionStep(const Ball& ball, bool was_in_flight) = 0;

 protected:
  ~VolleyStepObserver() = default;
};
