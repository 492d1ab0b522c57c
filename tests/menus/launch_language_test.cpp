// A lobby asked for by name (the command line's --scene Title) settles the interface
// language as the boot scene does: the device's on a new profile, the record's afterwards.
#include <gtest/gtest.h>

#include "play/interim_launcher.h"
#include "tests/menus/boot_fixture.h"

namespace {

using boot_test::BootRun;
using boot_test::DataDir;
using boot_test::Device;

bool EnterLobbyByName(BootRun& run) {
  InterimLaunch launch;
  launch.enter_lobby = true;
  launch.lobby_on_first_run = true;
  SetInterimLaunch(launch);
  return run.h.Start("Boot") && run.h.WaitFor([&] { return run.InLobby(); }, 600);
}

TEST(LaunchLanguage, TheLobbyByNameTakesTheDeviceLanguageOnceAndKeepsIt) {
  DataDir dir;
  {
    BootRun run(dir.path(), Device{"ja_JP"});
    ASSERT_TRUE(EnterLobbyByName(run));
    EXPECT_EQ(zv::Localization::language(), "JP");
    EXPECT_EQ(run.account().m_LastLanguage, "JP");
    EXPECT_EQ(run.account().m_Language_device, "JP");
  }
  zv::Localization::SetLanguage("US");
  {
    // The kept record's language wins over a device that has changed since.
    BootRun run(dir.path(), Device{"de_DE"});
    ASSERT_TRUE(EnterLobbyByName(run));
    EXPECT_EQ(zv::Localization::language(), "JP");
    EXPECT_EQ(run.account().m_Language_device, "JP");
  }
}

}  // namespace
