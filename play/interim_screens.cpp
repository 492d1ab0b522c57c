/*
 * Runs the simple screens shown during and after play: pause menu, end-of-play result, continue
 * offer and brick-pass introduction. Awake connects the buttons to handlers, and a button that
 * ends a screen stores a result and closes it. The pause, end and continue screens report that
 * result from Close, while the brick-pass introduction reports it from its button handler. In each
 * case the callback is taken out of its member before it runs, so one answer is reported once.
 */
#include "play/interim_screens.h"

#include <string>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "play/game.h"
#include "play/play_hooks.h"

namespace {

// A missing node or press target is skipped silently, so a layout without the button still works.
// Handlers are added to the list, not replaced, so connecting twice would run them twice.
void OnClick(zv::Node* root, const char* path, std::function<void()> handler) {
  zv::Node* n = root->Find(path);
  auto* target = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
  if (target != nullptr) target->on_click.push_back(std::move(handler));
}

// A null root, a missing node and a node without a label are all accepted and leave the screen as
// it is.
void SetText(zv::Node* root, const std::string& path, const std::string& text) {
  zv::Node* n = root != nullptr ? root->Find(path) : nullptr;
  if (auto* label = n != nullptr ? n->GetComponent<zv::Label>() : nullptr) label->text = text;
}

// The leaving answers take the play screen's last look first (the stage-end work's hook).
void LastLook() {
  if (Game* game = Game::instance) game->m_LastFaceStart();
}

}  // namespace

// ---- Pause menu ----

void GamePausePanel::Awake() {
  Panel::Awake();
  // The handlers capture a reference and test it, so a click that arrives after the panel has gone
  // does nothing.
  zv::Ref<GamePausePanel> self(this);
  OnClick(node(), "Group_Content/Button_Resume", [self]() {
    if (self) self->Answer(MessageBox::ResultType::Yes);
  });
  OnClick(node(), "Group_Content/Button_Restart", [self]() {
    if (!self) return;
    // Must come before Answer, which closes the panel and runs the callback that starts leaving
    // play.
    LastLook();
    self->Answer(MessageBox::ResultType::StageReStart);
  });
  OnClick(node(), "Group_Content/Button_Home", [self]() {
    if (!self) return;
    LastLook();
    self->Answer(MessageBox::ResultType::StageHome);
  });
  OnClick(node(), "Group_Content/Button_BrickPass", [self]() {
    if (self) self->OnClickBrickPass();
  });
}

bool GamePausePanel::Open(int /*stagenum*/, int /*gamemode*/) {
  // A second Open on an open panel is refused, so the pause below is taken once for each Resume in
  // Close.
  if (isOpened) return false;
  if (!Panel::Open()) return false;
  SetText(node(), "Group_Content/Button_BrickPass/Label",
          Account::Instance()->m_state_brickpass_possible ? "Brick pass: on" : "Brick pass: off");
  if (Game* game = Game::instance) game->ChangePanelStopMode();
  TimeManager::Instance()->Pause();
  // Remembers that this panel stopped the clock, so Close resumes it only if Open really paused
  // it.
  holds_pause_ = true;
  return true;
}

void GamePausePanel::SetCallback(PanelCallback callback) {
  callback_ = std::move(callback);
  // Yes is the default, so closing without a button counts as going on with play.
  result_ = MessageBox::ResultType::Yes;
}

void GamePausePanel::OnClickBrickPass() {
  Account& account = *Account::Instance();
  account.m_state_brickpass_possible = !account.m_state_brickpass_possible;
  // The switch is saved at once, so it is kept whichever way the menu is left.
  SaveDataUtility::Save();
  SetText(node(), "Group_Content/Button_BrickPass/Label",
          account.m_state_brickpass_possible ? "Brick pass: on" : "Brick pass: off");
}

void GamePausePanel::Answer(MessageBox::ResultType result) {
  if (!isOpened) return;
  result_ = result;
  Close();
}

bool GamePausePanel::Close() {
  if (!Panel::Close()) return false;
  if (holds_pause_) {
    holds_pause_ = false;
    // The clock resumes before the callback runs, because a Yes answer may restart the speed-up's
    // time scale, which a later Resume could disturb.
    TimeManager::Instance()->Resume();
  }
  // The callback is moved out and its member cleared before the call, so the callback may set a
  // new one without losing it. It is dropped when the node is being destroyed.
  PanelCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback && !node()->is_destroying()) callback(result_);
  return true;
}

// ---- End-of-play screen ----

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

void GameClearPanel::Open(int clearstar, int /*addstar*/, bool isclear, int gamemode,
                          int clearscore, int current_stage, int /*beforecount*/,
                          int /*addstart_before*/, int pluscarat) {
  // No is reported if the panel closes without an answer. Clearing answered_ lets the same panel
  // be used for the next stage end.
  result_ = MessageBox::ResultType::No;
  answered_ = false;
  isclear_ = isclear;
  gamemode_ = gamemode;
  Account& account = *Account::Instance();
  // The caller has added a gauge reward already; the screen presents it.
  shown_carat_ = account.m_myjewel - (pluscarat == 1 || pluscarat == 2 ? 20 : 0);
  zv::Node* content = node()->Find("Group_Content");
  // Shows the balance without the gauge reward: with 120 carat and pluscarat 1 or 2 it reads 100,
  // with any other value 120.
  SetText(content, "Carat/Label", std::to_string(shown_carat_));
  if (gamemode == 0) {
    SetText(content, "Title",
            "Stage " + std::to_string(current_stage) + (isclear ? " cleared" : " failed"));
    // The stage mode passes no score: the screen shows the one the stage ended with.
    const int score =
        clearscore > 0 || Game::instance == nullptr ? clearscore : Game::instance->currentscore;
    SetText(content, "Score", "Score " + std::to_string(score));
    // Stars up to clearstar are lit and the rest empty: clearstar 2 lights the first two. Stars
    // missing from the layout are skipped.
    for (int i = 1; i <= 3; ++i) {
      zv::Node* star = content->Find("Stars/Star" + std::to_string(i));
      if (auto* s = star != nullptr ? star->GetComponent<zv::Sprite>() : nullptr)
        s->sprite_name = i <= clearstar ? "ui_icon_star" : "ui_icon_star_empty";
    }
    // The stage is over either way: its unfinished-stage record goes.
    account.m_loadstage_success = false;
    // Both the copy in memory and the saved record go, so a finished stage can't be offered for
    // resuming.
    account.m_loadstage_data.reset();
    SaveDataUtility::Save_Stage_Clean();
  } else {
    if (zv::Node* stars = content->Find("Stars")) stars->SetActive(false);
    // A reference, so the assignment below writes straight into the account field for the mode
    // being played.
    int& best = gamemode == 2 ? account.m_classicbestscore : account._100ballbestscore;
    // Only a higher score is a record. With a best of 40, a score of 41 is stored and saved, while
    // 40 shows "best 40" and writes nothing.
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
  // Next is hidden only after a failed numbered stage; the other modes offer it whatever the
  // outcome.
  if (zv::Node* next = content->Find("Button_Next")) next->SetActive(gamemode != 0 || isclear);
  CheckAchievement();
  Panel::Open();
}

// The badge shows when either achievement tab reports a change. A layout without a badge is
// accepted.
void GameClearPanel::CheckAchievement() {
  const Account& account = *Account::Instance();
  if (zv::Node* badge = node()->Find("Group_Content/Badge"))
    badge->SetActive(account.Achievement_Tab1_Value_Change() ||
                     account.Achievement_Tab2_Value_Change());
}

// Closing this way counts as choosing home, so the caller gets a definite answer. It returns false
// if the panel was not open.
bool GameClearPanel::ClearClose() {
  if (!isOpened) return false;
  Answer(MessageBox::ResultType::ClearHome);
  return true;
}

void GameClearPanel::Answer(MessageBox::ResultType result) {
  if (answered_ || !isOpened) return;
  // Set before the last look and Close, so a second press during either can't change the result.
  answered_ = true;
  result_ = result;
  LastLook();
  Close();
}

bool GameClearPanel::Close() {
  if (!Panel::Close()) return false;
  // The same hand-over as in the pause menu: the member is empty before the callback runs, so the
  // callback may open the panel again with a new one.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result_);
  return true;
}

// ---- Continue offer ----

void GameResultPanel::Awake() {
  Panel::Awake();
  zv::Ref<GameResultPanel> self(this);
  OnClick(node(), "Group_Content/Button_Carat", [self]() {
    if (self) self->OnClickCarat();
  });
  OnClick(node(), "Group_Content/Button_Video", [self]() {
    if (self) self->OnClickVideo();
  });
  OnClick(node(), "Group_Content/Button_Close", [self]() {
    if (self) self->Answer(MessageBox::ResultType::No);
  });
}

void GameResultPanel::Open(bool /*_result*/, int _continue_count, bool /*_continue_ad*/) {
  result_ = MessageBox::ResultType::No;
  count_ = _continue_count;
  // The price rises by 100 with each continue and stops at 500: count 0 costs 100, count 3 costs
  // 400, and counts 4 and 5 both cost 500.
  price_ = _continue_count < 5 ? 100 * (_continue_count + 1) : 500;
  zv::Node* content = node()->Find("Group_Content");
  SetText(content, "Carat/Label", std::to_string(Account::Instance()->m_myjewel));
  SetText(content, "Button_Carat/Label", "Continue  " + std::to_string(price_));
  SetText(content, "Button_Video/Label", count_ < 2 ? "Watch a video" : "+30 carat");
  Panel::Open();
}

void GameResultPanel::OnClickCarat() {
  if (Account::Instance()->m_myjewel < price_) {
    // No shop yet: the offer stays open and says why.
    SetText(node()->Find("Group_Content"), "Note", "Not enough carat");
    return;
  }
  // Nothing is deducted here. The panel only checks that the balance covers the price and answers
  // Yes.
  Answer(MessageBox::ResultType::Yes);
}

void GameResultPanel::OnClickVideo() {
  Account& account = *Account::Instance();
  // From the third offer on, this button adds 30 carat and leaves the offer open, so the player
  // can still continue or close. The flag lets Game::OnBalanceChanged copy the new balance to the
  // label in play.
  if (count_ >= 2) {
    account.m_myjewel += 30;
    account.m_resultviewad_30 = true;
    SetText(node()->Find("Group_Content"), "Carat/Label", std::to_string(account.m_myjewel));
    return;
  }
  if (!PlayServices::CheckRewardAD())
    SetText(node()->Find("Group_Content"), "Note", "No video is available");
}

void GameResultPanel::Answer(MessageBox::ResultType result) {
  if (!isOpened) return;
  // Stored before Close, which passes it to the callback. If the panel closes without an answer,
  // the No set in Open is reported.
  result_ = result;
  Close();
}

bool GameResultPanel::Close() {
  if (!Panel::Close()) return false;
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result_);
  return true;
}

// ---- Brick-pass introduction ----

void GamePopupPassNaviPanel::Awake() {
  Panel::Awake();
  zv::Ref<GamePopupPassNaviPanel> self(this);
  OnClick(node(), "Group_Content/Button_Ok", [self]() {
    if (self) self->OnClickOk();
  });
}

void GamePopupPassNaviPanel::SetCallback(PanelCallback callback) {
  callback_ = std::move(callback);
  // Yes is only the starting value; the button changes it to Ok before the callback sees it.
  result_ = MessageBox::ResultType::Yes;
}

void GamePopupPassNaviPanel::OnClickOk() {
  // Both conditions are needed: a closed panel must not answer, and a second press must not run
  // the callback again.
  if (!isOpened || answered_) return;
  answered_ = true;
  result_ = MessageBox::ResultType::Ok;
  Close();
  // Taken after Close, so the panel is already shut when the callback runs and may open another
  // screen. A missing callback is accepted.
  PanelCallback cb = std::move(callback_);
  callback_ = nullptr;
  if (cb) cb(result_);
}
