// The turn state machine and the controller's per-frame pump. The pump's steps run in a fixed
// order every frame; the states that take time are routines started by ChangeState.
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
#include "playfield/ball.h"
#include "playfield/ball_code.h"
#include "playfield/brick.h"
#include "playfield/character.h"
#include "playfield/game_unit_factory.h"
#include "playfield/non_visual_effect.h"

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
      m_process_gameover_state = 0;
      isgameover_playing = true;
      break;
    case State::GameClear:
      m_process_gameclear_state = 0;
      isgameclear_playing = true;
      break;
    case State::None:
    case State::Ready_Classic:
      break;
  }
}

void Game::IncreaseLevel(int amount) {
  level += amount;
  UpdateUI();
}

void Game::UpdateUI() {
  for (Ball* b : {dummyBall, refelctBall, waitingBall})
    if (b != nullptr) b->Initialize(BallType::Normal, 0.0f, -1, m_defaultballsize, 0, false, false);
}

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
    if (!HandleBackKey()) return;
  }

  // 2. Start timer.
  if (isstart) {
    m_pump_trace.push_back(PumpStep::StartTimer);
    if (starttime < 0.1f) {
      starttime += dt;
    } else {
      noclickobj->SetActive(true);
      starttime = 0.0f;
      isstart = false;
      account.m_videoview_game = true;
      m_viewvideo_cooltime = 0.0f;
      m_viewvideo_end = true;
      m_viewvideo_true_pass = true;
    }
  }

  // 3. Automatic speed-up timer.
  if (isaccel) {
    m_pump_trace.push_back(PumpStep::SpeedUpTimer);
    StepAutoSpeedUp(dt);
  }

  // 4. Carat and stock labels after a screen changed them.
  if (shopopen && ShopPanel != nullptr && account.m_shopbuyjewel) {
    m_my_carat->text = std::to_string(account.m_myjewel);
    account.m_shopbuyjewel = false;
    ballthundertext->text = fmt::format("X{}", account.m_mythunderballcount);
    ballplustext->text = fmt::format("X{}", account.m_myplusballcount);
  }
  if (isgameResultPanelOn && gameResultPanel != nullptr && account.m_resultviewad_30) {
    m_my_carat->text = std::to_string(account.m_myjewel);
    account.m_resultviewad_30 = false;
  }
  if (isgameClearPanelOn && gameClearPanel != nullptr && account.m_clear_reflash_carat) {
    m_my_carat->text = std::to_string(account.m_myjewel);
    account.m_clear_reflash_carat = false;
  }

  // 5-6. The volley's frame: flying balls, then the firing phase.
  StepVolley();

  // 7. Start sequence.
  if (m_playstart_ani_state > 0) {
    m_pump_trace.push_back(PumpStep::StartSequence);
    m_playstart_ani_time += dt;
    StepStartSequence(dt);
  }

  // 8. Start cover.
  if (m_viewvideo_end) {
    m_pump_trace.push_back(PumpStep::StartCover);
    StepStartCover(dt);
  }

  // 9. Item bar after a video that gave no reward.
  if (m_thisstage_adload_buyball) {
    m_thisstage_adload_buyball = false;
    LayOutItemBarAfterVideo();
  }

  // 10. After the video offered at the start.
  if (m_viewvideo_end_startad) {
    m_viewvideo_startad_cooltime += dt;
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

  // 11. Recall hint.
  if (acceliconobj->active_self() && acceliconobj_up->active_self() && !_fingerobj_return_state) {
    if (_gamemode == 0 && current_stage <= 5) {
      _fingerobj_return_starttime += dt;
      if (_fingerobj_return_starttime > 2.0f) Check_Finger_ReturnAni(true);
    } else {
      _fingerobj_return_state = true;
    }
  }

  // 12. Drop-in of the first rows.
  if (m_startblockanditem_start) {
    m_pump_trace.push_back(PumpStep::DropIn);
    StepDropIn(dt);
  }

  // 13. Stage-end flows: clear, then continue, then game over.
  if (isgameclear_playing) {
    m_pump_trace.push_back(PumpStep::StageEnd);
    ProcessGameClear_New();
  }
  if (isgameover2_playing) {
    m_pump_trace.push_back(PumpStep::StageEnd);
    ProcessGameOver2_New();
  }
  if (isgameover_playing) {
    m_pump_trace.push_back(PumpStep::StageEnd);
    ProcessGameOver_New();
  }
}

bool Game::HandleBackKey() {
  Account& account = *Account::Instance();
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
      const bool free = state == State::GameOver
                            ? !clear->IsShopClose()
                            : state == State::GameClear && !clear->IsShopClose() &&
                                  !clear->IsRankCreateClose() && !clear->IsRankListClose();
      if (free && clear->ClearClose()) isgameClearPanelOn = false;
    }
    return true;
  }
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

void Game::StepStartCover(float /*dt*/) {
  Account& account = *Account::Instance();
  m_viewvideo_cooltime += zv::Engine::current().time().delta;
  if (m_viewvideo_cooltime <= 0.01f) return;
  if (!account.m_videoview_game) {
    m_viewvideo_end = false;
    m_viewvideo_true_pass = false;
    return;
  }
  if (m_viewvideo_true_pass) {
    m_viewvideo_true_pass = false;
    if (start_plusballcount == 0 && m_buyball_count == 0 && !islinedestroy) ChangeBasicBallCount(1);
  }
  if (m_viewvideo_cooltime > 0.1f && m_screen_ta != nullptr) {
    if (!m_screen_ta->enabled()) m_screen_ta->set_enabled(true);
    m_screen_ta->PlayForward();
    m_screen_ta->ResetToBeginning();
  }
  if (m_viewvideo_cooltime > 0.3f) {
    if (m_screen != nullptr && m_screen->active_self()) {
      if (zv::Node* s = m_screen->Find("Sprite_Screen")) s->SetActive(false);
      m_screen->SetActive(false);
      m_ingamestart = false;
    }
    m_viewvideo_end = false;
    m_playstart_ani_state = 1;
    m_playstart_ani_time = 0.0f;
    account.m_videoview_game = false;
  }
}

void Game::StepStartSequence(float dt) {
  auto next = [this]() {
    m_playstart_ani_nexttime = 0.0f;
    ++m_playstart_ani_state;
  };
  switch (m_playstart_ani_state) {
    case 1: {
      noclickobj->SetActive(true);
      NonVisualEffect* fx = GameUnitFactory::Instance()->CreateNonVisualEffect(
          "ingame_fx_start", _airplanepanel->position(), false, _airplanepanel);
      if (fx != nullptr) {
        fx->CheckSound();
        fx->CheckSound2();
        fx->PlayAni("ingame_fx_start");
        m_thisturn_useeffect2.push_back(fx);
      }
      muzzle->local_position = {0.0f, 0.0f, 0.0f};
      muzzle->local_rotation = 0.0f;
      m_playstart_ani_state = 2;
      break;
    }
    case 2:
      SaveDataUtility::Save();
      m_playstart_ani_state = 3;
      break;
    case 3:
      Account::Instance()->_StreamBG_Accel = 1.0f;
      ChangeColorBlock(false, true, true, false);
      next();
      break;
    case 4:
      if (m_playstart_ani_nexttime == 0.0f) {
        for (zv::TweenAlpha* t : {m_coverani_board, m_coverani_wall}) {
          t->from = 0.0f;
          t->to = 1.0f;
          t->PlayForward();
          t->ResetToBeginning();
        }
      }
      m_playstart_ani_nexttime += dt;
      if (m_playstart_ani_nexttime > 0.2f) next();
      break;
    case 5:
      character->node()->local_scale = {1.0f, fY_Reverse, 1.0f};
      Account::Instance()->_StreamBG_Accel = 1.0f;
      next();
      break;
    case 6:
      m_playstart_ani_nexttime += dt;
      if (m_startblockanditem_start) break;
      if (_gamemode == 0 && current_stage <= 5 && start_plusballcount == 0 &&
          m_buyball_count == 0 && !islinedestroy)
        ShowTutorialFinger();
      next();
      break;
    case 7:
      ChangeLayer();
      for (zv::Node* container : {brickContainer, wallContainer})
        for (const auto& child : container->children())
          if (Brick* b = child->GetComponent<Brick>();
              b != nullptr && (b->brickType == BrickType::TurnChange_Close ||
                               b->brickType == BrickType::TurnChange_NM_Close))
            b->StartReset_TurnChange_Close();
      noclickobj->SetActive(false);
      m_playstart_ani_state = 0;
      break;
    default:
      m_playstart_ani_state = 0;
      break;
  }
}

void Game::ShowTutorialFinger() {
  if (tutorial_finger == nullptr) {
    tutorial_finger =
        zv::Engine::current().templates().Instantiate("Prefab/Effect/tutorial_finger", board);
    if (tutorial_finger == nullptr) return;
    tutorial_finger_animator = tutorial_finger->GetComponent<zv::Animation>();
  }
  static constexpr float kRaise[] = {0.0f, 9.0f, 11.0f, 13.0f, 15.0f};
  const int code = m_defaultballsize;
  const float raise = IsBallCode(code) ? kRaise[BallSizeClass(code)] : 0.0f;
  const float y = ballContainer->node()->local_position.y + 204.0f + raise;
  tutorial_finger->local_position = {-127.0f, y, 0.0f};
  tutorial_finger->SetActive(true);
  if (tutorial_finger_animator != nullptr) tutorial_finger_animator->Play("tutorial_finger");
}

void Game::StepDropIn(float dt) {
  m_startblockanditem_starttime += dt;
  const float t = m_startblockanditem_starttime;
  std::vector<Cstartblockanditem>* groups[] = {&m_startblockanditem_1, &m_startblockanditem_2,
                                               &m_startblockanditem_3, &m_startblockanditem_4,
                                               &m_startblockanditem_5, &m_startblockanditem_6,
                                               &m_startblockanditem_7};
  bool all_empty = true;
  for (int k = 1; k <= 7; ++k) {
    std::vector<Cstartblockanditem>& group = *groups[k - 1];
    // Single precision, as the due times are compared: 0.95000005 and 1.4000001, not 0.95, 1.4.
    const float due = m_startblockanditem_firstdown +
                      m_startblockanditem_firstdown_dis * static_cast<float>(k - 1);
    if (!group.empty() && t > due) {
      m_startblockanditem_allaniend = true;
      for (Cstartblockanditem& e : group)
        if (!e.aniend)
          e.aniend = e.itemdata ? MovePos(e.itemdata.get(), e.beforepos, e.blocktype) : true;
      for (const Cstartblockanditem& e : group)
        if (!e.aniend) m_startblockanditem_allaniend = false;
      if (m_startblockanditem_allaniend) group.clear();
    }
    if (!group.empty()) all_empty = false;
  }
  if (all_empty) m_startblockanditem_start = false;
}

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
      linedestroy_sprite->sprite_name =
          p <= 0 ? "zentro_ingame_lineremove_20" : "zentro_ingame_lineremove_30";
      linedestroy_carat_sprite->sprite_name =
          p <= 0 ? "zentro_ingame_icon_item_carat_100" : "zentro_ingame_icon_item_carat";
      ShowLineRemovalUsed(islinedestroy);
    }
  }
}
