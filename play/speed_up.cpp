// The speed-up of a volley in flight: on by itself 3 seconds after the last ball is launched
// (time at 1.5 and two motion steps a frame), or at once by the button (time scale only).
#include "core/time_manager.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "play/game.h"

namespace {
void FadeIn(zv::Sprite* sprite, zv::TweenAlpha* tween) {
  sprite->set_alpha(0.0f);
  tween->from = 0.0f;
  tween->to = 1.0f;
  tween->set_tween_factor(0.0f);
  tween->PlayForward();
  tween->ResetToBeginning();
}
}  // namespace

void Game::ShowSpeedUpBadge() {
  // Opaque, so that AccelEnd takes the badge away again; the button's speed-up once left it
  // transparent, the badge stayed and both speed-ups stayed blocked for the rest of the stage.
  acceliconobj_up_sprite->set_alpha(1.0f);
  acceliconobj->SetActive(true);
  FadeIn(acceliconobj_sprite, acceliconobj_alpha);
  TimeManager::Instance()->AccelStart();
}

void Game::StepAutoSpeedUp(float dt) {
  acceltime += dt;
  if (acceltime <= 3.0f) return;
  if (!TimeManager::Instance()->IsPaused() && !acceliconobj->active_self()) {
    ShowSpeedUpBadge();
    isballaccelon = true;
  }
  acceltime = 0.0f;
  isaccel = false;
}

void Game::BallAccelBoost() {
  if (acceliconobj->active_self()) return;
  acceltime = 0.0f;
  isaccel = false;
  isaccelboost = true;
  ShowSpeedUpBadge();  // the time scale only: the balls keep one step a frame
}

zv::Routine Game::AccelEnd() {
  if (acceliconobj_up_sprite->alpha() == 1.0f) {
    acceliconobj_up_alpha->from = 1.0f;
    acceliconobj_up_alpha->to = 0.0f;
    acceliconobj_up_alpha->set_enabled(true);
    acceliconobj_up_alpha->PlayForward();
    acceliconobj_up_alpha->ResetToBeginning();
    co_await zv::WaitSeconds{0.3f};
    acceliconobj->SetActive(false);
  } else {
    co_await zv::NextFrame{};
  }
}
