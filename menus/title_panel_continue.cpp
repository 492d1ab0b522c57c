// The lobby's offer to take up a stage left unfinished in an earlier run.
#include "core/account.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "menus/lobby_calls.h"
#include "menus/title_panel.h"
#include "platform/ui/label.h"
#include "screens/game_popup_continue_panel.h"

void TitlePanel::OpenContinueOffer() {
  GamePopupContinuePanel* offer = m_PopupContinuePanel.get();
  if (offer == nullptr) {
    offer = PanelUtility::CreatePanel<GamePopupContinuePanel>(GamePopupContinuePanel::kTemplate);
    m_PopupContinuePanel = zv::Ref<GamePopupContinuePanel>(offer);
  }
  // A panel that cannot be built leaves lobbycontinue unset, since no callback would ever clear
  // it.
  if (offer == nullptr) return;
  offer->Open(1);
  lobbycontinue = true;
  zv::Ref<TitlePanel> self(this);
  offer->SetCallback([self](MessageBox::ResultType r) {
    TitlePanel* me = self.get();
    if (me == nullptr) return;
    Account& account = *Account::Instance();
    // Cancel drops the unfinished stage both from memory and from the save, so it is not offered
    // again.
    if (r == MessageBox::ResultType::Cancel) {
      account.m_loadstage_success = false;
      account.m_loadstage_data.reset();
      SaveDataUtility::Save_Stage_Clean();
    } else if (r == MessageBox::ResultType::Ok && account.m_loadstage_data) {
      // The stage number and game mode must be set before DelayClose starts leaving the lobby. Ok
      // without loaded data starts nothing; like other results it only clears the flag and
      // refreshes the carat.
      account.select_stagenum = account.m_loadstage_data->stagenum;
      account._gamemode = 0;
      me->m_stagestart = true;
      me->StartRoutine(me->DelayClose());
      PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
    }
    me->lobbycontinue = false;
    me->RefreshCarat();
  });
}
