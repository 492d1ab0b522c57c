// The lobby's child screens, the ranking button, the quit question and the back key.
#include "core/account.h"
#include "core/date_time.h"
#include "core/global_define.h"
#include "core/panel_utility.h"
#include "menus/achieve_ment_panel.h"
#include "menus/game_exit_panel.h"
#include "menus/game_setting_panel.h"
#include "menus/lobby_calls.h"
#include "menus/title_panel.h"
#include "online/ad_mgr.h"
#include "online/ranking_button_rule.h"
#include "online/ranking_mgr.h"
#include "platform/engine/node.h"
#include "platform/os/os_services.h"

namespace {

using RT = MessageBox::ResultType;

// Destroy_banner hides the banner but keeps it loaded, so the next child screen can show the same
// one again.
void HideBanner() {
  if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->Destroy_banner();
}

void ShowSquareBannerUnlessAdFree() {
  if (Account::Instance()->m_adfreebuy) return;
  if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->ShowSquareBannerAd();
}

void HideSquareBanner() {
  if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->Destroy_Squarebanner();
}

}  // namespace

// Each child's flag is set only once its screen is up, so a template that cannot be built
// never leaves a flag set that nothing would clear.
void TitlePanel::OnClickStore() {
  // The opener comes from the play screens' table and may be empty, which is handled like a shop
  // that could not be built: no banner and no flag. The kept ShopPanel is passed in, and whatever
  // panel comes back is stored for the next time.
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
  const auto& open = CurrentPlayScreens().open_shop;
  zv::Ref<TitlePanel> self(this);
  Panel* shop = open ? open(ShopPanel.get(), 3,
                            [self](RT r) {
                              TitlePanel* me = self.get();
                              if (me == nullptr) return;
                              // Only Yes marks the shop as closed, while the banner is hidden on
                              // each answer. An ad-free purchase made in the shop is applied to
                              // the lobby here, as soon as the shop reports back.
                              if (r == RT::Yes) me->shopopen = false;
                              HideBanner();
                              if (Account::Instance()->m_adfreebuy) me->ADFree();
                            })
                     : nullptr;
  if (shop == nullptr) return;
  ShopPanel = zv::Ref<Panel>(shop);
  ShowBannerUnlessAdFree();
  shopopen = true;
}

void TitlePanel::OnClickSettingPanel() {
  zv::Ref<TitlePanel> self(this);
  // On ReturnLobbyScene the settings reload the lobby themselves once this has run.
  Panel* settings = OpenSettingPanel([self](RT r) {
    TitlePanel* me = self.get();
    if (me == nullptr) return;
    HideBanner();
    // A return to the lobby scene sets the reload mark and leaves settingpanelon set, so
    // AnyChildOpen can still count the settings as up while the scene is being replaced.
    if (r == RT::ReturnLobbyScene) me->m_isreload = true;
    if (r == RT::Yes) me->settingpanelon = false;
  });
  if (settings != nullptr) {
    m_PanelSetting = zv::Ref<Panel>(settings);
    LogLobbyEvent("btn_setting_open");
    ShowBannerUnlessAdFree();
    settingpanelon = true;
  }
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
}

void TitlePanel::OnClickAchieveMentPanel() {
  zv::Ref<TitlePanel> self(this);
  // Passes the kept missions panel, which is null on the first visit, and stores the one returned.
  // The callback clears the flag only on Yes but hides the banner on each answer.
  Panel* missions = OpenMissionPanel(m_PanelAchieveMent.get(), [self](RT r) {
    TitlePanel* me = self.get();
    if (me == nullptr) return;
    if (r == RT::Yes) me->achievementpanelon = false;
    HideBanner();
  });
  if (missions != nullptr) {
    m_PanelAchieveMent = zv::Ref<Panel>(missions);
    ShowBannerUnlessAdFree();
    achievementpanelon = true;
    LogLobbyEvent("setting");
  }
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
}

void TitlePanel::Open_CreateNickname() {
  const auto& open = CurrentPlayScreens().open_nickname_popup;
  zv::Ref<TitlePanel> self(this);
  // Unlike the shop and the settings, the nickname popup clears its flag on whatever result it
  // gives. The banner is hidden outside the lobby test, because it belongs to AdMgr and would
  // otherwise stay on screen if the lobby had gone.
  Panel* popup = open ? open([self](RT) {
    if (TitlePanel* me = self.get()) me->rankcreateon = false;
    HideBanner();
  })
                      : nullptr;
  if (popup == nullptr) return;
  m_RankCreatePanel = zv::Ref<Panel>(popup);
  ShowBannerUnlessAdFree();
  rankcreateon = true;
}

void TitlePanel::Open_RankList() {
  const auto& open = CurrentPlayScreens().open_rank_list;
  zv::Ref<TitlePanel> self(this);
  // Follows the nickname popup: each result clears the flag, and the banner goes even when the
  // lobby no longer exists.
  Panel* list = open ? open([self](RT) {
    if (TitlePanel* me = self.get()) me->rankliston = false;
    HideBanner();
  })
                     : nullptr;
  if (list == nullptr) return;
  m_RankListPanel = zv::Ref<Panel>(list);
  ShowBannerUnlessAdFree();
  rankliston = true;
}

void TitlePanel::ShowRanking() {
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
  // The choice is made from the account, the ranking state, the network and the current time, and
  // is then carried out by ApplyRankingButton. The lobby supplies only the two screens it may
  // open, each behind a test that the lobby still exists.
  const RankingButtonDecision decision =
      DecideRankingButton(*Account::Instance(), RankingMgr::Instance()->state(),
                          zv::OsServices::Current().NetworkReachable(), DateTime::Now().ticks());
  zv::Ref<TitlePanel> self(this);
  ApplyRankingButton(
      decision,
      [self] {
        if (TitlePanel* me = self.get()) me->Open_CreateNickname();
      },
      [self] {
        if (TitlePanel* me = self.get()) me->Open_RankList();
      });
}

void TitlePanel::OnClickMoreGames() {
  LogLobbyEvent("btn_MoreGames_lobby");
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
  zv::OsServices::Current().OpenUrl(GlobalDefine::APP_STORE_DEVELOP_URL);
}

// ---- the quit question and the back key

void TitlePanel::OnClickExitGame() {
  ToggleQuitQuestion(false);
}

// Three cases: no panel yet builds one, an open panel is closed, and a kept but closed panel is
// opened again. A back key press is ignored while the load panel or a child screen is up; the exit
// button is not held back by that test.
void TitlePanel::ToggleQuitQuestion(bool from_back_key) {
  if (from_back_key && (Account::Instance()->m_isloadpanelon || AnyChildOpen())) return;
  auto hide = [](RT) { HideSquareBanner(); };
  GameExitPanel* exit = gameExitPanel.get();
  bool opened = true;
  if (exit == nullptr) {
    ShowSquareBannerUnlessAdFree();
    exit = PanelUtility::CreatePanel<GameExitPanel>(GameExitPanel::kTemplate);
    gameExitPanel = zv::Ref<GameExitPanel>(exit);
    if (exit == nullptr) {
      // The square banner was shown before the panel was built, so a failed build has to take it
      // down again. No panel means no callback that would do it later.
      HideSquareBanner();
    } else {
      zv::Ref<TitlePanel> self(this);
      // While the question is up, its own back key handler leads here again, so a second press
      // finds the panel open and closes it. The handler is set once, when the panel is built, and
      // stays with the kept panel.
      exit->on_back_key = [self] {
        if (TitlePanel* me = self.get()) me->ToggleQuitQuestion(true);
      };
    }
  } else if (exit->isOpened) {
    HideSquareBanner();
    exit->Close();
    opened = false;
  } else {
    ShowSquareBannerUnlessAdFree();
    exit->Open();
  }
  // Set on each pass that has a panel, so an answer given in the question itself also takes the
  // square banner down.
  if (exit != nullptr) exit->SetCallback(hide);
  // The cancel sound is kept for a back key press that closes the question. Opening it, or closing
  // it with the exit button, plays the normal button sound.
  PlayLobbySound(from_back_key && !opened ? SoundManager::EffectType::sound_btn_cancel
                                          : SoundManager::EffectType::sound_btn_nomal);
}
