#pragma once
// The ranking rig with the ranking screens up: a UI root in the scene, the nickname popup's
// closing hook registered as the game registers it, a reachable network, and a player record
// that may be saved.
#include <memory>

#include "core/back_button_handler.h"
#include "core/save_data_utility.h"
#include "online/ranking_screens.h"
#include "platform/os/os_services.h"
#include "platform/ui/ui_root.h"
#include "tests/online/ranking_rig.h"

namespace ranking_test {

class ScreensRig : public Rig {
 public:
  explicit ScreensRig(ranking_peer::Options options = {}, Peer peer = Peer::Absent)
      : Rig(std::move(options), peer) {
    zv::Scene& scene = h.engine().scenes().active();
    scene.CreateRoot("Keys")->AddComponent<BackButtonHandler>();
    scene.CreateRoot("UI Root")->AddComponent<zv::UiRoot>();
    SetNetwork(true);
    CurrentRankingUiHooks().close_nickname_popup = CloseNicknamePopup;
    account->MarkRecordReady();
    h.Step();
  }
  void SetNetwork(bool on) {
    zv::OsSettings s;
    s.network = on ? "on" : "off";
    os = std::make_unique<zv::OsServices>(s);
    zv::OsServices::Install(os.get());
  }
  int StoredFlag() {
    auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
    return saved ? saved->rankflag : -1;
  }
  static std::string Under(const char* screen, const std::string& below) {
    return std::string("UI Root/") + screen + "/Group_Content/Sprite_Background/" + below;
  }

  std::unique_ptr<zv::OsServices> os;
};

}  // namespace ranking_test
