// Pictures of the settings and of the language chooser for the README
// (ZV_SHOTS_DIR=docs menus_tests --gtest_filter='SettingPicture.*').
#include "tests/menus/setting_fixture.h"

namespace {

class SettingPicture : public SettingTest {
 protected:
  SettingPicture() : SettingTest(true) {}
};

TEST_F(SettingPicture, TheSettingsAndTheLanguageChooser) {
  account().m_userid = "CS-7K2Q9M";
  account().m_LastLanguage = "US";
  Open();
  h.Step(30);
  const std::filesystem::path shots = h.ShotsDir();
  EXPECT_TRUE(h.Screenshot(shots / "settings.png"));
  ASSERT_TRUE(Press(GameSettingPanel::kLanguage));
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(shots / "language.png"));
}

}  // namespace
