/*
 * Sets up the end-of-play screen, opens it for a finished game and takes one answer from the
 * player. Awake finds the nodes and binds the buttons; Open then fills the view of the mode (0
 * stage, 1 hundred-ball, 2 classic), locks the buttons and sets the step counters that start the
 * opening sequence. The exit buttons meet in Leave, which stores the answer, and Close passes it
 * to the opener's callback. The carat counter is kept apart from the account's balance, so that a
 * reward can be announced before it shows.
 */
#include "screens/game_clear_panel.h"

#include <string>

#include "core/account.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "online/ad_mgr.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "play/game.h"
#include "playfield/units/visual_effect.h"
#include "screens/clear_gauge.h"
#include "screens/interstitial_rule.h"
#include "screens/play_screen_openers.h"
#include "screens/screen_parts.h"

using screen_parts::Click;
using screen_parts::PlayEffect;
using screen_parts::Under;

EndOfPlayScreen* MakeEndOfPlayScreen() {
  return screen_parts::MakeUnopened<GameClearPanel>("Panel_GameClear");
}

void GameClearPanel::Deserialize(zv::FieldReader& f) {
  zv::ReadNodeLink(f, "m_Achievement_Notice", achievement_notice_link);
}

void GameClearPanel::Awake() {
  Panel::Awake();
  FindNodes();
  BindButtons();
}

void GameClearPanel::FindNodes() {
  zv::Node* root = node()->Find("GameClear");
  // Paths below are taken from this root, so the layout may have a "GameClear" layer or not. A
  // node that is not found stays null, which the later code tests for.
  if (root == nullptr) root = node();
  ModeNormal = root->Find("mode_top2/mode_normal");
  Mode100ball = root->Find("mode_top2/mode_100ball");
  ModeClassic = root->Find("mode_top2/mode_classic");
  if (ModeNormal != nullptr) {
    ClearImg = ModeNormal->Find("clear");
    FailImg = ModeNormal->Find("fail");
    Stars_ani = Under<zv::Animation>(ModeNormal, "star");
    for (int k = 0; k < 3; ++k) {
      const std::string slot = "star/Star" + std::to_string(k + 1);
      StarSlot[k] = ModeNormal->Find(slot);
      StarImg[k] = ModeNormal->Find(slot + "/img");
      StarImg_ani[k] = Under<zv::Animation>(ModeNormal, slot + "/img");
      StarImg_sound[k] = Under<zv::AudioSource>(ModeNormal, slot + "/img");
    }
    Normal_stage = Under<zv::Label>(ModeNormal, "Label_stage");
    m_rankobj = ModeNormal->Find("ranking");
    m_ranking_colliderc = Under<zv::PressTarget>(ModeNormal, "ranking");
  }
  if (Mode100ball != nullptr) _100ball_score = Under<zv::Label>(Mode100ball, "Label_score/score");
  if (ModeClassic != nullptr) {
    Classic_score = Under<zv::Label>(ModeClassic, "Label_score/score");
    Classic_bestscore = Under<zv::Label>(ModeClassic, "Label_bestscore/bestscore");
  }
  rightstage = root->Find("gauge/stage");
  star_GageInner_stage = Under<zv::Sprite>(root, "gauge/stage/Gage");
  rewardtween_stage = Under<zv::TweenScale>(root, "gauge/stage/tween_reward_carat");
  rewardcount_stage = Under<zv::Label>(root, "gauge/stage/Label_number");
  rightmode = root->Find("gauge/mode");
  star_GageInner = Under<zv::Sprite>(root, "gauge/mode/Gage");
  rewardtween = Under<zv::TweenScale>(root, "gauge/mode/tween_reward_carat");
  ModeNormal_Bottom = root->Find("btn");
  ModeNext = root->Find("btn/Button_Next");
  ReplayBtn = root->Find("btn/Button_RePlay");
  ModeNext_boxc = Under<zv::PressTarget>(root, "btn/Button_Next");
  ModeReplay_boxc = Under<zv::PressTarget>(root, "btn/Button_RePlay");
  ModeShare_boxc = Under<zv::PressTarget>(root, "btn/Button_Share");
  achievement_boxc = Under<zv::PressTarget>(root, "btn/dailymission");
  Moregames_boxc = Under<zv::PressTarget>(root, "btn/Button_moregame");
  Clearbg = root->Find("bg_win");
  Failbg = root->Find("bg_lose");
  ModeWinHome_boxc = Under<zv::PressTarget>(root, "bg_win/icon");
  ModeLoseHome_boxc = Under<zv::PressTarget>(root, "bg_lose/icon");
  Shop_Boxc = Under<zv::PressTarget>(root, "carat");
  myjewel = Under<zv::Label>(root, "carat/Label");
  AdBtn_btn = Under<zv::Button>(root, "btn/Button_AD");
  AdBtn_back = root->Find("btn/Button_AD/cover");
  // The same button under its second name, so AllBtnClose locks the video button with the rest.
  AdBtn_btn_boxc = AdBtn_btn;
  AdBtn_btn_tweenscale = Under<zv::TweenScale>(root, "btn/Button_AD/carat");
  m_Achievement_Notice = achievement_notice_link.Resolve(*node());
}

void GameClearPanel::BindButtons() {
  zv::Ref<GameClearPanel> self(this);
  // Wraps a method so that a click after the panel is gone does nothing. The video button is
  // absent below because Open binds it.
  auto bind = [self](void (GameClearPanel::*action)()) {
    return [self, action]() {
      if (GameClearPanel* me = self.get()) (me->*action)();
    };
  };
  Click(ModeNext_boxc, bind(&GameClearPanel::OnClickNext));
  Click(ModeReplay_boxc, bind(&GameClearPanel::OnClickReplay));
  Click(ModeWinHome_boxc, bind(&GameClearPanel::OnClickClose));
  Click(ModeLoseHome_boxc, bind(&GameClearPanel::OnClickClose));
  Click(Shop_Boxc, bind(&GameClearPanel::OnClickStore));
  Click(ModeShare_boxc, bind(&GameClearPanel::OnClickShareBtn));
  Click(Moregames_boxc, bind(&GameClearPanel::OnClickMoreGames));
  Click(m_ranking_colliderc, bind(&GameClearPanel::ShowRanking));
  Click(achievement_boxc, bind(&GameClearPanel::OnClickAchieveMentPanel));
}

void GameClearPanel::Open(int clearstar, int addstar, bool isclear, int gamemode, int clearscore,
                          int current_stage, int beforecount, int addstart_before, int pluscarat) {
  Account& account = *Account::Instance();
  Panel::Open();
  result = MessageBox::ResultType::No;
  // Lets Leave accept one answer again; result starts as No for a Close that no exit button
  // caused.
  answered_ = false;
  // A reward flag left from before would otherwise be paid by StepFollowUps on this opening.
  account.m_videoview_clear = false;
  getclearstar = clearstar;
  addclearstar = addstar;
  addclearstar_before = addstart_before;
  iscleared = isclear;
  _gamemode = gamemode;
  beforestarcount = beforecount;

  // Stars the stage owned before stand still; the new ones pop in during the sequence.
  for (int k = 0; k < 3; ++k) {
    // With addstart_before at 1, star 0 shows at once with its animation and sound off, while 1
    // and 2 are hidden with theirs on. A value outside 0 to 3 leaves the stars as they were.
    if (StarImg[k] == nullptr || addstart_before < 0 || addstart_before > 3) continue;
    const bool owned = k < addstart_before;
    if (StarImg_ani[k] != nullptr) StarImg_ani[k]->set_enabled(!owned);
    if (StarImg_sound[k] != nullptr) StarImg_sound[k]->set_enabled(!owned);
    StarImg[k]->SetActive(owned);
  }
  for (zv::Node* n : {ModeNormal, Mode100ball, ModeClassic, rightstage, rightmode})
    if (n != nullptr) n->SetActive(false);
  if (ModeNormal_Bottom != nullptr) ModeNormal_Bottom->SetActive(true);
  if (ModeNext != nullptr) ModeNext->SetActive(false);
  // With pluscarat 1 or 2 the balance already holds the gauge reward of 20, so a balance of 520
  // shows as 500 until GetReward's popup is answered.
  ShowCarat(pluscarat == 1 || pluscarat == 2 ? account.m_myjewel - kGaugeRewardCarat
                                             : account.m_myjewel);
  zv::Ref<GameClearPanel> self(this);
  if (AdBtn_btn != nullptr) {
    // Each Open binds again, so without the clear a click on a reopened panel would start the
    // video once for each opening.
    AdBtn_btn->on_click.clear();
    Click(AdBtn_btn, [self]() {
      if (GameClearPanel* me = self.get()) me->OnClickVideo();
    });
  }

  if (gamemode == 2 || gamemode == 1) {
    zv::Node* view = gamemode == 2 ? ModeClassic : Mode100ball;
    if (view != nullptr) view->SetActive(true);
    if (rightmode != nullptr) rightmode->SetActive(true);
    ShowLook(true, false);
    m_clearscore = clearscore;
    // A reference into the account, so the new best is stored by plain assignment. It is set
    // before the labels, which lets classic show a record just made; an equal score saves nothing.
    int& best = gamemode == 2 ? account.m_classicbestscore : account._100ballbestscore;
    if (best < clearscore) {
      best = clearscore;
      SaveDataUtility::Save();
    }
    screen_parts::SetText(gamemode == 2 ? Classic_score : _100ball_score,
                          std::to_string(clearscore));
    if (gamemode == 2)
      screen_parts::SetText(Classic_bestscore, std::to_string(account.m_classicbestscore));
  } else if (gamemode == 0) {
    if (ModeNormal != nullptr) ModeNormal->SetActive(true);
    if (Normal_stage != nullptr) {
      // Right-to-left shaping is the label's own; Arabic only takes a larger size.
      Normal_stage->text = zv::Localization::Get("stage") + "  " + std::to_string(current_stage);
      Normal_stage->font_size = account.m_LastLanguage == "AR" ? 50 : 40;
    }
    m_current_stage = current_stage;
    if (rightstage != nullptr) rightstage->SetActive(true);
    if (isclear) {
      ShowLook(true, true);
      if (Stars_ani != nullptr) {
        Stars_ani->set_enabled(true);
        Stars_ani->Play();
      }
    } else {
      ShowLook(false, false);
    }
    screen_parts::SetText(rewardcount_stage, std::to_string(beforestarcount) + "/" +
                                                 std::to_string(clear_gauge::kStageCapacity));
    // The play has ended, cleared or failed, so the loaded stage kept in the account is dropped
    // before Save_Stage_Clean runs.
    account.m_loadstage_success = false;
    account.m_loadstage_data.reset();
    SaveDataUtility::Save_Stage_Clean();
    // Started for a failed stage too; the routine itself submits only a cleared one.
    StartRoutine(DelaySendServer());
  }

  m_modegauge_moveon = false;
  if ((gamemode == 1 || gamemode == 2) && addclearstar > 0) {
    m_modegauge_moveon = true;
    m_modegauge_moveon_time = 0.0f;
    // From 7 stars with 2 added the bar grows from 113 to 145 units; Width caps a total past 30 at
    // the full 486.
    m_modegauge_svalue = clear_gauge::Width(beforestarcount, clear_gauge::kModeCapacity);
    m_modegauge_evalue =
        clear_gauge::Width(beforestarcount + addclearstar, clear_gauge::kModeCapacity);
  }

  CheckAchievement();
  AllBtnClose();
  clearopen_step = 1;
  clearopentime = 0.0f;
  clearstar_time = 0.0f;
  clearstar_ani_step = 1;
  clearopen = true;
  clearstar_ani = true;
  // Has to follow clearstar_ani_step = 1: at 0 a ready ad would unlock the video button that
  // AllBtnClose just locked.
  CheckVideoADStatus(AdMgr::Instance()->CheckRewardAD());
}

// The cleared or failed title and background; the mode views never show Next and put the
// button row at its origin.
void GameClearPanel::ShowLook(bool cleared, bool next_shown) {
  if (ClearImg != nullptr) ClearImg->SetActive(cleared);
  if (FailImg != nullptr) FailImg->SetActive(!cleared);
  if (Clearbg != nullptr) Clearbg->SetActive(cleared);
  if (Failbg != nullptr) Failbg->SetActive(!cleared);
  if (ModeNext != nullptr) ModeNext->SetActive(next_shown);
  if (ReplayBtn != nullptr) ReplayBtn->SetActive(!next_shown);
  // Reads _gamemode, so Open has to set it before calling.
  if (_gamemode != 0) {
    if (Stars_ani != nullptr) Stars_ani->set_enabled(false);
    if (ModeNormal_Bottom != nullptr) ModeNormal_Bottom->set_local_position({0, 0, 0});
  }
}

bool GameClearPanel::Close() {
  if (!Panel::Close()) return false;
  close_check_start = true;
  // Taken out and cleared before the call, so the opener is answered once and may set a new
  // callback from inside it.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  for (auto& fx : visualEffect) {
    // Destroy returns the copy to its pool, where it may be used again, so the reference must not
    // outlive this loop.
    if (VisualEffect* e = fx.get()) e->Destroy();
    fx = {};
  }
  return true;
}

void GameClearPanel::AllBtnClose() {
  for (zv::PressTarget* t :
       {ModeShare_boxc, ModeReplay_boxc, ModeNext_boxc, AdBtn_btn_boxc, achievement_boxc,
        ModeWinHome_boxc, ModeLoseHome_boxc, m_ranking_colliderc, Shop_Boxc, Moregames_boxc})
    if (t != nullptr) t->disabled = true;
}

// Leaves out the video button, since its state depends on the ad; OpenButtonsNow adds it when one
// is ready.
void GameClearPanel::AllBtnOpen() {
  for (zv::PressTarget* t :
       {ModeShare_boxc, ModeReplay_boxc, ModeNext_boxc, achievement_boxc, ModeWinHome_boxc,
        ModeLoseHome_boxc, m_ranking_colliderc, Shop_Boxc, Moregames_boxc})
    if (t != nullptr) t->disabled = false;
}

void GameClearPanel::OpenButtonsNow() {
  AllBtnOpen();
  if (AdBtn_btn_boxc != nullptr && video_ready_) AdBtn_btn_boxc->disabled = false;
}

void GameClearPanel::ShowCarat(int carat) {
  // Remembers what the label says, which may lag behind the account's balance until a reward is
  // answered.
  shown_carat_ = carat;
  screen_parts::SetText(myjewel, std::to_string(carat));
}

void GameClearPanel::ShowCaratBalance() {
  ShowCarat(Account::Instance()->m_myjewel);
}

int GameClearPanel::shown_carat() const {
  return shown_carat_;
}

void GameClearPanel::CheckAchievement() {
  if (m_Achievement_Notice == nullptr) return;
  const Account& account = *Account::Instance();
  m_Achievement_Notice->SetActive(account.Achievement_Tab1_Value_Change() ||
                                  account.Achievement_Tab2_Value_Change());
}

void GameClearPanel::OnClickNext() {
  // Next leads on only from a cleared stage.
  if (_gamemode != 0) return;
  Leave(ClearLeave::Next, MessageBox::ResultType::ClearNext);
}

void GameClearPanel::OnClickReplay() {
  Leave(ClearLeave::Replay, MessageBox::ResultType::ClearReplay);
}

void GameClearPanel::OnClickClose() {
  Leave(ClearLeave::Home, MessageBox::ResultType::ClearHome);
}

void GameClearPanel::Leave(ClearLeave leave, MessageBox::ResultType answer) {
  // The first exit wins: a later click would otherwise count another exit and replace the answer.
  if (!isOpened || answered_) return;
  answered_ = true;
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  AdMgr& ads = *AdMgr::Instance();
  ads.Destroy_Squarebanner();
  if (Game* game = Game::instance) game->m_LastFaceStart();
  Account& account = *Account::Instance();
  // The order matters: CountTowardInterstitial runs only if the first two tests pass, so an
  // ad-free account or a clicked video never reaches it.
  if (!account.m_adfreebuy && !account.m_clear_video &&
      CountTowardInterstitial(account, leave, _gamemode, m_current_stage))
    ads.ShowInterstitial_Ad(nullptr);
  // Set before Close, which hands result to the callback.
  result = answer;
  Close();
}

// Closes like the home button, but only at clearopen_step 4; false tells the caller that the
// screen was left as it is.
bool GameClearPanel::ClearClose() {
  if (clearopen_step != 4) return false;
  OnClickClose();
  return true;
}
