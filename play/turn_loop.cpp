// The turn state machine and the controller's per-frame pump. The pump's steps run in a fixed
// order every frame; the states that take time, the stage-end flows among them, are routines
// started by ChangeState, and the scene's opening runs as routines of its own (opening.cpp).
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/non_visual_effect.h"

// Ends the routine of the old state before starting that of the new one, so the two do not run
// side by side. When ProcessReady calls this it stops its own routine, so each such call there is
// its last step or is followed by co_return. None and Ready_Classic start nothing and leave
// stateCoroutine at 0.
void Game::ChangeState(State s) {
  if (stateCoroutine != 0) StopRoutine(stateCoroutine);
  stateCoroutine = 0;
  state = s;
  ++m_state_changes;
  switch (s) {
    case State::Ready:
      stateCoroutine = StartRoutine(_gamemode == 2 ? ProcessReady_Classic() : ProcessReady());
      break;
    case State::Control:
      stateCoroutine = StartRoutine(ProcessControl());
      break;
    case State::Waiting:
      stateCoroutine = StartRoutine(ProcessWaiting());
      break;
    case State::GameOver:
      stateCoroutine = StartRoutine(ProcessGameOver_New());
      break;
    case State::GameClear:
      stateCoroutine = StartRoutine(ProcessGameClear_New());
      break;
    case State::None:
    case State::Ready_Classic:
      break;
  }
}

// Swaps the running routine while state and m_state_changes stay as they are. The new one is
// stored, so the next ChangeState stops it like a state's own.
void Game::StartStateRoutine(zv::Routine routine) {
  if (stateCoroutine != 0) StopRoutine(stateCoroutine);
  stateCoroutine = StartRoutine(std::move(routine));
}

void Game::IncreaseLevel(int amount) {
  level += amount;
  UpdateUI();
}

// Despite its name this writes no label: it sets the three balls listed here up again at
// m_defaultballsize, skipping a null one.
void Game::UpdateUI() {
  for (Ball* b : {dummyBall, refelctBall, waitingBall})
    if (b != nullptr) b->Initialize(BallType::Normal, 0.0f, -1, m_defaultballsize, 0, false, false);
}

// Writes both side labels, since the launcher's position decides which is visible, and keeps the
// number so that CountUpBallLabels can start from what was last shown.
void Game::SetBallCountLabels(int count) {
  m_ball_count_shown = count;
  const std::string text = fmt::format("X{}", count);
  for (zv::Label* label : {ballCountText_L, ballCountText_R})
    if (label != nullptr) label->text = text;
}

void Game::Update() {
  if (!bindings_complete_ || play_refused_) return;
  ++m_pump_frames;
  m_pump_trace.clear();
  const float dt = zv::Engine::current().time().delta;
  Account& account = *Account::Instance();

  // 1. The back key.
  if (zv::Engine::current().input().back_pressed()) {
    m_pump_trace.push_back(PumpStep::BackKey);
    // False ends the frame here, so neither the speed-up timer nor the volley steps in it; true
    // lets the remaining steps run even when the key did nothing.
    if (!HandleBackKey()) return;
  }

  // 2. Automatic speed-up timer.
  if (isaccel) {
    m_pump_trace.push_back(PumpStep::SpeedUpTimer);
    StepAutoSpeedUp(dt);
  }

  // 3-4. The volley's frame: flying balls, then the firing phase.
  StepVolley();

  // 5. Item bar after a video that gave no reward.
  if (m_thisstage_adload_buyball) {
    m_thisstage_adload_buyball = false;
    LayOutItemBarAfterVideo();
  }

  // 6. After the video offered at the start.
  if (m_viewvideo_end_startad) {
    m_viewvideo_startad_cooltime += dt;
    // Counting from 0, a frame of 0.0167 s passes at once, while frames of 0.004 s need three
    // (0.012).
    if (m_viewvideo_startad_cooltime > 0.01f) {
      m_viewvideo_end_startad = false;
      if (account.m_videoview_game_startball) {
        StartRoutine(BallBuyAni_AD());
        account.m_videoview_game_startball = false;
      } else {
        m_thisstage_adload_buyball = true;
        ballplus_ani_ad->SetActive(false);
        ballplus_ad_img->set_alpha(0.39215687f);
        ballplus_ad_tscale->set_enabled(false);
      }
    }
  }

  // 7. Recall hint.
  if (acceliconobj->active_self() && acceliconobj_up->active_self() && !_fingerobj_return_state) {
    if (_gamemode == 0 && current_stage <= 5) {
      _fingerobj_return_starttime += dt;
      if (_fingerobj_return_starttime > 2.0f) Check_Finger_ReturnAni(true);
    } else {
      _fingerobj_return_state = true;
    }
  }
}

bool Game::HandleBackKey() {
  Account& account = *Account::Instance();
  // The load panel and a drag block both the key and the rest of the frame; an interstitial or the
  // pass popup swallows the key only.
  if (account.m_isloadpanelon || isDragging) return false;
  if (account.m_ad_ShowInterstitial_ison || ispassnavipopupopen) return true;
  const bool screen_open =
      isgameClearPanelOn || isgameResultPanelOn || shopopen || isgamehelpPanelOn;
  if (!TimeManager::Instance()->IsPaused()) {
    if (!screen_open && (m_screen == nullptr || !m_screen->active_self())) {
      if (_gamemode != 2 && blockcount < 1) return false;
      OpenPauseMenu();
      SoundManager::Instance()->PlayEffect(SoundManager::EffectType::sound_btn_nomal);
    } else if (isgameClearPanelOn && gameClearPanel != nullptr) {
      EndOfPlayScreen* clear = gameClearPanel;
      // GameOver asks one question, GameClear asks three, and in other states the screen stays
      // open. The flag falls only when ClearClose itself returns true.
      const bool free = state == State::GameOver
                            ? !clear->IsShopClose()
                            : state == State::GameClear && !clear->IsShopClose() &&
                                  !clear->IsRankCreateClose() && !clear->IsRankListClose();
      if (free && clear->ClearClose()) isgameClearPanelOn = false;
    }
    return true;
  }
  // The two calls run in order and stop at the first that returns true, so a press that one of
  // them uses leaves the pause menu open.
  if (!screen_open && !gamePausePanel->HelpClose() && !gamePausePanel->SmallPopupClose()) {
    gamePausePanel->Close();
    if (isjustwait) ChangePanelGameMode();
    PlayServices::DestroySquareBanner();
    if (!account.m_adfreebuy) PlayServices::ShowBannerAd();
    if (acceliconobj->active_self() && acceliconobj_up->active_self()) {
      acceliconobj->SetActive(true);
      TimeManager::Instance()->AccelStart();
    }
    SoundManager::Instance()->ClearEffect();
    SoundManager::Instance()->PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  }
  return true;
}

// Chooses between the paid and the video buttons. Without a reward video to show, the paid ones
// appear. Otherwise start_plusballcount decides: 0 gives the video buttons, 1 gives them unless
// isballplus is set, and 2 or more gives the paid ones, with a live badge only while isballplus is
// unset.
void Game::LayOutItemBarAfterVideo() {
  const Account& account = *Account::Instance();
  auto paid_layout = [this](bool live_badge) {
    ballplusbtn->node()->SetActive(true);
    ballthunderbtn->node()->SetActive(true);
    ballplus_ad->SetActive(false);
    if (!live_badge) {
      ballplus_ad_img->set_alpha(0.39215687f);
      ballplus_ad_tscale->set_enabled(false);
    } else {
      ballplus_ani_ad->SetActive(true);
      ballplus_ad_img->set_alpha(1.0f);
      ballplus_ad_tscale->set_enabled(true);
    }
  };
  if (!m_thisstage_adload || !PlayServices::CheckRewardAD()) {
    paid_layout(!isballplus);
    return;
  }
  const int p = start_plusballcount;
  if (p >= 1 && isballplus) {
    paid_layout(false);
  } else if (p >= 2 && !isballplus) {
    paid_layout(true);
  } else {
    ShowVideoItemButtons();
    const bool offered = _gamemode == 0 && account.select_stagenum >= 41;
    linedestroy_btn->node()->SetActive(offered);
    if (offered) {
      // Here p is at most 1, as 2 and above took the branches before, so the pictures follow the
      // 0.2 and 0.3 shares of LineRemovalCount.
      linedestroy_sprite->sprite_name =
          p <= 0 ? "zentro_ingame_lineremove_20" : "zentro_ingame_lineremove_30";
      linedestroy_carat_sprite->sprite_name =
          p <= 0 ? "zentro_ingame_icon_item_carat_100" : "zentro_ingame_icon_item_carat";
      ShowLineRemovalUsed(islinedestroy);
    }
  }
}
