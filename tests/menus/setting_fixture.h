#pragma once
// A headless run on a test scene with a UI root: the settings are opened the way the lobby's
// button does, with the network on, links and the clipboard recorded, the sound, globals and
// achievement table ready, and a customer-service server on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/account.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/panel_manager.h"
#include "core/sound_manager.h"
#include "menus/game_setting_panel.h"
#include "platform/os/clipboard.h"
#include "platform/os/os_services.h"
#include "platform/ui/localization.h"
#include "tests/harness/harness.h"
#include "tests/peers/http_test_server.h"

class SettingTest : public ::testing::Test {
 protected:
  static constexpr const char* kRoot = "UI Root/Panel_Setting/";

  explicit SettingTest(bool draw = false)
      : h(Options(draw)), os_(Network(), std::make_unique<zv::RecordingUrlOpener>()) {
    zv::OsServices::Install(&os_);
    auto clipboard = std::make_unique<zv::RecordingClipboard>();
    clipboard_ = clipboard.get();
    os_.set_clipboard(std::move(clipboard));
    SoundManager::Instance()->Initialize();
    GlobalVariables::Instance()->Initialize();
    DBMgr::Instance()->Initialize();
    DBMgr::Instance()->LoadDataBase();
    account().MarkRecordReady();
    zv::Localization::SetLanguage("US");
    auto& scenes = h.engine().scenes();
    if (!scenes.Has("Title")) scenes.Register("Title", [](zv::Scene&) {});
    EXPECT_TRUE(h.Start("SettingTest"));
    h.Step();
    EXPECT_TRUE(server.Start());
    std::string error;
    EXPECT_TRUE(h.config().SetFromText("cs_server", "http://" + server.Address(), error));
  }
  ~SettingTest() override {
    // The scene ends after this fixture's members: an open panel must not answer into them.
    if (panel_) panel_->callback = nullptr;
    zv::OsServices::Install(nullptr);
  }

  static HarnessOptions Options(bool draw) {
    HarnessOptions o;
    o.extra_resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/menus/fixtures"};
    o.draw = draw;
    return o;
  }
  static zv::OsSettings Network() {
    zv::OsSettings s;
    s.network = "on";
    return s;
  }

  // Opens the settings as the lobby does and lets the opening settle.
  GameSettingPanel& Open() {
    panel_ = zv::Ref<GameSettingPanel>(
        OpenSettingPanel([this](MessageBox::ResultType r) { answers.push_back(r); }));
    EXPECT_TRUE(panel_);
    h.Step(20);
    return *panel_;
  }
  bool Press(const std::string& below) {
    const bool pressed = h.Press(kRoot + below);
    h.Step(2);
    return pressed;
  }
  bool Shown(const std::string& path) {
    zv::Node* n = h.Find(path);
    return n != nullptr && n->active_in_hierarchy();
  }
  void BackKey() {
    h.engine().input().QueueBackKey();
    h.Step();
  }
  Panel* Top() { return PanelManager::Instance()->Peek(); }
  Account& account() { return *Account::Instance(); }
  const std::vector<std::string>& opened() {
    return static_cast<zv::RecordingUrlOpener&>(os_.opener()).opened;
  }
  const std::vector<std::string>& copied() const { return clipboard_->texts; }

  Harness h;
  zv::OsServices os_;
  zv::RecordingClipboard* clipboard_ = nullptr;
  http_peer::Server server;
  zv::Ref<GameSettingPanel> panel_;
  std::vector<MessageBox::ResultType> answers;
};
