// Pictures of the boot road as a new player meets it, for a look by eye (ZV_SHOTS_DIR, else
// the data folder): the version line, the update popup, the consent form, the frozen intro,
// the terms window, stage 1, and the lobby at the next start.
#include <gtest/gtest.h>

#include "online/version_check_manager.h"
#include "tests/menus/boot_fixture.h"

namespace {

using boot_test::BootRun;
using boot_test::DataDir;
using boot_test::Device;

TEST(BootPictures, TheRoadOfANewPlayer) {
  DataDir dir;
  {
    BootRun run(dir.path(), Device{"en_US"}, true);
    Admgr_UMP::Instance()->service()->settings().preset = "";
    ASSERT_TRUE(run.h.Start("First"));
    ASSERT_TRUE(run.h.WaitFor([&] { return run.scene() == "Start_VersionCheck"; }, 10));
    run.h.Step(50);  // the dots have begun
    EXPECT_TRUE(run.h.Screenshot(run.h.ShotsDir() / "boot_version_check.png"));
    ASSERT_TRUE(
        run.h.WaitFor([] { return Admgr_UMP::Instance()->service()->form_open(); }, 60 * 15));
    run.h.Step(10);
    EXPECT_TRUE(run.h.Screenshot(run.h.ShotsDir() / "boot_consent.png"));
    ASSERT_TRUE(run.h.Press(zv::ConsentService::kAcceptPath));
    ASSERT_TRUE(run.h.WaitFor([&] { return run.boot() && run.boot()->m_ci_loadstate == 1; }, 120));
    EXPECT_TRUE(run.h.Screenshot(run.h.ShotsDir() / "boot_intro.png"));
    ASSERT_TRUE(run.LeaveBoot());
    EXPECT_EQ(run.scene(), "Game");
    run.h.Step(120);
    EXPECT_TRUE(run.h.Screenshot(run.h.ShotsDir() / "boot_stage1.png"));
    SaveDataUtility::Save();
  }
  BootRun again(dir.path(), Device{"en_US"}, true);
  ASSERT_TRUE(again.Run("First", 60 * 15));
  again.h.Step(30);
  EXPECT_TRUE(again.InLobby());
  EXPECT_TRUE(again.h.Screenshot(again.h.ShotsDir() / "boot_lobby.png"));
}

TEST(BootPictures, TermsWindowAndUpdatePopup) {
  DataDir dir;
  BootRun run(dir.path(), Device{"ko_KR"}, true);
  ASSERT_TRUE(run.h.Start("Start_gdpr"));
  ASSERT_TRUE(run.h.WaitFor([&] { return run.boot() && run.boot()->m_ci_loadstate == 3; }, 900));
  ASSERT_TRUE(run.h.Press(StartManager::kTermsBoxPath));
  run.h.Step(10);
  EXPECT_TRUE(run.h.Screenshot(run.h.ShotsDir() / "boot_terms.png"));

  // The popup as a version too old brings it on screen.
  ASSERT_TRUE(run.h.Start("Start_VersionCheck"));
  run.h.Step(2);
  run.h.Find(VersionCheckManager::kPopupPath)->set_local_position({0, 0, 0});
  run.h.Step(2);
  EXPECT_TRUE(run.h.Screenshot(run.h.ShotsDir() / "boot_update.png"));
}

}  // namespace
