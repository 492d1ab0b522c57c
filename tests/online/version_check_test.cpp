// The version-check scene against the test ranking server: what each verdict leads to.
#include <gtest/gtest.h>

#include <set>

#include "core/app_context.h"
#include "core/config_keys.h"
#include "core/player_notices.h"
#include "online/version_check_manager.h"
#include "platform/os/os_services.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "tests/online/ranking_rig.h"

namespace {

using ranking_test::Peer;
using ranking_test::Rig;

// One run of the scene with its own server, network state and locale. The rig is built first, then
// the OS services are installed, and no frame is stepped here, so a test can still change settings
// before the scene's first step.
struct VersionCheckRun {
  explicit VersionCheckRun(ranking_peer::Options options = {}, const char* network = "on",
                           const char* locale = "ko_KR")
      : rig(options, Peer::Scripted, "Start_VersionCheck") {
    zv::OsSettings settings;
    settings.network = network;
    settings.locale = locale;
    os = std::make_unique<zv::OsServices>(settings, std::make_unique<zv::RecordingUrlOpener>());
    zv::OsServices::Install(os.get());
  }
  // Uninstalls before the members are destroyed, so the global pointer does not outlive `os`.
  ~VersionCheckRun() { zv::OsServices::Install(nullptr); }

  std::string scene() { return rig.h.engine().scenes().active_name(); }
  std::string message() { return rig.h.LabelText(VersionCheckManager::kMessagePath); }
  // Frames until the scene is left for the consent scene, or -1.
  int UntilLeft(int max_frames) {
    return rig.StepUntil([this] { return scene() == VersionCheckManager::kNextScene; }, max_frames);
  }
  // The cast holds because the constructor installs a RecordingUrlOpener; a test that installs
  // another opener must not call this.
  zv::RecordingUrlOpener& urls() {
    return static_cast<zv::RecordingUrlOpener&>(zv::OsServices::Current().opener());
  }

  Rig rig;
  std::unique_ptr<zv::OsServices> os;
};

TEST(VersionCheck, AcceptedVersionGoesOnWithTheDeviceCountry) {
  VersionCheckRun run;
  run.rig.StepFrames(1);
  EXPECT_EQ(zv::Localization::language(), "KR");  // the country is a language key
  // rfind from position 0 is a prefix test: the dots that follow the text change with time and are
  // not compared.
  EXPECT_EQ(run.message().rfind(zv::Localization::Get("rank16", "KR"), 0), 0u);
  ASSERT_GE(run.UntilLeft(600), 0);
  // Connected_Server holds the verdict: 1 for an accepted version, 2 for one that is too old, and
  // 0 when none came.
  EXPECT_EQ(run.rig.account->Connected_Server, 1);
  EXPECT_TRUE(run.rig.warnings.empty());
  EXPECT_EQ(run.rig.account->DeviceLanguage, "KR");  // what the ranking requests carry
  EXPECT_EQ(run.rig.server->Requests().size(), 1u);
}

TEST(VersionCheck, TooOldShowsTheUpdatePopupWhichOpensTheStoreAndQuits) {
  ranking_peer::Options opt;
  opt.script.version_error = ranking_peer::code::LowVersion;
  VersionCheckRun run(opt);
  ASSERT_GE(run.rig.StepUntil([&] { return run.rig.account->Connected_Server == 2; }, 600), 0);
  // Two more seconds let the popup reach its resting place at y = 0, and show that the scene does
  // not move on behind it.
  run.rig.StepFrames(120);
  EXPECT_EQ(run.scene(), "Start_VersionCheck");
  zv::Node* popup = run.rig.h.Find(VersionCheckManager::kPopupPath);
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->local_position().y, 0.0f);
  EXPECT_TRUE(run.rig.warnings.empty());  // the popup, not warning 15
  // Press must succeed before the opened address and the quit request mean anything, hence the
  // ASSERT.
  ASSERT_TRUE(run.rig.h.Press(VersionCheckManager::kPopupButtonPath));
  EXPECT_EQ(run.urls().opened,
            std::vector<std::string>{std::string(config_keys::kAppStoreUrlDefault)});
  EXPECT_TRUE(run.rig.h.engine().quit_requested());
}

// A store page that cannot open leaves the popup up with a notice, rather than ending the game.
TEST(VersionCheck, AnUpdatePageThatCannotOpenKeepsTheGameAndSaysSo) {
  ranking_peer::Options opt;
  opt.script.version_error = ranking_peer::code::LowVersion;
  VersionCheckRun run(opt);
  // Has to be set before the press, because the opener is used when the button is pressed.
  run.urls().fail = true;
  ASSERT_GE(run.rig.StepUntil([&] { return run.rig.account->Connected_Server == 2; }, 600), 0);
  run.rig.StepFrames(120);
  ASSERT_TRUE(run.rig.h.Press(VersionCheckManager::kPopupButtonPath));
  run.rig.StepFrames(2);
  EXPECT_FALSE(run.rig.h.engine().quit_requested());
  EXPECT_TRUE(AppContext::current()->notices().WasPosted(notice_keys::kLinkUnopenable));
  EXPECT_EQ(run.scene(), "Start_VersionCheck");
}

// No verdict: the scene goes on after the exchange's limits; only a connection without a
// reply is told (warning 18). The message cycles its dots on real time meanwhile.
TEST(VersionCheck, NoVerdictGoesOnAfterTheTimeOuts) {
  // A silent server gives no connection at all, so `answer` plays no part there and no warning is
  // expected. In the second case the server connects but leaves the version request unanswered,
  // which leads to warning 18.
  struct Case {
    const char* name;
    bool silent;
    bool answer;
    std::vector<int> warnings;
  } cases[] = {
      {"no connection", true, true, {}},
      {"no reply", false, false, {18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ranking_peer::Options opt;
    opt.faults.silent = c.silent;
    opt.script.answer_version = c.answer;
    VersionCheckRun run(opt, "on", "en_US");
    std::set<std::string> lines;
    // The predicate runs again as frames pass and also collects each distinct message, so one wait
    // yields both the frame count and the dot patterns. A line read after the scene change does no
    // harm, as only the presence of the four expected lines is checked.
    const int frames = run.rig.StepUntil(
        [&] {
          lines.insert(run.message());
          return run.scene() == VersionCheckManager::kNextScene;
        },
        1800);
    // Also catches -1, the result when the scene is not left within 1800 frames.
    ASSERT_GE(frames, 300);  // not before the 5-second limit
    EXPECT_EQ(run.rig.account->Connected_Server, 0);
    EXPECT_EQ(run.rig.warnings, c.warnings);
    const std::string text = zv::Localization::Get("rank16", "US");
    for (const char* dots : {"", " .", " . .", " . . ."})
      EXPECT_EQ(lines.count(text + dots), 1u) << "'" << dots << "'";
  }
}

TEST(VersionCheck, WithoutANetworkNothingIsAsked) {
  VersionCheckRun run({}, "off");
  // Thirty frames are far below the 300 of the time-out, so the scene must leave at once rather
  // than wait for a connection that cannot come.
  ASSERT_GE(run.UntilLeft(30), 0);
  EXPECT_TRUE(run.rig.server->Requests().empty());
  EXPECT_EQ(run.message(), "");
  EXPECT_EQ(run.rig.account->Connected_Server, 0);
}

// With a top inset of 100, level 34 keeps scale 1 and move 0. Level 35 gives 1180/1280, about
// 0.92, where 1180 is 1280 less the inset, and a move of 50, half the inset.
TEST(VersionCheck, SafeAreaOnlyOnNewerSystems) {
  struct Case {
    int api_level;
    float scale, move;
  } cases[] = {{34, 1.0f, 0.0f}, {35, 1180.0f / 1280.0f, 50.0f}};
  for (const Case& c : cases) {
    VersionCheckRun run({}, "off");
    // Works on a copy, which takes effect only through Configure; the network stays off as the run
    // set it.
    zv::OsSettings s = zv::OsServices::Current().settings();
    s.api_level = c.api_level;
    s.safe_area_top = 100;
    zv::OsServices::Current().Configure(s);
    // Known starting values, so the level 34 case cannot pass or fail on what the account held
    // before.
    run.rig.account->m_safearea_changescale = 1.0f;
    run.rig.account->m_safearea_ingamemove = 0.0f;
    VersionCheckManager().Calculate_SafeArea();
    EXPECT_FLOAT_EQ(run.rig.account->m_safearea_changescale, c.scale) << c.api_level;
    EXPECT_FLOAT_EQ(run.rig.account->m_safearea_ingamemove, c.move) << c.api_level;
  }
}

// The part after the underscore, DEUX, has four letters and is no two-letter country code, so the
// field stays empty instead of carrying a shortened form.
TEST(VersionCheck, OnlyAPlainCountryCodeIsSent) {
  VersionCheckRun run({}, "off", "de_DEUX");
  run.rig.StepFrames(1);
  EXPECT_EQ(run.rig.account->DeviceLanguage, "");
}

}  // namespace
