/*
 * Collects a nickname and a flag from the player and hands the nickname to the ranking manager
 * once it has cleared the local checks. Awake finds the nodes and hooks up the callbacks, and Open
 * resets the state they work on. Typing feeds fileName through OnChangeInput, which also decides
 * whether the create button can be pressed; CreateNickname then reads fileName, not the input. The
 * pending nickname and the flag are shared through Account.
 */
#include "online/ui_rank_create_popup.h"

#include "core/account.h"
#include "core/sound_manager.h"
#include "core/word_filter.h"
#include "online/nickname_rule.h"
#include "online/ranking_enums.h"
#include "online/ranking_mgr.h"
#include "online/ui_change_flag_panel.h"
#include "platform/os/os_services.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"

zv::Ref<UIRankCreatePopup> UIRankCreatePopup::instance;

namespace {

void Warn(int number) {
  RankingMgr::Instance()->PlayWarningPanel(number);
}

}  // namespace

using ranking_parts::Under;

void UIRankCreatePopup::Awake() {
  Panel::Awake();
  instance = zv::Ref<UIRankCreatePopup>(this);
  m_nickname_input = Under<zv::TextInput>(node(), kInput);
  m_CreateCover_Sprite = Under<zv::Sprite>(node(), kCover);
  m_Create_Collider = Under<zv::PressTarget>(node(), kCreate);
  m_nickname_default = Under<zv::Label>(node(), kPlaceholder);
  m_FlagTexture = Under<zv::Sprite>(node(), kFlag);

  // Each callback holds a Ref and tests it before use, so a call that finds it empty does nothing.
  zv::Ref<UIRankCreatePopup> self(this);
  if (m_nickname_input != nullptr) {
    m_nickname_input->on_change.push_back([self](const std::string&) {
      if (self) self->OnChangeInput();
    });
    // The placeholder gives way to the first composing syllable, before anything is committed.
    m_nickname_input->on_display.push_back([self](const std::string& shown) {
      if (self && self->m_nickname_default != nullptr)
        self->m_nickname_default->node()->SetActive(shown.empty());
    });
  }
  ranking_parts::Click(node(), kCreate, [self] {
    if (self) self->CreateNickname();
  });
  ranking_parts::Click(node(), kFlag, [self] {
    if (self) self->ChangeFlag();
  });
  ranking_parts::Click(node(), kClose, [self] {
    if (self) self->OnClickResume();
  });
}

bool UIRankCreatePopup::Open() {
  const bool opened = Panel::Open();
  Account::Instance()->m_SendServer_TempNickname.clear();
  ShowFlag();
  if (m_CreateCover_Sprite != nullptr) m_CreateCover_Sprite->node()->SetActive(true);
  if (m_Create_Collider != nullptr) m_Create_Collider->disabled = true;
  if (m_nickname_default != nullptr) m_nickname_default->node()->SetActive(true);
  if (m_nickname_input != nullptr) m_nickname_input->Clear();
  // Emptied along with the input, so the checks cannot see a name from an earlier opening.
  fileName.clear();
  return opened;
}

void UIRankCreatePopup::OnClosed() {
  if (m_nickname_input != nullptr) m_nickname_input->Blur();
}

void UIRankCreatePopup::ShowFlag() {
  ranking_parts::SetFlag(m_FlagTexture, Account::Instance()->RankingFlag);
}

void UIRankCreatePopup::OnChangeInput() {
  fileName = m_nickname_input != nullptr ? m_nickname_input->value() : std::string();
  const bool empty = fileName.empty();
  // An active cover stands for an empty field, so a match means the button is already right.
  // Typing "ab": "a" finds the cover active with empty false and goes on to lift it; "ab" finds it
  // inactive and returns here. fileName is stored above this return because it has to follow each
  // edit.
  if (m_CreateCover_Sprite != nullptr && m_CreateCover_Sprite->node()->active_self() == empty)
    return;
  ranking_parts::SetActive(m_CreateCover_Sprite != nullptr ? m_CreateCover_Sprite->node() : nullptr,
                           empty);
  if (m_Create_Collider != nullptr) m_Create_Collider->disabled = empty;
}

bool UIRankCreatePopup::CheckNickName() const {
  return nickname_rule::CheckNickName(fileName);
}

bool UIRankCreatePopup::CheckNickName_Filter_KO() const {
  return !word_filter::ContainsFilterWord(Account::Instance()->Filter_KO, fileName);
}

bool UIRankCreatePopup::CheckNickName_Filter_US() const {
  return !word_filter::ContainsFilterWord(Account::Instance()->Filter_US, fileName);
}

bool UIRankCreatePopup::CheckNickName_Filter_JA() const {
  return !word_filter::ContainsFilterWord(Account::Instance()->Filter_JA, fileName);
}

void UIRankCreatePopup::CreateNickname() {
  ranking_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  if (!zv::OsServices::Current().NetworkReachable()) return Warn(kWarnNoNetwork);
  if (!CheckNickName()) return Warn(kWarnBadNickname);
  // A hit in one of the three lists refuses the name, whatever language the player uses.
  if (!CheckNickName_Filter_KO() || !CheckNickName_Filter_US() || !CheckNickName_Filter_JA())
    return Warn(kWarnFilteredWord);
  Account& a = *Account::Instance();
  // Stored before the request because neither call below takes the name as an argument.
  a.m_SendServer_TempNickname = fileName;
  // Connected_Server picks the route: 0 asks for the version check first, tagged with the nickname
  // step, 1 goes straight to the nickname request, and 2 only warns. Other values send nothing.
  switch (a.Connected_Server) {
    case 0:
      RankingMgr::Instance()->Check_SendServer_RequestCheckServerVersion(
          Server_ConnectType::VersionCheck_CreateNickname);
      break;
    case 1:
      RankingMgr::Instance()->Check_SendServer_CreateNickname();
      break;
    case 2:
      Warn(kWarnLowVersion);
      break;
    default:
      break;
  }
}

void UIRankCreatePopup::ChangeFlag() {
  zv::Ref<UIRankCreatePopup> self(this);
  // The callback redraws the flag from Account, so the popup keeps no copy of the choice.
  UIChangeFlagPanel::OpenFor(m_ChangeFlagpanel, [self] {
    if (self) self->ShowFlag();
  });
}
