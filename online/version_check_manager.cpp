/*
 * Prepares screen and language settings, then holds the start scene until the server's verdict on
 * the version is in. Start runs the setup steps and picks a routine: SceneToGame polls for the
 * verdict when there is a network, and SceneToGame2 loads the next scene at once when there is
 * none. Meanwhile Update animates the message line. The routines and Update share the Account flag
 * m_Receive_First_ConnectServer, which stays true while the answer is awaited.
 */
#include "online/version_check_manager.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/app_context.h"
#include "core/config_keys.h"
#include "online/client.h"
#include "online/device_language.h"
#include "online/ranking_mgr.h"
#include "platform/engine/engine.h"
#include "platform/os/config.h"
#include "platform/os/os_services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"

namespace {

zv::Node* FindInScene(const char* path) {
  return zv::Engine::current().scenes().active().Find(path);
}

}  // namespace

void VersionCheckManager::BindNodes() {
  // A node that is not found leaves its Ref empty, and the later uses test for that.
  if (zv::Node* popup = FindInScene(kPopupPath)) m_OnePopup = popup;
  if (zv::Node* line = FindInScene(kMessagePath)) m_LoadingLabel = line->GetComponent<zv::Label>();
  if (zv::Node* button = FindInScene(kPopupButtonPath)) {
    if (auto* target = button->GetComponent<zv::PressTarget>())
      target->on_click.push_back([this] { ClickBtn(); });
  }
}

void VersionCheckManager::Start() {
  BindNodes();
  // Both steps write to Account, and the language has to be chosen before the message text is
  // looked up below.
  Calculate_SafeArea();
  CheckLanguage();
  m_LoadingTotalSec = 0.0f;
  loading_message = "rank16";
  if (zv::OsServices::Current().NetworkReachable()) {
    if (zv::Label* line = m_LoadingLabel.get()) line->text = zv::Localization::Get(loading_message);
    RankingMgr::Instance()->start_CheckServerVersion();
    StartRoutine(SceneToGame());
  } else {
    StartRoutine(SceneToGame2());
  }
}

void VersionCheckManager::Calculate_SafeArea() {
  const zv::OsServices& os = zv::OsServices::Current();
  if (os.ApiLevel() <= 34) return;
  constexpr int kWidth = 720, kHeight = 1280;
  const zv::SafeArea safe = os.SafeAreaOf(kWidth, kHeight);
  // A full-height area needs no correction, and a height of zero or less gives nothing to scale
  // by.
  if (safe.height == kHeight || safe.height <= 0) return;
  Account& account = *Account::Instance();
  // A safe height of 1200 out of 1280 gives a scale of 0.9375 and a move of 40, half of the 80
  // lost.
  account.m_safearea_changescale = static_cast<float>(safe.height) / kHeight;
  account.m_safearea_ingamemove = static_cast<float>(kHeight - safe.height) * 0.5f;
}

void VersionCheckManager::CheckLanguage() {
  zv::Localization::SetLanguage("US");
  const zv::DeviceLocale locale = zv::OsServices::Current().Locale();
  // Only a plain country code goes to the ranking server.
  Account::Instance()->DeviceLanguage = RankingCountryCode(locale.country);
  const std::string shown = DisplayLanguageFor(
      locale, [](const std::string& key) { return zv::Localization::HasLanguage(key); });
  // If the chosen language cannot be set, the text goes back to US.
  if (!zv::Localization::SetLanguage(shown)) zv::Localization::SetLanguage("US");
}

zv::Routine VersionCheckManager::SceneToGame() {
  Account& account = *Account::Instance();
  // The limit is taken from the real-time clock, so it does not depend on how many polls have run.
  const double give_up = zv::Engine::current().time().realtime + kVerdictWait;
  while (account.m_Receive_First_ConnectServer) {
    if (zv::Engine::current().time().realtime >= give_up) {
      spdlog::warn("version check: no verdict in {} s; going on without one", kVerdictWait);
      break;
    }
    Client::Instance()->GetDataConnect();
    co_await zv::WaitSeconds{kPollSeconds};
  }
  // Checked after a timeout too. The value 2 stops here for good, with or without the popup, and
  // the next scene is not loaded.
  if (account.Connected_Server == 2) {
    if (zv::Node* popup = m_OnePopup.get()) {
      // The popup is shown by moving it to the centre of its parent, not by switching it on.
      popup->set_local_position({0, 0, 0});
    } else {
      spdlog::error("version check: the update popup is missing; the version is too old");
    }
    co_return;
  }
  StartRoutine(SceneToGame2());
}

zv::Routine VersionCheckManager::SceneToGame2() {
  // More than one caller can start this routine, so the flag lets only the first one load the
  // scene.
  if (!leaving_) {
    leaving_ = true;
    zv::Engine::current().scenes().Load(kNextScene);
  }
  co_await zv::WaitSeconds{0.1f};
}

void VersionCheckManager::StartNext() {
  StartRoutine(SceneToGame2());
}

std::string VersionCheckManager::MessageWithDots(const std::string& text, float seconds) {
  // Four steps of half a second: 0.3 gives the bare text, 0.7 one dot, 1.2 two and 1.7 three.
  // Update starts over at 2 seconds.
  if (seconds < 0.5f) return text;
  if (seconds < 1.0f) return text + " .";
  if (seconds < 1.5f) return text + " . .";
  return text + " . . .";
}

void VersionCheckManager::Update() {
  if (!Account::Instance()->m_Receive_First_ConnectServer) return;
  // Unscaled time keeps the dots moving whatever the game's time scale is.
  m_LoadingTotalSec += zv::Engine::current().time().unscaled_delta;
  if (m_LoadingTotalSec >= 2.0f) {
    m_LoadingTotalSec = 0.0f;  // the line keeps its text this frame
    return;
  }
  if (zv::Label* line = m_LoadingLabel.get())
    line->text = MessageWithDots(zv::Localization::Get(loading_message), m_LoadingTotalSec);
}

void VersionCheckManager::ClickBtn() {
  // The built-in address serves when there is no app context to read the setting from.
  std::string url(config_keys::kAppStoreUrlDefault);
  if (AppContext* context = AppContext::current())
    url = context->config().GetString(std::string(config_keys::kAppStoreUrl));
  // Without the store page the player stays to read why, instead of the game just ending.
  if (zv::OsServices::Current().OpenUrl(url)) zv::Engine::current().Quit();
}
