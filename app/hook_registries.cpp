#include "app/hook_registries.h"

#include "core/account.h"
#include "online/ranking_ui.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "playfield/unit_hooks.h"
#include "screens/play_screen_openers.h"

namespace {

void FillPlayScreens(PlayScreens& s) {
  s.pause_menu = PauseMenuOn;
  s.make_end_of_play = MakeEndOfPlayScreen;
  s.make_continue_offer = MakeContinueOffer;
  s.open_brick_pass_intro = OpenBrickPassIntro;
  s.open_help = OpenPlayHelp;
  s.open_shop = OpenPlayShop;
  s.open_nickname_popup = OpenNicknamePopup;
  s.open_rank_list = OpenRankList;
}

// The units report to the controller of the play scene that is up, if any.
void FillUnitHooks(UnitHooks& u) {
  u.on_ball_arrived = [](Ball& ball) {
    if (Game* g = Game::instance) g->OnBallArrivedAtTargetPosition(&ball);
  };
  u.ball_radius = [] {
    return Game::instance != nullptr ? Game::instance->BALL_RADIUS : kDefaultBallRadius;
  };
  u.pause_button = []() -> zv::Node* {
    return Game::instance != nullptr ? Game::instance->m_GamePause : nullptr;
  };
}

// In the play scene the end-of-play screen leads to the ranking screens.
void FillRankingUiHooks(RankingUiHooks& r) {
  r.game_open_create_nickname = [] {
    if (const auto& open = CurrentPlayScreens().open_nickname_popup) open(nullptr);
  };
  r.game_open_rank_list = [] {
    if (const auto& open = CurrentPlayScreens().open_rank_list) open(nullptr);
  };
}

}  // namespace

void FillHookRegistries() {
  FillPlayScreens(CurrentPlayScreens() = {});
  FillUnitHooks(CurrentUnitHooks() = {});
  FillRankingUiHooks(CurrentRankingUiHooks() = {});
  // Until the service stand-ins of platform/services register here, play's and the record's
  // reports fall back to play/interim_services.cpp and to nothing.
  CurrentPlayHooks() = {};
  CurrentAccountHooks() = {};
}
