/*
 * Runs the lobby screen: it finds the widgets, fits them to the screen, keeps labels and buttons
 * current and leads into a game. Awake binds nodes and clicks, Start fits and fills the screen and
 * begins the fade-in, and Update and LateUpdate do the work of each frame. The play modes share
 * StartPlay, which sets m_stagestart against a second start and lets DelayClose fade out and close
 * the panel. InternalClose then loads the next scene, with m_isreload deciding which one.
 */
#include "menus/title_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/account.h"
#include "core/global_variables.h"
#include "core/panel_parts.h"
#include "core/save_data_utility.h"
#include "core/screen_fit.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "menus/lobby_calls.h"
#include "menus/lobby_screen_fit.h"
#include "menus/stage_wrap_list.h"
#include "menus/title_paths.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/node.h"
#include "platform/os/os_services.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "screens/clear_gauge.h"

using namespace title_paths;

namespace {

using panel_parts::Under;

constexpr float kFadeOut = 0.1f;
constexpr float kFadeInHold = 0.2f;

// Accepts null, so a node that was not found needs no test at the call.
void Show(zv::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

}  // namespace

void PlayLobbySound(SoundManager::EffectType effect) {
  panel_parts::PlayEffect(effect);
}

// Does nothing while no analytics manager exists.
void LogLobbyEvent(const char* event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

void TitlePanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  m_uiroot = root->GetComponent<zv::UiRoot>();
  myjewel = Under<zv::Label>(root, kCaratLabel);
  m_screen = root->Find(kScreen);
  m_screen_ta = Under<zv::TweenAlpha>(root, kScreen);
  // The cover goes up at once with its tween stopped. FadeScreen, begun in Start, plays the tween
  // and takes the cover down.
  Show(m_screen, true);
  if (m_screen_ta != nullptr) m_screen_ta->set_enabled(false);

  ADBtn = root->Find(kVideoButton);
  ADBtn_cover = root->Find(kVideoCover);
  AdBtn_btn = Under<zv::PressTarget>(root, kVideoButton);
  ADBtn_get_sprite = root->Find(kVideoGet);
  ADBtn_get_tween = Under<zv::TweenScale>(root, kVideoGet);
  CheckVideoADStatus(false);

  m_Panel = root->Find(kStagePanel);
  _scrollview = Under<zv::ScrollView>(root, kStagePanel);
  wrap_list = Under<StageWrapList>(root, kDragContents);
  m_toppanel = root->Find(kTop);
  m_topanchor = root->Find(kTop);
  m_bottomanchor = root->Find(kBottom);
  bonusitem_btn = Under<zv::PressTarget>(root, kBonusButton);
  bonusitem_get = root->Find(kBonusGet);
  bonusitem_timeobj = root->Find(kBonusTime);
  bonusitem_itemtxt = Under<zv::Label>(root, kBonusTimeLabel);
  _objscale = root->Find(kLogo);
  star_GageInner_stage = Under<zv::Sprite>(root, kGaugeInner);
  rewardcount_stage = Under<zv::Label>(root, kGaugeLabel);
  m_moregames_obj = root->Find(kMoreGames);
  logo_public = root->Find(kLogoPublic);
  logo_kr = root->Find(kLogoKr);
  logo_jp = root->Find(kLogoJp);
  logo_etc = root->Find(kLogoEtc);
  m_Achievement_Notice = root->Find(kMissionNotice);

  currenttime = DateTime::Now();
  // Date drops the time of day, so this is the coming midnight: at 18:30 it lies five and a half
  // hours ahead.
  nexttime = currenttime.Date().AddDays(1);

  instance = zv::Ref<TitlePanel>(this);
  zv::OsServices::Current().SetKeepAwake(true);
  PlaceStageMapStart();

  zv::Ref<TitlePanel> self(this);
  // Turns a member function into a click handler that looks the panel up at the time of the click,
  // so a click after the panel is gone does nothing.
  auto bind = [self](void (TitlePanel::*action)()) {
    return [self, action]() {
      if (TitlePanel* me = self.get()) (me->*action)();
    };
  };
  const std::pair<const char*, void (TitlePanel::*)()> buttons[] = {
      {kStoreButton, &TitlePanel::OnClickStore},
      {kCaratButton, &TitlePanel::OnClickStore},
      {kSettingButton, &TitlePanel::OnClickSettingPanel},
      {kMissionButton, &TitlePanel::OnClickAchieveMentPanel},
      {kRankingButton, &TitlePanel::ShowRanking},
      {kExitButton, &TitlePanel::OnClickExitGame},
      {kBonusButton, &TitlePanel::GetRandomItem},
      {kMoreGames, &TitlePanel::OnClickMoreGames},
      {kClassicButton, &TitlePanel::OnClickClassicMode},
      {kHundredButton, &TitlePanel::OnClick100ballMode},
  };
  // A path without a press target is passed over. The video button is not in the table; Start adds
  // its handler.
  for (const auto& [path, action] : buttons) {
    if (auto* target = Under<zv::PressTarget>(root, path)) target->on_click.push_back(bind(action));
  }
  // A drag only sets a flag here; Update reads it and hides the finger hint.
  if (_scrollview != nullptr)
    _scrollview->on_drag_started.push_back([self] {
      if (TitlePanel* me = self.get()) me->dragged_ = true;
    });
}

void TitlePanel::OnDestroy() {
  Panel::OnDestroy();
  // Another lobby may have entered itself in the meantime, and its entry must stay.
  if (instance.get() == this) instance = {};
}

void TitlePanel::Start() {
  Panel::Open();
  Account& account = *Account::Instance();
  account.m_ad_ShowInterstitial_ison = false;
  if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->Destroy_banner();

  // The four conditions exclude each other and cover every value, so exactly one of the logos is
  // asked to show.
  const std::string& language = account.m_LastLanguage;
  Show(logo_kr, language == "KR");
  Show(logo_jp, language == "JP");
  Show(logo_public, language == "US");
  Show(logo_etc, language != "KR" && language != "JP" && language != "US");

  // Has to come before the logo is scaled, because it sets fY_Reverse.
  FitScreen();
  if (_objscale != nullptr) _objscale->set_local_scale({1.0f, fY_Reverse, 1.0f});

  LogLobbyEvent("lobby_start");
  if (AdBtn_btn != nullptr) {
    zv::Ref<TitlePanel> self(this);
    AdBtn_btn->on_click.push_back([self] {
      if (TitlePanel* me = self.get()) me->OnClickVideo();
    });
  }
  TimeManager::Instance()->AccelEnd();
  Show(m_moregames_obj, false);

  CheckAchievement();
  ShowLabels();
  StartRoutine(ProcessLoading());
  ropetime = 0.0f;
  // Gives LateUpdate its single step again.
  oneUpdate = false;
  isrope = true;
  StartRoutine(FadeScreen());
}

// Works in the reference size, not in device pixels, and asks for the safe area in that same size
// so that the heights can be compared. The results go into the panel's fields and into the shared
// lobby fit for code outside this panel.
void TitlePanel::FitScreen() {
  const float W = static_cast<float>(zv::Renderer::kReferenceWidth);
  const float H = static_cast<float>(zv::Renderer::kReferenceHeight);
  zv::OsServices& os = zv::OsServices::Current();
  aosapi = os.ApiLevel();
  const zv::SafeArea safe = os.SafeAreaOf(static_cast<int>(W), static_cast<int>(H));
  const LobbyScreenFit fit = FitLobbyScreen(W, H, aosapi, static_cast<float>(safe.height),
                                            Account::Instance()->m_safearea_ingamemove);
  fX = fit.fX;
  fTemp = fit.fTemp;
  fY = fit.fY;
  fY_Reverse = fit.fY_Reverse;
  movepos = fit.movepos;
  CurrentScreenFits().lobby = {fX, fY, fY_Reverse, movepos};
}

// Writes the account and the global copy together; setting only one of them would leave two
// different levels.
void TitlePanel::SetLevel(int level) {
  Account::Instance()->lastclearstage = level;
  GlobalVariables::Instance()->SetLastLevel(level);
}

void TitlePanel::ShowLabels() {
  Account& account = *Account::Instance();
  // Writes back the account's own value so that the global copy follows it.
  SetLevel(account.Last_ClearStageNum());
  RefreshCarat();
  const int stars = account.m_currentstarcount;
  const int capacity = account.GetRewardStart();
  if (star_GageInner_stage != nullptr) {
    // The bar stays inside its frame whatever the record holds; the label keeps the count.
    star_GageInner_stage->node()->SetActive(stars > 0);
    // Only a positive count sets the width, since the bar is hidden at zero.
    if (stars > 0)
      star_GageInner_stage->width = static_cast<float>(clear_gauge::Width(stars, capacity));
  }
  if (rewardcount_stage != nullptr)
    rewardcount_stage->text = std::to_string(stars) + "/" + std::to_string(capacity);
}

void TitlePanel::RefreshCarat() {
  if (myjewel != nullptr) myjewel->text = std::to_string(Account::Instance()->m_myjewel);
}

void TitlePanel::ShowBannerUnlessAdFree() {
  if (Account::Instance()->m_adfreebuy) return;
  if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->ShowBannerAd();
}

// ---- starting play

void TitlePanel::OnMoveStage(zv::Node* /*obj*/, int value) {
  // Once a start is accepted, a second tap during the fade-out must not change the chosen stage or
  // log another start.
  if (m_stagestart) return;
  Account& account = *Account::Instance();
  account.select_stagenum = value;
  // Four digits are the least, not the most: stage 7 becomes 0007, and stage 12000 keeps its five
  // digits.
  const std::string four = fmt::format("{:04d}", value);
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) {
    analytics->FirebaseLog_Stage("stage_a_" + four + "_start");
    analytics->FireBaseLog_StageStart_Lobby(four);
  }
  // Mode 0 is the stage game, 1 is set by OnClick100ballMode and 2 by OnClickClassicMode. It is
  // set before StartPlay, ahead of the scene change.
  account._gamemode = 0;
  StartPlay();
}

void TitlePanel::OnClickClassicMode() {
  if (m_stagestart) return;
  LogLobbyEvent("classic_start_lobby");
  Account::Instance()->_gamemode = 2;
  StartPlay();
}

void TitlePanel::OnClick100ballMode() {
  if (m_stagestart) return;
  LogLobbyEvent("ball_100_start_lobby");
  Account::Instance()->_gamemode = 1;
  StartPlay();
}

void TitlePanel::StartPlay() {
  m_stagestart = true;
  StartRoutine(DelayClose());
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
}

// Fades the cover in over the lobby and closes the panel when the fade has had its time. Without a
// tween the cover appears at once and the same short wait applies.
zv::Routine TitlePanel::DelayClose() {
  Show(m_screen, true);
  float wait = kFadeOut;
  if (m_screen_ta != nullptr) {
    m_screen_ta->set_enabled(true);
    m_screen_ta->delay = 0.0f;
    // The same tween served the fade-in, so its range, delay and duration are set anew here.
    m_screen_ta->from = 0.0f;
    m_screen_ta->to = 1.0f;
    m_screen_ta->duration = kFadeOut;
    // Rewound before playing, because the fade-in may have left it at its end.
    m_screen_ta->ResetToBeginning();
    m_screen_ta->PlayForward();
    wait = m_screen_ta->duration;
  }
  co_await zv::WaitRealtime{wait};
  Close();
}

void TitlePanel::InternalClose() {
  Panel::InternalClose();
  zv::Engine::current().scenes().Load(m_isreload ? kSceneName : "Game");
}

void TitlePanel::ReLoadScene() {
  // The tween sits on the node that m_screen points to, so finding the tween means that m_screen
  // is set as well.
  if (m_screen_ta != nullptr) {
    if (auto* root = m_screen->GetComponent<zv::UiRoot>()) {
      root->depth = 65;
      root->use_sorting_order = true;
      root->sorting_order = 0;
    }
  }
  // Set before the routine starts, because FadeScreen reads it to leave the cover up and
  // InternalClose to pick the scene.
  m_isreload = true;
  StartRoutine(DelayClose());
}

zv::Routine TitlePanel::FadeScreen() {
  if (m_screen_ta != nullptr) {
    m_screen_ta->set_enabled(true);
    m_screen_ta->ResetToBeginning();
    m_screen_ta->PlayForward();
  }
  // The offer opens while the cover is still fading, without waiting for the hold below.
  if (Account::Instance()->m_loadstage_success) OpenContinueOffer();
  co_await zv::WaitSeconds{kFadeInHold};
  // A start during the fade-in keeps the cover for its fade-out.
  if (!m_stagestart && !m_isreload) Show(m_screen, false);
}

// ---- the per-frame step

void TitlePanel::Update() {
  const float dt = zv::Engine::current().time().delta;
  Account& account = *Account::Instance();
  // Serves the flag only while a panel that may have changed the carats is open; otherwise it
  // stays set until one is. Clearing it afterwards limits each change to one refresh.
  if (account.m_shopbuyjewel && ((shopopen && ShopPanel) || (settingpanelon && m_PanelSetting) ||
                                 (achievementpanelon && m_PanelAchieveMent) || lobbycontinue)) {
    RefreshCarat();
    account.m_shopbuyjewel = false;
    if (achievementpanelon) CheckAchievement();
  }
  StepStageMapTimer(dt);
  StepBonusCountdown();
  // The first drag shows that the player knows the gesture, so the hint goes away, and clearing
  // _fingeron keeps this from running every frame.
  if (_fingeron && dragged_) {
    if (zv::Node* finger = _fingerobj.get()) finger->SetActive(false);
    _fingeron = false;
  }
  StepVideoButton();
  StepVideoResult(dt);
  StepBonusRaise();
}

// Does one step and then rests until oneUpdate is cleared: the scroll at ropecount 0, the finger
// hint at 1. Other counts return without using up the step, so it can still run once ropecount
// changes.
void TitlePanel::LateUpdate() {
  if (oneUpdate) return;
  if (ropecount == 0) {
    ScrollToProgress();
  } else if (ropecount == 1) {
    ShowFingerHint();
  } else {
    return;
  }
  oneUpdate = true;
}

bool TitlePanel::AnyChildOpen() const {
  return shopopen || settingpanelon || rewardon || achievementpanelon || rankcreateon ||
         rankliston || lobbycontinue;
}

// One notice serves both achievement tabs and shows when either has a change.
void TitlePanel::CheckAchievement() {
  const Account& account = *Account::Instance();
  Show(m_Achievement_Notice,
       account.Achievement_Tab1_Value_Change() || account.Achievement_Tab2_Value_Change());
}

// Puts the five daily goals back to their start in the account; this method itself makes no save.
void TitlePanel::ResetDaily() {
  Account& a = *Account::Instance();
  a.Achievement_Daily_AllClear_Success = false;
  a.Achievement_Daily_AllClear_Count = 0;
  a.Achievement_Daily_AllClear_Reward = false;
  a.Achievement_Daily_StageStart_Success = false;
  a.Achievement_Daily_StageStart_Count = 0;
  a.Achievement_Daily_StageStart_Reward = false;
  a.Achievement_Daily_ClassicStart_Success = false;
  a.Achievement_Daily_ClassicStart_Count = 0;
  a.Achievement_Daily_ClassicStart_Reward = false;
  a.Achievement_Daily_Ball100Start_Success = false;
  a.Achievement_Daily_Ball100Start_Count = 0;
  a.Achievement_Daily_Ball100Start_Reward = false;
  a.Achievement_Daily_WatchAD_Success = false;
  a.Achievement_Daily_WatchAD_Count = 0;
  a.Achievement_Daily_WatchAD_Reward = false;
  // Comes last so that the notice is judged by the cleared values.
  CheckAchievement();
}

void TitlePanel::ChangeSoundFinger() {
  zv::Node* finger = _fingerobj.get();
  if (finger == nullptr) return;
  const SoundManager* sound = SoundManager::InstanceOrNull();
  // The source is muted through its volume and not stopped, so the hint's sound returns when
  // effects are switched on again. Without a sound manager it is silent.
  if (auto* source = finger->GetComponent<zv::AudioSource>())
    source->set_volume(sound != nullptr && sound->IsEffectOn() ? 1.0f : 0.0f);
}

void TitlePanel::ADFree() {
  // From here on ShowBannerUnlessAdFree shows no banner, and the save keeps that for later runs.
  Account::Instance()->m_adfreebuy = true;
  SaveDataUtility::Save();
}
