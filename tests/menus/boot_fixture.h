#pragma once
// A headless boot road: the harness on a data folder of the test's choosing (so a second run
// finds what the first left), the device's locale and network as settings, a clock the test
// sets, and steps until the boot scene has been left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/account.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "core/message_box_panel.h"
#include "core/panel_manager.h"
#include "core/save_data_cloud.h"
#include "core/save_data_utility.h"
#include "menus/boot/start_manager.h"
#include "online/admgr_ump.h"
#include "online/google_play_mgr.h"
#include "platform/os/clock.h"
#include "platform/os/os_services.h"
#include "platform/store/preference_store.h"
#include "platform/ui/localization.h"
#include "play/game.h"
#include "tests/harness/harness.h"

namespace boot_test {

// A folder that outlives one harness (two runs on one profile).
class DataDir {
 public:
  DataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zentrovalle-boot-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp/zentrovalle-boot";
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Device {
  std::string locale = "en_US";
  std::string network = "on";
  std::string permission = "grant";
};

class BootRun {
 public:
  explicit BootRun(const std::filesystem::path& dir, Device device = {}, bool draw = false)
      : h(Options(dir, draw)), clock_({}, 0), use_clock_(clock_) {
    clock_.SetLocal({2026, 12, 26, 12, 0, 0, 0});
    SetDevice(device);
  }
  ~BootRun() { zv::OsServices::Install(nullptr); }

  static HarnessOptions Options(const std::filesystem::path& dir, bool draw) {
    HarnessOptions o;
    o.draw = draw;
    o.data_dir = dir;
    return o;
  }

  void SetDevice(const Device& device) {
    zv::OsSettings s;
    s.locale = device.locale;
    s.network = device.network;
    s.notification_permission = device.permission;
    os_ = std::make_unique<zv::OsServices>(s, std::make_unique<zv::RecordingUrlOpener>());
    zv::OsServices::Install(os_.get());
  }
  zv::RecordingUrlOpener& urls() { return static_cast<zv::RecordingUrlOpener&>(os_->opener()); }

  zv::ManualClock& clock() { return clock_; }
  Account& account() { return *Account::Instance(); }
  zv::PreferenceStore& prefs() { return *AppContext::current()->prefs(); }
  zv::GamesServiceSettings& games() { return GooglePlayMgr::Instance()->service()->settings(); }
  std::string scene() { return h.engine().scenes().active_name(); }
  StartManager* boot() {
    zv::Node* n = h.engine().scenes().active().Find("StartManager");
    return n != nullptr ? n->GetComponent<StartManager>() : nullptr;
  }
  std::filesystem::path CloudFile() const {
    return h.data_dir() / "cloud" / GooglePlayMgr::m_saveFileName;
  }
  void WriteCloud(const SaveData_Cloud& c) {
    std::filesystem::create_directories(CloudFile().parent_path());
    std::ofstream(CloudFile()) << c.ToJson();
    std::ofstream(CloudFile().string() + ".meta.json") << "{\"played_seconds\": 10}";
  }
  std::string CloudText() const {
    std::ifstream in(CloudFile());
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  void StoreRecord(const SaveData& d) {
    ASSERT_TRUE(SaveDataUtility::Save(prefs(), SaveDataUtility::kSaveDataKey, &d));
  }

  // From `first` until the boot scene has been left (for the lobby or play); false when it
  // was not within max_frames.
  bool Run(const std::string& first = "Start_gdpr", int max_frames = 1500) {
    return h.Start(first) && LeaveBoot(max_frames);
  }
  // Goes on from wherever the boot road is until it has been left; a notice on the way is
  // answered as the player would.
  bool LeaveBoot(int max_frames = 1500) {
    return h.WaitFor(
        [&] {
          if (auto* box = dynamic_cast<MessageBoxPanel*>(PanelManager::Instance()->Peek())) {
            ++notices_answered;
            box->SetResult(MessageBox::ResultType::Ok);
          }
          const std::string s = scene();
          return s != "First" && s != "Start_VersionCheck" && s != "Start_gdpr" && s != "Start";
        },
        max_frames);
  }
  bool InLobby() { return scene() == Game::LobbyScene(); }

  Harness h;
  int notices_answered = 0;

 private:
  zv::ManualClock clock_;
  zv::ScopedClock use_clock_;
  std::unique_ptr<zv::OsServices> os_;
};

}  // namespace boot_test
