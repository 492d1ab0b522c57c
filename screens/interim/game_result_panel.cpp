/*
 * Offers to go on after a loss, for carat or a video, and reports the choice. Open sets the price
 * and the video label from the continue count, OnClickCarat answers Yes if the balance covers the
 * price, and Close passes the answer on. The panel is reused, so Open resets result_.
 */
#include "screens/interim/game_result_panel.h"

#include <string>

#include "core/account.h"
#include "platform/engine/node.h"
#include "play/play_hooks.h"
#include "screens/interim/interim_ui.h"
#include "screens/play_screen_openers.h"

using interim_ui::OnClick;
using interim_ui::SetText;

ContinueOfferScreen* MakeContinueOffer() {
  return interim_ui::MakeScreen<GameResultPanel>("Panel_GameResult");
}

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
  // The price rises by 100 per continue up to 500: count 0 gives 100, count 3 gives 400, count 4
  // and above give 500.
  price_ = _continue_count < 5 ? 100 * (_continue_count + 1) : 500;
  zv::Node* content = node()->Find("Group_Content");
  SetText(content, "Carat/Label", std::to_string(Account::Instance()->m_myjewel));
  SetText(content, "Button_Carat/Label", "Continue  " + std::to_string(price_));
  SetText(content, "Button_Video/Label", count_ < 2 ? "Watch a video" : "+30 carat");
  Panel::Open();
}

// Compares the balance with the price and takes nothing from it; a balance equal to the price is
// enough.
void GameResultPanel::OnClickCarat() {
  if (Account::Instance()->m_myjewel < price_) {
    // No shop yet: the offer stays open and says why.
    SetText(node()->Find("Group_Content"), "Note", "Not enough carat");
    return;
  }
  Answer(MessageBox::ResultType::Yes);
}

void GameResultPanel::OnClickVideo() {
  Account& account = *Account::Instance();
  if (count_ >= 2) {
    account.m_myjewel += 30;
    account.m_resultviewad_30 = true;
    // Sent after the balance has changed, so listeners that read it see the new value.
    account.balance_changed.Notify();
    SetText(node()->Find("Group_Content"), "Carat/Label", std::to_string(account.m_myjewel));
    return;
  }
  if (!PlayServices::CheckRewardAD())
    SetText(node()->Find("Group_Content"), "Note", "No video is available");
}

void GameResultPanel::Answer(MessageBox::ResultType result) {
  if (!isOpened) return;
  result_ = result;
  Close();
}

// Closing without an answer reports the No set in Open. The member is emptied before the call, so
// a callback that reopens the offer keeps the new one it sets.
bool GameResultPanel::Close() {
  if (!Panel::Close()) return false;
  PanelCallback cb = std::move(callback_);
  callback_ = nullptr;
  if (cb && !node()->is_destroying()) cb(result_);
  return true;
}
