/*
 * Shows the end of a play and turns one button press into an answer for the play scene. Open fills
 * the texts and settles the records. A press goes through Answer, which deals with the ads and
 * calls Close, and Close hands result_ to the callback. Mode 0 is the stage view; the other modes
 * show a best score instead of stars.
 */
#include "screens/interim/game_clear_panel.h"

#include <string>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "online/ad_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "play/game.h"
#include "screens/interim/interim_ui.h"
#include "screens/interstitial_rule.h"
#include "screens/play_screen_openers.h"

using interim_ui::OnClick;
using interim_ui::SetText;

EndOfPlayScreen* MakeEndOfPlayScreen() {
  return interim_ui::MakeScreen<GameClearPanel>("Panel_GameClear");
}

void GameClearPanel::Awake() {
  Panel::Awake();
  zv::Ref<GameClearPanel> self(this);
  OnClick(node(), "Group_Content/Button_Next", [self]() {
    if (self) self->Answer(MessageBox::ResultType::ClearNext);
  });
  OnClick(node(), "Group_Content/Button_Replay", [self]() {
    if (self) self->Answer(MessageBox::ResultType::ClearReplay);
  });
  OnClick(node(), "Group_Content/Button_Home", [self]() {
    if (self) self->Answer(MessageBox::ResultType::ClearHome);
  });
}

// A pluscarat of 1 or 2 means 20 carat are already in the balance, so a balance of 120 is shown as
// 100; other values show the balance as it is. Both answer fields are reset before the panel
// opens.
void GameClearPanel::Open(int clearstar, int /*addstar*/, bool isclear, int gamemode,
                          int clearscore, int current_stage, int /*beforecount*/,
                          int /*addstart_before*/, int pluscarat) {
  result_ = MessageBox::ResultType::No;
  answered_ = false;
  isclear_ = isclear;
  gamemode_ = gamemode;
  current_stage_ = current_stage;
  Account& account = *Account::Instance();
  // The caller has added a gauge reward already; the screen presents it.
  shown_carat_ = account.m_myjewel - (pluscarat == 1 || pluscarat == 2 ? 20 : 0);
  zv::Node* content = node()->Find("Group_Content");
  SetText(content, "Carat/Label", std::to_string(shown_carat_));
  if (gamemode == 0) {
    SetText(content, "Title",
            "Stage " + std::to_string(current_stage) + (isclear ? " cleared" : " failed"));
    // The stage mode passes no score: the screen shows the one the stage ended with.
    const int score =
        clearscore > 0 || Game::instance == nullptr ? clearscore : Game::instance->currentscore;
    SetText(content, "Score", "Score " + std::to_string(score));
    for (int i = 1; i <= 3; ++i) {
      zv::Node* star = content->Find("Stars/Star" + std::to_string(i));
      if (auto* s = star != nullptr ? star->GetComponent<zv::Sprite>() : nullptr)
        s->sprite_name = i <= clearstar ? "ui_icon_star" : "ui_icon_star_empty";
    }
    // The stage is over either way: its unfinished-stage record goes.
    account.m_loadstage_success = false;
    account.m_loadstage_data.reset();
    SaveDataUtility::Save_Stage_Clean();
  } else {
    if (zv::Node* stars = content->Find("Stars")) stars->SetActive(false);
    int& best = gamemode == 2 ? account.m_classicbestscore : account._100ballbestscore;
    // Strictly greater, so equalling the best is no record. best refers to the account field
    // itself, so the assignment below changes the account before Save runs.
    const bool record = clearscore > best;
    if (record) {
      best = clearscore;
      SaveDataUtility::Save();
    }
    SetText(content, "Title", gamemode == 2 ? "Classic" : "Hundred balls");
    SetText(content, "Score",
            (gamemode == 2 ? "Level " : "Score ") + std::to_string(clearscore) +
                (record ? "   new best" : "   best " + std::to_string(best)));
  }
  // Next is hidden in one case: a failed stage in mode 0.
  if (zv::Node* next = content->Find("Button_Next")) next->SetActive(gamemode != 0 || isclear);
  CheckAchievement();
  Panel::Open();
}

void GameClearPanel::CheckAchievement() {
  const Account& account = *Account::Instance();
  if (zv::Node* badge = node()->Find("Group_Content/Badge"))
    badge->SetActive(account.Achievement_Tab1_Value_Change() ||
                     account.Achievement_Tab2_Value_Change());
}

// Answers as the Home button does, so this way out also passes the interstitial rule; false tells
// the caller that nothing was open.
bool GameClearPanel::ClearClose() {
  if (!isOpened) return false;
  Answer(MessageBox::ResultType::ClearHome);
  return true;
}

// answered_ is set before the other steps, so a second press is dropped. LastLook raises the cover
// before Close runs the callback.
void GameClearPanel::Answer(MessageBox::ResultType result) {
  if (answered_ || !isOpened) return;
  answered_ = true;
  result_ = result;
  AdMgr& ads = *AdMgr::Instance();
  ads.Destroy_Squarebanner();
  interim_ui::LastLook();
  Account& account = *Account::Instance();
  // The counting sits inside this test, so with m_adfreebuy or m_clear_video set the leave counts
  // do not move.
  if (!account.m_adfreebuy && !account.m_clear_video) {
    const ClearLeave leave = result == MessageBox::ResultType::ClearNext     ? ClearLeave::Next
                             : result == MessageBox::ResultType::ClearReplay ? ClearLeave::Replay
                                                                             : ClearLeave::Home;
    if (CountTowardInterstitial(account, leave, gamemode_, current_stage_))
      ads.ShowInterstitial_Ad(nullptr);
  }
  Close();
}

// The callback is moved out before it is called, so it runs once even if it leads back into Close.
// A node being destroyed gets no call, and closing without Answer reports No.
bool GameClearPanel::Close() {
  if (!Panel::Close()) return false;
  PanelCallback cb = std::move(callback_);
  callback_ = nullptr;
  if (cb && !node()->is_destroying()) cb(result_);
  return true;
}
