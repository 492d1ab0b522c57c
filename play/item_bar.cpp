// The two bars that share the bottom of the play screen: the item bar while aiming and the
// in-flight bar (recall, turn cancel) while the balls fly, the swaps between them and the
// item bar's layout for the coming turn.
#include "core/account.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "play/game.h"

namespace {

void SetItemButtons(Game& g, bool enabled) {
  for (zv::PressTarget* t : {g.ballthunderbtn, g.ballplusbtn, g.ballplusbtn_ad, g.linedestroy_btn})
    if (t != nullptr) t->disabled = !enabled;
}

// Switches the node that carries the component, not the component alone. A missing component or
// node is passed over.
void Show(zv::Component* c, bool on) {
  if (c != nullptr && c->node() != nullptr) c->node()->SetActive(on);
}

// Folds a bar (scale y 1 → 0, alpha 1 → 0) or unfolds it (the reverse).
void Fold(zv::TweenScale* scale, zv::TweenAlpha* alpha, bool fold) {
  if (scale != nullptr) {
    // The end points are written before the tween is started, so one tween serves both directions
    // and no separate unfolding tween is needed.
    scale->from = {1.0f, fold ? 1.0f : 0.0f, 1.0f};
    scale->to = {1.0f, fold ? 0.0f : 1.0f, 1.0f};
  }
  if (alpha != nullptr) {
    alpha->from = fold ? 1.0f : 0.0f;
    alpha->to = fold ? 0.0f : 1.0f;
  }
  for (zv::Tweener* t : {static_cast<zv::Tweener*>(scale), static_cast<zv::Tweener*>(alpha)}) {
    if (t == nullptr) continue;
    t->PlayForward();
    t->ResetToBeginning();
  }
}

}  // namespace

// Turn 0 selects the first sprite of each pair and any other value the second, so the caller must
// pass the turn the bar is being laid out for.
void Game::SetLineDestroyButton(int turn) {
  if (linedestroy_linecount_sprite != nullptr)
    linedestroy_linecount_sprite->sprite_name =
        turn == 0 ? "zentro_ingame_lineremove_20" : "zentro_ingame_lineremove_30";
  if (linedestroy_carat_sprite != nullptr)
    linedestroy_carat_sprite->sprite_name =
        turn == 0 ? "zentro_ingame_icon_item_carat_100" : "zentro_ingame_icon_item_carat";
}

// Chooses between buttons paid in carat and the video button. Without a loaded advert the carat
// layout leaves line removal as it was. With one, start_plusballcount 0 gives the video layout,
// and so does 1 if isballreturn is set; 1 without it, or 2, gives the carat layout with line
// removal hidden.
void Game::LayOutItemBarForComingTurn() {
  const Account& account = *Account::Instance();
  auto carat_layout = [&](bool hide_line_removal) {
    Show(ballplusbtn, true);
    Show(ballthunderbtn, true);
    if (ballplus_ad != nullptr) ballplus_ad->SetActive(false);
    if (hide_line_removal) Show(linedestroy_btn, false);
    if (ballplus_img != nullptr) {
      // Grey needs both flags: a ball plus taken in this turn while isballreturn is set. The scale
      // tween is stopped with it, so that a used button does not go on moving.
      const bool grey = isballreturn && isballplus;
      ballplus_img->set_alpha(grey ? kGreyAlpha : 1.0f);
      if (ballplus_tscale != nullptr) ballplus_tscale->set_enabled(!grey);
    }
  };
  auto video_layout = [&](int turn) {
    Show(ballplusbtn, false);
    Show(ballthunderbtn, false);
    if (ballplus_ad != nullptr) ballplus_ad->SetActive(true);
    // Stage 40 hides line removal and stage 41 shows it, in mode 0 only. When it is hidden, its
    // sprites and tweens are left untouched.
    const bool offered = _gamemode == 0 && account.select_stagenum > 40;
    Show(linedestroy_btn, offered);
    if (!offered) return;
    SetLineDestroyButton(turn);
    ShowLineRemovalUsed(islinedestroy);
  };

  if (!m_thisstage_adload) {
    carat_layout(false);
  } else if (start_plusballcount <= 0) {
    video_layout(0);
  } else if (start_plusballcount == 1 && isballreturn) {
    video_layout(1);
  } else {
    carat_layout(true);
  }
}

void Game::ChangeBtnGroup1() {
  // A press is ignored while a swap away from the item bar is running or the click blocker is up,
  // so two swaps cannot fold the same bar at once.
  if (ischangebtnplay_1to2 || noclickobj->active_self()) return;
  StartRoutine(ChangeBtnPlay1());
}

// The old bar gets 0.2 s to fold before its node is switched off, and the new one is active before
// its tweens start. The item buttons stay disabled at the end; ChangeBtnPlay2 enables them when
// the item bar is back.
zv::Routine Game::ChangeBtnPlay1() {
  ischangebtnplay_1to2 = true;
  SetItemButtons(*this, false);
  Fold(btngroup1_tweenscale, btngroup1_tweenalpha, true);
  co_await zv::WaitSeconds{0.2f};
  btngroup1->SetActive(false);
  btngroup2->SetActive(true);
  co_await zv::WaitSeconds{0.01f};
  Fold(btngroup2_tweenscale, btngroup2_tweenalpha, false);
  co_await zv::WaitSeconds{0.3f};
  ischangebtnplay_1to2 = false;
}

zv::Routine Game::ChangeBtnPlay2() {
  if (ischangebtnplay_2to1) co_return;
  ischangebtnplay_2to1 = true;
  if (ballplus_ani_ad != nullptr) ballplus_ani_ad->SetActive(!isballplus_changepanel);
  if (!isballplus_changepanel && ballplus_ad_img != nullptr) ballplus_ad_img->set_alpha(1.0f);
  // Done before the item bar's node is switched on again, so the buttons change out of sight and
  // the bar unfolds with the coming turn's layout.
  LayOutItemBarForComingTurn();
  Fold(btngroup2_tweenscale, btngroup2_tweenalpha, true);
  co_await zv::WaitSeconds{0.2f};
  btngroup2->SetActive(false);
  btngroup1->SetActive(true);
  Show(ballplus_img, true);
  co_await zv::WaitSeconds{0.01f};
  Fold(btngroup1_tweenscale, btngroup1_tweenalpha, false);
  co_await zv::WaitSeconds{0.3f};
  // Enabled only after the unfolding, about 0.51 s after the start, so a press during the swap
  // cannot start an item.
  SetItemButtons(*this, true);
  ischangebtnplay_2to1 = false;
}

// Exchanges the video button for the ball-plus button within the item bar, at the moment the bar
// is folded flat. It borrows the flag of the swap to the in-flight bar, which makes
// ChangeBtnGroup1 refuse to start meanwhile.
zv::Routine Game::ChangeBtnPlay_ad() {
  ischangebtnplay_1to2 = true;
  SetItemButtons(*this, false);
  Fold(btngroup1_tweenscale, btngroup1_tweenalpha, true);
  co_await zv::WaitSeconds{0.2f};
  Show(ballplusbtn, true);
  if (ballplus_ad != nullptr) ballplus_ad->SetActive(false);
  Fold(btngroup1_tweenscale, btngroup1_tweenalpha, false);
  co_await zv::WaitSeconds{0.3f};
  // The item buttons stay disabled until the next swap enables them.
  ischangebtnplay_1to2 = false;
}

// Puts the video button in place at once, without folding. Every member used here must already be
// set, as none is tested for null.
void Game::ShowVideoItemButtons() {
  ballplusbtn->node()->SetActive(false);
  ballthunderbtn->node()->SetActive(false);
  ballplus_ad->SetActive(true);
  ballplus_ani_ad->SetActive(true);
  ballplus_ad_img->set_alpha(1.0f);
  ballplus_ad_tscale->set_enabled(true);
}

// Passing false undoes the grey and restarts the three tweens, so the layout can call this with
// islinedestroy each turn and get the right look either way.
void Game::ShowLineRemovalUsed(bool used) {
  if (linedestroy_sprite != nullptr) linedestroy_sprite->set_alpha(used ? kGreyAlpha : 1.0f);
  for (zv::Tweener* t : {static_cast<zv::Tweener*>(linedestroy_linecount_ts),
                         static_cast<zv::Tweener*>(linedestroy_linefx_ta),
                         static_cast<zv::Tweener*>(linedestroy_linefx_ts)})
    if (t != nullptr) t->set_enabled(!used);
}
