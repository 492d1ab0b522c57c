#include "app/hook_registries.h"

#include "app/game_setup.h"

#include "core/account.h"
#include "core/global_variables.h"
#include "core/player_notices.h"
#include "core/save_data_cloud.h"
#include "core/save_data_utility.h"
#include "menus/achieve_ment_panel.h"
#include "menus/boot/boot_language.h"
#include "menus/game_help_panel.h"
#include "menus/game_review_panel.h"
#include "menus/setting_hooks.h"
#include "menus/title_panel.h"
#include "online/ad_mgr.h"
#include "online/admgr_ump.h"
#include "online/billing_mgr.h"
#include "online/firebase_mgr.h"
#include "online/google_play_mgr.h"
#include "online/push_mgr.h"
#include "online/ranking_screens.h"
#include "online/ranking_ui.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/os/os_services.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "play/reward_ad.h"
#include "playfield/units/unit_hooks.h"
#include "screens/menu_screens.h"
#include "screens/play_screen_openers.h"

namespace {

void FillPlayScreens(PlayScreens& s) {
  s.pause_menu = PauseMenuOn;
  s.make_end_of_play = MakeEndOfPlayScreen;
  s.make_continue_offer = MakeContinueOffer;
  s.open_brick_pass_intro = OpenBrickPassIntro;
  s.open_help = OpenGameHelp;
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
    Game* game = Game::instance;
    if (game != nullptr && game->gameClearPanel != nullptr)
      game->gameClearPanel->Open_CreateNickname();
  };
  r.game_open_rank_list = [] {
    Game* game = Game::instance;
    if (game != nullptr && game->gameClearPanel != nullptr) game->gameClearPanel->Open_RankList();
  };
  r.close_nickname_popup = CloseNicknamePopup;
  r.pause_audio_output = [](bool paused) {
    if (paused) {
      zv::AudioDevice::Get().PauseOutput();
    } else {
      zv::AudioDevice::Get().ResumeOutput();
    }
  };
}

// The lobby: the ranking exchanges open its screens while "Title" is up.
void FillLobbyHooks(RankingUiHooks& r) {
  r.title_open_create_nickname = [] {
    if (TitlePanel* lobby = TitlePanel::instance.get()) lobby->Open_CreateNickname();
  };
  r.title_open_rank_list = [] {
    if (TitlePanel* lobby = TitlePanel::instance.get()) lobby->Open_RankList();
  };
}

void LogEvent(std::string_view event, std::string_view param, std::string_view value) {
  FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull();
  if (analytics == nullptr) return;
  if (param.empty()) {
    analytics->FirebaseLog(std::string(event));
  } else {
    analytics->LogWithParameter(std::string(event), std::string(param), std::string(value));
  }
}

// Signs in, reads the cloud copy and, for a new profile, takes up a copy found there; then
// the record goes up again (only after that read: the manager refuses uploads until one
// succeeded).
zv::Routine SyncCloud(bool new_profile) {
  Account& account = *Account::Instance();
  GooglePlayMgr& games = *GooglePlayMgr::Instance();
  account.m_TrygoogleloginEnd = false;
  games.activePlayGame();
  co_await zv::WaitUntil{[] { return Account::Instance()->m_TrygoogleloginEnd; }};
  if (!games.isAuthenticated()) co_return;
  account.isGoogleLoad = false;
  games.LoadFromCloud();
  co_await zv::WaitUntil{
      [&games] { return Account::Instance()->isGoogleLoad && !games.isProcessing(); }};
  if (games.cloud_state() != GooglePlayMgr::CloudState::Known) co_return;
  if (new_profile && !games.loadedData().empty()) {
    if (auto cloud = SaveData_Cloud::FromJson(games.loadedData())) {
      account.CheckFlagLanguage();
      SaveDataUtility::ApplyCloud(*cloud, account, GlobalVariables::Instance(), DateTime::Now(),
                                  account.RankingFlag);
      if (PushMgr* push = PushMgr::InstanceOrNull()) push->SendPush_GetFreeBox(false);
    }
  }
  account.SaveGoogleData();
}

void RecordReady(bool new_profile) {
  Account& account = *Account::Instance();
  // The language as the boot scene settles it: the record's, or the device's on a new profile.
  ApplyRecordLanguage(account);
  SettleBootLanguage(account);
  if (new_profile) {
    account.RankingFlag = 0;
    account.CheckFlagLanguage();
    PushMgr::Instance()->SendPush_GetFreeBox(false);
  }
  account.m_playtime_checkstart = true;
  AdMgr& ads = *AdMgr::Instance();
  ads.StartAdsLoad();
  if (account.m_userid.empty()) ads.start_CsNameCreate();
  GooglePlayMgr::Instance()->StartRoutine(SyncCloud(new_profile));
}

void ShowRewardAd(PlayRewardAd::Callback done, int spot) {
  AdMgr::Instance()->ShowRewardAd(std::move(done), spot);
}

// Advertisements, analytics and the games service for play, and its boot tasks.
void FillPlayHooks(PlayHooks& p) {
  p.check_reward_ad = [] { return AdMgr::Instance()->CheckRewardAD(); };
  p.show_banner = [] { AdMgr::Instance()->ShowBannerAd(); };
  p.destroy_banner = [] { AdMgr::Instance()->Destroy_banner(); };
  p.show_square_banner = [] { AdMgr::Instance()->ShowSquareBannerAd(); };
  p.destroy_square_banner = [] { AdMgr::Instance()->Destroy_Squarebanner(); };
  p.show_interstitial = [] { AdMgr::Instance()->ShowInterstitial_Ad(nullptr); };
  p.reload_ads = [] { AdMgr::Instance()->ReloadAll(); };
  p.log_event = LogEvent;
  p.log_stage_milestone = [](std::string_view event) {
    if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull())
      analytics->FirebaseLog_Stage(std::string(event));
  };
  p.report_score = [](int score, int type) { GooglePlayMgr::Instance()->ReportScore(score, type); };
  p.unlock_achievement = [](int type) { GooglePlayMgr::Instance()->UnlockAchievement(type); };
  p.record_ready = RecordReady;
  p.services_ready = [] {
    const Account& account = *Account::Instance();
    const AdMgr& ads = *AdMgr::Instance();
    return account.DisableAds || account.m_adfreebuy || ads.banners_requested();
  };
}

// The record reports events and uploads its cloud text.
void FillAccountHooks(AccountHooks& a) {
  a.log_event = [](std::string_view event) { LogEvent(event, {}, {}); };
  a.save_to_cloud = [](const std::string& text) { GooglePlayMgr::Instance()->SaveToCloud(text); };
}

// The upkeep refreshes the mission notice of the scene that is up.
void FillAdMgrHooks(AdMgrHooks& d) {
  // The boot road: the consent step waits for the version verdict.
  d.consent_may_start = [] {
    const std::string& scene = zv::Engine::current().scenes().active_name();
    return !scene.empty() && scene != kBootRoadFirstScene && scene != "Start_VersionCheck";
  };
  d.start_consent = [] { Admgr_UMP::Instance()->StartProcess(); };
  d.consent_ended = [] { return Admgr_UMP::Instance()->m_init; };
  d.skip_consent = [] { Admgr_UMP::Instance()->m_init = true; };
  d.refresh_missions = [](const std::string& scene) {
    if (scene == "Game" && Game::instance != nullptr) Game::instance->UpdateClearCheckAchievement();
    if (scene == "Title")
      if (TitlePanel* lobby = TitlePanel::instance.get()) lobby->CheckAchievement();
  };
  d.cs_name_create = [] { BillingMgr::Instance()->CsNameCreate(); };
}

// The missions panel and the review request, which the end-of-play screen opens.
void FillMenuScreens(MenuScreens& m) {
  m.open_missions = OpenMissionPanel;
  m.open_review = OpenGameReview;
}

// The settings' privacy button opens the consent service's privacy options, once the player
// has answered its form.
void FillConsentSettingHooks(SettingHooks& s) {
  s.privacy_options_required = [] {
    const Admgr_UMP* ump = Admgr_UMP::InstanceOrNull();
    return ump != nullptr && ump->service() != nullptr && ump->service()->kept_answer().has_value();
  };
  s.open_privacy_options = [] { Admgr_UMP::Instance()->OpenPrivacyOptions(); };
}

// The settings reach the lobby through its controller while the lobby is up.
void FillSettingHooks(SettingHooks& s) {
  s.change_sound_finger = [] {
    if (TitlePanel* lobby = TitlePanel::instance.get()) lobby->ChangeSoundFinger();
  };
  s.ad_free = [] {
    if (TitlePanel* lobby = TitlePanel::instance.get()) lobby->ADFree();
  };
}

}  // namespace

void FillHookRegistries() {
  FillSettingHooks(CurrentSettingHooks() = {});
  FillPlayScreens(CurrentPlayScreens() = {});
  FillUnitHooks(CurrentUnitHooks() = {});
  FillRankingUiHooks(CurrentRankingUiHooks() = {});
  FillLobbyHooks(CurrentRankingUiHooks());
  FillPlayHooks(CurrentPlayHooks() = {});
  PlayRewardAd::Hook() = ShowRewardAd;
  FillAccountHooks(CurrentAccountHooks() = {});
  FillAdMgrHooks(CurrentAdMgrHooks() = {});
  FillConsentSettingHooks(CurrentSettingHooks());
  FillMenuScreens(CurrentMenuScreens() = {});
  zv::CurrentUrlOpenHooks() = {[] { PostPlayerNotice(notice_keys::kLinkUnopenable); }};
}
