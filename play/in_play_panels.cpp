// The screens opened during play (pause menu, help, shop) and what their answers do.
#include <string>

#include <spdlog/fmt/fmt.h>

#include "core/account.h"
#include "core/panel.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "playfield/board/board_sound.h"

void Game::OnClickPause() {
  if (m_leaving || noclickobj->active_self()) return;
  // Outside mode 2 the menu needs at least one block on the board, so it can't open once the last
  // one is gone. Mode 2 may pause on an empty board.
  if (_gamemode != 2 && blockcount < 1) return;
  OpenPauseMenu();
  PlayClickSound();
}

// Home and restart hand the selected stage to a leaving routine. Yes means play goes on, so it
// undoes the stop mode and puts the banners back as they were in play.
void Game::OnPauseMenuAnswer(MessageBox::ResultType result) {
  Account& account = *Account::Instance();
  switch (result) {
    case MessageBox::ResultType::StageHome:
      StartLeaving(PauseClick_Home(account.select_stagenum));
      break;
    case MessageBox::ResultType::StageReStart:
      StartLeaving(PauseClick_Restart(account.select_stagenum));
      break;
    case MessageBox::ResultType::Yes:
      if (isjustwait) ChangePanelGameMode();
      PlayServices::DestroySquareBanner();
      // The square banner is removed for everyone, but the normal one returns only if the ad-free
      // purchase has not been made.
      if (!account.m_adfreebuy) PlayServices::ShowBannerAd();
      // The pause ended the speed-up's time scale.
      if (acceliconobj != nullptr && acceliconobj->active_self())
        TimeManager::Instance()->AccelStart();
      if (SoundManager* sound = SoundManager::InstanceOrNull()) sound->ClearEffect();
      break;
    default:
      break;
  }
}

void Game::OnClickHelp() {
  if (m_leaving || _GameFireState != GameFireType::None || state == State::Waiting ||
      noclickobj->active_self())
    return;
  PlayServices::DestroySquareBanner();
  zv::Ref<Game> self(this);
  // The callback holds a reference and tests it, because the screen may answer after the game
  // object has gone.
  PanelCallback done = [self](MessageBox::ResultType r) {
    Game* g = self.get();
    if (g == nullptr) return;
    if (!Account::Instance()->m_adfreebuy) PlayServices::ShowSquareBannerAd();
    // Any answer brings the square banner back, but only Yes clears the flag.
    if (r == MessageBox::ResultType::Yes) g->isgamehelpPanelOn = false;
  };
  // Built once and reopened after by the screen's opener; either way `done` clears the flag.
  const auto& open = CurrentPlayScreens().open_help;
  Panel* help = open ? open(std::move(done)) : nullptr;
  if (help == nullptr) return;
  gameHelpPanel = help;
  // Set only once a screen has really opened. An absent opener, or one that returns null, leaves
  // the flag as it was.
  isgamehelpPanelOn = true;
  PlayClickSound();
}

void Game::OnClickShop(bool btnclick) {
  OpenShopFromPlay(3, btnclick);
}

void Game::OnClickShop2(bool btnclick) {
  OpenShopFromPlay(1, btnclick);
}

// The click sound comes before the checks, so a press that is refused is still heard.
void Game::OpenShopFromPlay(int tab, bool btnclick) {
  if (btnclick) PlayClickSound();
  if (m_leaving || noclickobj->active_self() || _GameFireState != GameFireType::None ||
      state == State::Waiting || (_gamemode == 0 && blockcount == 0) || islinedestroy_aniplay)
    return;
  // A purchase shown but not booked keeps the shop shut, so no balance is spent twice.
  if (AnyChargePending()) return;
  zv::Node* lowest = GetBlockChildFirst2(false);
  // An empty board keeps the shop shut, and so does a lowest block level with the last line or
  // under it. With the line at y -3, a block at -2 allows the shop and one at -3 does not.
  if (lowest == nullptr || m_LastLine->position().y >= lowest->position().y) return;
  OpenShop(tab);
}

// Used by the item buttons when carat runs short. It skips the last-line test and the line-destroy
// check of OpenShopFromPlay, so the shop can open even when blocks are close to the line.
void Game::OnClickShop_inner() {
  if (m_leaving || noclickobj->active_self() || _GameFireState != GameFireType::None ||
      state == State::Waiting || (_gamemode == 0 && blockcount == 0))
    return;
  if (AnyChargePending()) return;
  OpenShop(1);
}

void Game::OpenShop(int tab) {
  ChangePanelStopMode();
  zv::Ref<Game> self(this);
  PanelCallback done = [self](MessageBox::ResultType r) {
    if (Game* g = self.get()) g->OnShopAnswer(r);
  };
  const auto& open = CurrentPlayScreens().open_shop;
  // The earlier panel is passed in so that the opener can use it again, and whatever it returns
  // replaces the stored pointer.
  Panel* shop = open ? open(ShopPanel, tab, std::move(done)) : nullptr;
  if (shop == nullptr) return;
  ShopPanel = shop;
  shopopen = true;
}

void Game::OnShopAnswer(MessageBox::ResultType result) {
  if (m_leaving) return;
  if (isjustwait) ChangePanelGameMode();
  // Items, ball count and ball size are worked out again only on Yes, since purchases may have
  // changed the stock.
  if (result == MessageBox::ResultType::Yes) {
    shopopen = false;
    ItemReseting(7);
    CalCulateFireBallCount();
    ChangeBallSize();
  }
  // The ad-free purchase can be made in the shop itself, so the banner is taken down as soon as
  // the shop answers.
  if (Account::Instance()->m_adfreebuy) PlayServices::DestroyBanner();
}

// Each branch waits for its own flag in the account and clears it, so one flagged change refreshes
// the labels once. Only the shop branch rewrites the item stock labels, and nothing is touched
// before the bindings are complete.
void Game::OnBalanceChanged() {
  if (!bindings_complete_) return;
  Account& account = *Account::Instance();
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
}
