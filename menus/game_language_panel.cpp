/*
 * Lets the player pick a language, applies it at once and decides on leaving whether a restart is
 * needed. Change writes the pick to the account and to the localization, then recolours the
 * buttons. StartLanguage and LastLanguage carry the decision: while they differ, Close opens the
 * restart popup instead of closing. The back key makes them equal again before it calls Close.
 */
#include "menus/game_language_panel.h"

#include "core/account.h"
#include "core/panel_manager.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/localization.h"
#include "platform/ui/widget.h"
#include "screens/panel_helpers.h"

namespace {

using panel_helpers::PlayEffect;

void Ignore(MessageBox::ResultType) {}

}  // namespace

std::string GameLanguagePanel::ButtonPath(int n, const char* part) {
  return "Group_Content/Sprite_Background/menu/" + std::to_string(n) + "/" + part;
}

void GameLanguagePanel::Deserialize(zv::FieldReader& f) {
  f.Read("_colos_select_bg", _colos_select_bg);
  f.Read("_colos_nselect_bg", _colos_nselect_bg);
  f.Read("_colos_select_label", _colos_select_label);
  f.Read("_colos_nselect_label", _colos_nselect_label);
}

void GameLanguagePanel::Awake() {
  Panel::Awake();
  zv::Ref<GameLanguagePanel> self(this);
  // Paths count from 1 and kChoices from 0: i = 17 finds the nodes under "menu/18" and, when
  // clicked, stores the key "HI".
  for (int i = 0; i < kButtons; ++i) {
    zv::Node* bg = node()->Find(ButtonPath(i + 1, "Btnimg"));
    zv::Node* label = node()->Find(ButtonPath(i + 1, "Label"));
    bgs[i] = bg != nullptr ? bg->GetComponent<zv::Widget>() : nullptr;
    labels[i] = label != nullptr ? label->GetComponent<zv::Widget>() : nullptr;
    zv::PressTarget* target = bg != nullptr ? bg->GetComponent<zv::PressTarget>() : nullptr;
    if (target != nullptr)
      target->on_click.push_back([self, i] {
        if (GameLanguagePanel* me = self.get()) me->Change(i);
      });
  }
  if (zv::Node* close = node()->Find(kClose)) {
    if (auto* target = close->GetComponent<zv::PressTarget>())
      target->on_click.push_back([self] {
        if (GameLanguagePanel* me = self.get()) me->OnClick_Close();
      });
  }
}

bool GameLanguagePanel::Open() {
  if (!Panel::Open()) return false;
  StartLanguage = zv::Localization::language();
  // Both start equal, so closing without a pick asks nothing.
  LastLanguage = StartLanguage;
  ChangeCurrentLan();
  return true;
}

void GameLanguagePanel::SetCallback(PanelCallback callback_) {
  callback = std::move(callback_);
  result = MessageBox::ResultType::Yes;
}

// `index` must be 0 to 18, as it is used on kChoices unchecked.
void GameLanguagePanel::Change(int index) {
  Account& account = *Account::Instance();
  account.m_LastLanguage = kChoices[index].key;
  zv::Localization::SetLanguage(account.m_LastLanguage);
  // Read back from the localization, the source of StartLanguage too, so the two compare like with
  // like. Picking another language and then the first one again makes them equal, and the panel
  // closes without asking.
  LastLanguage = zv::Localization::language();
  ChangeCurrentLan();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameLanguagePanel::ChangeCurrentLan() {
  const std::string& current = Account::Instance()->m_LastLanguage;
  for (int i = 0; i < kButtons; ++i) {
    const bool marked = current == kChoices[i].key;
    if (bgs[i] != nullptr) bgs[i]->color = marked ? _colos_select_bg : _colos_nselect_bg;
    if (labels[i] != nullptr)
      labels[i]->color = marked ? _colos_select_label : _colos_nselect_label;
  }
}

// The account is saved before the popup opens, so the pick is already stored when the player
// answers.
void GameLanguagePanel::AskRestart() {
  SaveDataUtility::Save();
  m_PopupPanel.Open(Ignore, GamePopupPanel::kChangeLanguage);
}

void GameLanguagePanel::OnClick_Close() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  SaveDataUtility::Save();
  if (StartLanguage == LastLanguage) {
    Close();
  } else {
    AskRestart();
  }
}

bool GameLanguagePanel::Close() {
  // With a changed language the panel stays open and keeps its callback, yet the result is true;
  // true therefore does not prove that it has closed.
  if (StartLanguage != LastLanguage) {
    AskRestart();
    return true;
  }
  if (!isOpened) return false;
  PanelManager::Instance()->Pop(this);
  StopAllRoutines();
  InternalClose();
  isOpened = false;
  SaveDataUtility::Save();
  // The callback runs last, when the panel is off the stack, marked closed and saved, so it may
  // open this panel again.
  PanelCallback done = std::move(callback);
  callback = nullptr;
  if (done) done(result);
  return true;
}

void GameLanguagePanel::onBackButtonCallBack() {
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
  // This must come before Close, which would otherwise see two different languages and ask for the
  // restart.
  LastLanguage = StartLanguage;
  Account::Instance()->m_LastLanguage = StartLanguage;
  zv::Localization::SetLanguage(StartLanguage);
  Close();
}
