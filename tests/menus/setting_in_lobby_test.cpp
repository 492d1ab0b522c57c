// The settings in the lobby scene, opened by the lobby's own settings button.
#include <gtest/gtest.h>

#include "core/sound_manager.h"
#include "menus/game_setting_panel.h"
#include "menus/title_paths.h"
#include "tests/menus/lobby_fixture.h"
#include "tests/peers/http_test_server.h"

namespace {

using title_paths::kSettingButton;

// Opens the settings through the real lobby instead of a bare test scene, so the tests see what
// the lobby does around them: its open flag, the reuse of the panel and the reload after a stage
// reward. The constructor switches the network on before any test opens the lobby.
class SettingsInLobby : public LobbyTest {
 protected:
  SettingsInLobby() {
    zv::OsSettings online;
    online.network = "on";
    os_.Configure(online);
    SoundManager::Instance()->Initialize();
  }
  static std::string At(const std::string& path) { return "UI Root/" + path; }
  // Looks the panel up by its path each time, and gives null while the scene holds none.
  GameSettingPanel* Settings() {
    zv::Node* n = h().Find(At(GameSettingPanel::kTemplate));
    return n != nullptr ? n->GetComponent<GameSettingPanel>() : nullptr;
  }
  GameSettingPanel& OpenSettings() {
    EXPECT_TRUE(h().Press(At(kSettingButton)));
    h().Step(20);
    GameSettingPanel* s = Settings();
    EXPECT_TRUE(s != nullptr && s->isOpened);
    return *s;
  }
  bool Press(const char* below) {
    const bool pressed = h().Press(At(std::string(GameSettingPanel::kTemplate) + "/" + below));
    h().Step(2);
    return pressed;
  }
};

TEST_F(SettingsInLobby, TheSettingsButtonOpensThemAndTheirCloseGivesTheLobbyBack) {
  OpenLobby();
  GameSettingPanel& settings = OpenSettings();
  EXPECT_TRUE(lobby().settingpanelon);
  ASSERT_TRUE(Press(GameSettingPanel::kSoundSwitch));
  // Shows that presses reach the panel inside the lobby, with the switch acting on the shared
  // sound manager.
  EXPECT_FALSE(SoundManager::Instance()->IsEffectOn());
  ASSERT_TRUE(Press(GameSettingPanel::kClose));
  h().Step(30);
  EXPECT_FALSE(settings.isOpened);
  EXPECT_FALSE(lobby().settingpanelon);
  // The same panel opens again.
  EXPECT_EQ(&OpenSettings(), &settings);
}

TEST_F(SettingsInLobby, AStageRewardReloadsTheLobbyWithTheStagesUnlocked) {
  http_peer::Server server;
  ASSERT_TRUE(server.Start());
  std::string error;
  ASSERT_TRUE(h().config().SetFromText("cs_server", "http://" + server.Address(), error));
  server.Push(http_peer::Answer(200, R"({"result":0,"rewards":[{"type":"stage","value":250}]})"));
  // Set before the settings open, since the reward button is enabled only for a usable id.
  account().m_userid = "A1";
  OpenLobby();
  GameSettingPanel& settings = OpenSettings();
  // The reload destroys the panel, and a plain reference cannot tell. This one turns false once
  // its object is gone, which the wait below relies on.
  const zv::Ref<GameSettingPanel> old_scene(&settings);
  ASSERT_TRUE(Press("Group_Content/Sprite_Background/Button_reward"));
  GamePopupPurchasePanel* notice = settings.m_PopupPurchasePanel.popup();
  ASSERT_TRUE(notice != nullptr && notice->isOpened);
  // Closing the notice starts the reload, so neither notice nor settings may be used after this.
  notice->Close();
  // The scene it belonged to has gone and a new lobby is up.
  ASSERT_TRUE(h().WaitFor([&] { return !old_scene && TitlePanel::instance; }));
  // The account outlives the scene, so the unlocked stage is still there once the new lobby is up.
  EXPECT_EQ(account().Last_ClearStageNum(), 250);
}

}  // namespace
