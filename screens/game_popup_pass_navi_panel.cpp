/*
 * Shows the brick-pass message and plays the icon's flight before answering. OnClickOk locks out
 * further presses and starts ShowCloseAni, which hides the message, runs the flight from where the
 * icon stood and only then calls Close. The result is therefore chosen at the press but delivered
 * at the end.
 */
#include "screens/game_popup_pass_navi_panel.h"

#include "core/panel_utility.h"
#include "core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "play/game.h"
#include "playfield/units/pass_navi_effect.h"
#include "screens/play_screen_openers.h"
#include "screens/screen_parts.h"

BrickPassIntroScreen* OpenBrickPassIntro() {
  return PanelUtility::CreatePanel<GamePopupPassNaviPanel>(GamePopupPassNaviPanel::kTemplate);
}

// Only the links are read here; Awake resolves them against the panel's node.
void GamePopupPassNaviPanel::Deserialize(zv::FieldReader& f) {
  zv::ReadNodeLink(f, "m_backsprite", backsprite_link_);
  zv::ReadNodeLink(f, "m_contentObj", content_link_);
  zv::ReadNodeLink(f, "m_iconObj", icon_link_);
}

void GamePopupPassNaviPanel::Awake() {
  PopupPanel::Awake();
  zv::Node* back = backsprite_link_.Resolve(*node());
  m_backsprite = back != nullptr ? back->GetComponent<zv::Sprite>() : nullptr;
  m_contentObj = content_link_.Resolve(*node());
  m_iconObj = icon_link_.Resolve(*node());
  // There is no cancel button to bind.
  BindButtons(kOkPath, nullptr);
}

bool GamePopupPassNaviPanel::Open() {
  if (!PopupPanel::Open()) return false;
  if (m_backsprite != nullptr) m_backsprite->set_enabled(true);
  startclick = false;
  if (m_contentObj != nullptr) m_contentObj->SetActive(true);
  if (m_iconObj != nullptr) m_iconObj->SetActive(true);
  screen_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  return true;
}

void GamePopupPassNaviPanel::OnClickOk() {
  if (!isOpened || startclick) return;
  startclick = true;
  StartRoutine(ShowCloseAni());
  // Setting this after the start is in time, because the routine waits at least for the end of the
  // frame before it closes.
  result = MessageBox::ResultType::Ok;
}

zv::Routine GamePopupPassNaviPanel::ShowCloseAni() {
  // The dim layer stays pressable while invisible, so nothing below is pressed mid-flight.
  if (m_backsprite != nullptr) m_backsprite->set_enabled(false);
  if (m_contentObj != nullptr) m_contentObj->SetActive(false);
  // The start point is read before the icon is hidden; without an icon the popup's own position
  // serves.
  const zv::Vec3 from = m_iconObj != nullptr ? m_iconObj->position() : node()->position();
  if (m_iconObj != nullptr) m_iconObj->SetActive(false);

  Game* game = Game::instance;
  zv::Node* layer = game != nullptr ? game->Panel_passnavi : nullptr;
  zv::Node* copy =
      layer != nullptr ? zv::Engine::current().templates().Instantiate(kFlight, layer) : nullptr;
  auto* effect = copy != nullptr ? copy->GetComponent<PassNaviEffect>() : nullptr;
  // Without the play scene's layer or the effect there is no flight, but the answer still
  // comes: the turn waits for it.
  if (effect != nullptr) {
    flight_ = zv::Ref<zv::Node>(copy);
    effect->SetStart(from);
    // The checked reference ends the loop if the effect is destroyed in flight, so the popup still
    // closes.
    const zv::Ref<PassNaviEffect> flying(effect);
    while (flying && flying->isStart) co_await zv::NextFrame{};
    if (zv::Node* f = flight_.get()) f->SetActive(false);
  }
  co_await zv::EndOfFrame{};
  Close();
}
