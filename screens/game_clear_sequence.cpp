// The end-of-play screen's timeline: the opening steps, the stars of the stage view appearing
// one by one with their bursts and the stage gauge following each, the mode gauge filling,
// and the buttons coming on once the sequence, a gauge reward or a review request is over.
#include <algorithm>
#include <string>

#include "core/account.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/visual_effect.h"
#include "screens/clear_gauge.h"
#include "screens/game_clear_panel.h"
#include "screens/screen_parts.h"

using clear_gauge::kModeCapacity;
using clear_gauge::kStageCapacity;
using screen_parts::PlayEffect;

namespace {

constexpr const char* kStarBurst = "Star_01_Anim_03";
// Both waits are in seconds and chain for each star: the burst comes 0.25 s after the star shows
// and the gauge moves 0.1 s after the burst, about 0.35 s in all. Step 14 waits 0.6 s, so the last
// star has reached the gauge before a reward or a review request starts.
constexpr float kStarBurstAfter = 0.25f;
constexpr float kGaugeAfterBurst = 0.1f;

void SetBar(zv::Sprite* bar, int width, bool shown) {
  if (bar == nullptr) return;
  bar->width = static_cast<float>(width);
  bar->node()->SetActive(shown);
}

// With no SoundManager the effects count as on.
bool SoundEffectsOn() {
  const SoundManager* sound = SoundManager::InstanceOrNull();
  return sound == nullptr || sound->IsEffectOn();
}

}  // namespace

// The last two steps run outside the clearstar_ani guard because their timers outlive the
// sequence: StopSequence clears clearstar_ani while a burst, a gauge move or the buttons may still
// be waiting. They come after the sequence step, so a wait started there already counts this
// frame's time.
void GameClearPanel::Update() {
  const float dt = zv::Engine::current().time().delta;
  StepFollowUps(dt);
  if (clearopen) StepOpening(dt);
  if (clearstar_ani) {
    if (_gamemode == 0) {
      StepStageStars(dt);
    } else {
      StepModeGauge(dt);
    }
  }
  StepGaugeAndEffects(dt);
  StepDelayedButtons(dt);
}

// Step 1 only lets a frame pass. Step 2 waits until more than 0.7 s have gone by, acts once and
// clears clearopen, so Update does not come back here.
void GameClearPanel::StepOpening(float dt) {
  clearopentime += dt;
  if (clearopen_step == 1) {
    clearopen_step = 2;
    return;
  }
  if (clearopen_step != 2 || clearopentime <= kButtonsAfter) return;
  const Account& account = *Account::Instance();
  const int capacity = _gamemode == 0 ? kStageCapacity : kModeCapacity;
  // Only a cleared stage goes on to the review request; every other view opens its buttons
  // here even with a request pending, or they would stay off for good.
  const bool review_follows = _gamemode == 0 && iscleared && account._ReviewOn;
  // A stage that had 13 stars and gains 2 reaches 15, so the buttons stay off here and open after
  // the gauge reward instead. With 12 and 2 the sum is 14 and they open now, unless a review
  // request follows.
  if (beforestarcount + addclearstar < capacity && !review_follows) OpenButtonsNow();
  if (_gamemode == 0) ShowFingerHint();
  clearopen_step = 4;
  clearopen = false;
}

// Step 0 matches no case in either sequence. The reward and review waits are left alone on
// purpose, since they still have to open the buttons.
void GameClearPanel::StopSequence() {
  clearstar_time = 0.0f;
  clearstar_ani_step = 0;
  clearstar_ani = false;
}

// Steps that show something take one frame, and the steps between them wait on clearstar_time,
// which go() restarts at every change. Two stars run 1, 3, 4, 5, 6, 14; one star leaves step 4
// straight for 14; a failed stage goes from 1 to 21.
void GameClearPanel::StepStageStars(float dt) {
  clearstar_time += dt;
  auto go = [this](int step) {
    clearstar_ani_step = step;
    clearstar_time = 0.0f;
  };
  switch (clearstar_ani_step) {
    case 1:
      ShowStageGauge(beforestarcount);
      // ShowStageGauge has just switched the bar on, so an empty gauge hides it again. The first
      // new star brings it back through the same method.
      if (star_GageInner_stage != nullptr && beforestarcount == 0)
        star_GageInner_stage->node()->SetActive(false);
      PlayEffect(iscleared ? SoundManager::EffectType::clear : SoundManager::EffectType::lose);
      go(iscleared ? 3 : 21);
      break;
    case 3:
      if (clearstar_time > 0.4f) go(4);
      break;
    case 4:
      ShowStar(0);
      go(getclearstar >= 2 ? 5 : 14);
      break;
    case 5:
      if (clearstar_time > 0.3f) go(6);
      break;
    case 6:
      ShowStar(1);
      go(getclearstar == 3 ? 8 : 14);
      break;
    case 8:
      if (clearstar_time > 0.3f) go(9);
      break;
    case 9:
      ShowStar(2);
      go(14);
      break;
    case 14:
      if (clearstar_time <= 0.6f) break;
      // The full gauge is tested before the review request, so the reward is paid first and step
      // 15 then moves on to the review.
      if (beforestarcount + addclearstar >= kStageCapacity) {
        StartGaugeReward(15);
      } else if (Account::Instance()->_ReviewOn) {
        StartReview(0.3f);
      } else {
        StopSequence();
      }
      break;
    case 15:
      if (clearstar_time > 0.3f) StartReview(0.5f);
      break;
    case 21:
      if (clearstar_time > 1.5f) StopSequence();
      break;
    default:
      break;
  }
}

// The buttons open `checktime` seconds later by the timer alone, whatever the review routine is
// doing by then.
void GameClearPanel::StartReview(float checktime) {
  StartRoutine(SrartReviewPopup());
  StopSequence();
  clear_btnclick_review = true;
  clear_btnclick_review_time = 0.0f;
  clear_btnclick_review_checktime = checktime;
}

// A full gauge pays its reward now and opens the buttons a moment later; the sequence goes on
// at `next_step`.
void GameClearPanel::StartGaugeReward(int next_step) {
  GetReward();
  clear_btnclick_reward = true;
  clear_btnclick_reward_time = 0.0f;
  clearstar_ani_step = next_step;
  clearstar_time = 0.0f;
}

void GameClearPanel::ShowStar(int k) {
  // The volume first, so a player without sound effects hears nothing as the star shows.
  if (StarImg_sound[k] != nullptr) StarImg_sound[k]->set_volume(SoundEffectsOn() ? 1.0f : 0.0f);
  // A star already held before this play gets no burst and, as its effect timer never starts, no
  // gauge move either.
  if (addclearstar_before >= k + 1 || StarImg[k] == nullptr) return;
  StarImg[k]->SetActive(true);
  clearstar_effect[k] = true;
  clearstar_effect_time[k] = 0.0f;
}

void GameClearPanel::ShowStageGauge(int count) {
  SetBar(star_GageInner_stage, clear_gauge::Width(count, kStageCapacity), true);
  // The count is not capped: three new stars on 14 read 17/15 over a full bar.
  screen_parts::SetText(rewardcount_stage,
                        std::to_string(count) + "/" + std::to_string(kStageCapacity));
}

// Sets the width only; StepModeFill decides when the bar becomes visible.
void GameClearPanel::SetModeBar(int width) {
  if (star_GageInner != nullptr) star_GageInner->width = static_cast<float>(width);
}

// The stepping is the same as in StepStageStars: bar at its old value, sound, fill, a 0.6 s pause,
// then the reward if the gauge is full. A play that is not cleared stops at step 2 with the bar
// unmoved.
void GameClearPanel::StepModeGauge(float dt) {
  clearstar_time += dt;
  auto go = [this](int step) {
    clearstar_ani_step = step;
    clearstar_time = 0.0f;
  };
  switch (clearstar_ani_step) {
    case 1:
      SetBar(star_GageInner, clear_gauge::Width(beforestarcount, kModeCapacity),
             beforestarcount != 0);
      go(2);
      break;
    case 2:
      if (iscleared) {
        PlayEffect(SoundManager::EffectType::clear);
        go(3);
      } else {
        PlayEffect(SoundManager::EffectType::lose);
        StopSequence();
      }
      break;
    case 3:
      if (!m_modegauge_moveon) {
        go(4);
      } else if (clearstar_time > 0.5f && StepModeFill(dt)) {
        go(4);
      }
      break;
    case 4:
      if (clearstar_time <= 0.6f) break;
      if (beforestarcount + addclearstar >= kModeCapacity) {
        StartGaugeReward(5);
      } else {
        StopSequence();
      }
      break;
    case 5:
      // Ending the sequence after 0.1 s does not cancel the 0.3 s wait for the buttons, which
      // StepDelayedButtons counts by itself.
      if (clearstar_time > 0.1f) StopSequence();
      break;
    default:
      break;
  }
}

// One frame of the mode bar's fill; true when it has ended.
bool GameClearPanel::StepModeFill(float dt) {
  if (beforestarcount >= kModeCapacity) {
    SetBar(star_GageInner, clear_gauge::kFullWidth, true);
    return true;
  }
  m_modegauge_moveon_time += dt;
  const int w = clear_gauge::ModeFillWidth(m_modegauge_moveon_time, addclearstar,
                                           m_modegauge_svalue, m_modegauge_evalue);
  if (w > 15 && star_GageInner != nullptr) star_GageInner->node()->SetActive(true);
  SetModeBar(w);
  // The fill ends only on an exact match, so ModeFillWidth has to land on m_modegauge_evalue or
  // step 3 would never finish. The bar then takes the width worked out from the star count.
  if (w != m_modegauge_evalue) return false;
  SetModeBar(clear_gauge::Width(beforestarcount + addclearstar, kModeCapacity));
  return true;
}

// Each star has its own timers because they overlap: the next star shows after 0.3 s, before the
// previous one has moved the gauge at about 0.35 s. The gauge loop runs first, so a gauge wait set
// by the second loop starts counting in the next frame.
void GameClearPanel::StepGaugeAndEffects(float dt) {
  for (int k = 0; k < 3; ++k) {
    if (!clearstar_gauge[k]) continue;
    clearstar_gauge_time[k] += dt;
    if (clearstar_gauge_time[k] <= kGaugeAfterBurst) continue;
    clearstar_gauge[k] = false;
    // Stars held before are taken off. With 10 in the gauge, 1 star held before and 3 now, k = 1
    // shows 11 and k = 2 shows 12.
    ShowStageGauge(beforestarcount + k + 1 - addclearstar_before);
  }
  for (int k = 0; k < 3; ++k) {
    if (!clearstar_effect[k]) continue;
    clearstar_effect_time[k] += dt;
    if (clearstar_effect_time[k] <= kStarBurstAfter) continue;
    clearstar_effect[k] = false;
    // Only the burst is skipped when close_check_start is set; the gauge still follows.
    if (!close_check_start) StartStarEffect(k);
    clearstar_gauge[k] = true;
    clearstar_gauge_time[k] = 0.0f;
  }
}

void GameClearPanel::StartStarEffect(int k) {
  GameUnitFactory* factory = GameUnitFactory::InstanceOrNull();
  if (factory == nullptr || StarSlot[k] == nullptr) return;
  VisualEffect* fx = factory->CreateVisualEffect(kStarBurst, {0, 0, 0}, true, StarSlot[k]);
  visualEffect[k] = zv::Ref<VisualEffect>(fx);
}

// After a full gauge on a cleared stage both waits are used in turn, so OpenButtonsNow runs twice
// and must bear a second call.
void GameClearPanel::StepDelayedButtons(float dt) {
  if (clear_btnclick_reward) {
    clear_btnclick_reward_time += dt;
    if (clear_btnclick_reward_time > 0.3f) {
      OpenButtonsNow();
      clear_btnclick_reward = false;
    }
  }
  if (clear_btnclick_review) {
    clear_btnclick_review_time += dt;
    if (clear_btnclick_review_time > clear_btnclick_review_checktime) {
      OpenButtonsNow();
      clear_btnclick_review = false;
    }
  }
}

void GameClearPanel::ShowFingerHint() {
  Account& account = *Account::Instance();
  // The finger shows only on stage 10 while that is also the last cleared stage, and only without
  // a ranking nickname. The last test keeps a second finger from being made while one exists.
  if (m_current_stage != 10 || account.Last_ClearStageNum() != 10 ||
      !account.RankingNickname.empty() || m_rankobj == nullptr || m_ranking_fingerobj)
    return;
  zv::Node* finger =
      zv::Engine::current().templates().Instantiate("Prefab/Effect/finger", m_rankobj);
  if (finger == nullptr) return;
  finger->set_local_position({0, 0, 0});
  finger->set_local_rotation(180.0f);
  finger->set_local_scale({1, 1, 1});
  if (auto* sound = finger->GetComponent<zv::AudioSource>())
    sound->set_volume(SoundEffectsOn() ? 1.0f : 0.0f);
  m_ranking_fingerobj = zv::Ref<zv::Node>(finger);
}
