// The run's start-up: the managers exist, in their written order, before the first scene, and
// one used before its Initialize says so once and answers safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/start_up.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "play/play_screens.h"
#include "playfield/stage/stage_score.h"
#include "playfield/units/unit_hooks.h"
#include "tests/harness/harness.h"
#include "tests/playfield/log_capture.h"

namespace {

// These tests look only at objects and logs, so the renderer is skipped.
HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

TEST(StartUp, MakesTheManagersInItsWrittenOrderBeforeTheFirstScene) {
  // Compared before a Harness exists, so the written list can be read without starting anything.
  EXPECT_EQ(StartUpOrder(),
            (std::vector<std::string>{"store", "config", "globals and Account", "sound", "pools",
                                      "tables", "service stand-ins", "ranking"}));
  Harness h(LogicOnly());
  std::vector<std::string> made;
  // The order of the persistent scene's roots stands for the order in which the managers were
  // made.
  for (const auto& root : h.engine().scenes().persistent().roots()) made.push_back(root->name());
  const std::vector<std::string> expected = {
      "GlobalVariables", "Account",           "TimeManager",   "PanelManager",
      "SoundManager",    "ObjectPoolManager", "TableManager",  "StringManager",
      "DBMgr",           "StageScore",        "StageMapCache", "RankingMgr"};
  std::vector<size_t> at;
  for (const std::string& name : expected) {
    const auto it = std::find(made.begin(), made.end(), name);
    // Stops here when a name is absent, since the position below would otherwise point past the
    // last root.
    ASSERT_NE(it, made.end()) << name << " was not made";
    at.push_back(static_cast<size_t>(it - made.begin()));
  }
  // Only the relative order counts: positions 0, 1, 4 pass even with other roots in between, while
  // 0, 4, 1 fail.
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // The registries are filled before any scene asks for them.
  EXPECT_TRUE(CurrentPlayScreens().make_end_of_play);
  EXPECT_TRUE(CurrentPlayScreens().pause_menu);
  EXPECT_TRUE(CurrentUnitHooks().ball_radius);
}

TEST(StartUp, AManagerUsedBeforeItsInitializeLogsOnceAndAnswersSafely) {
  Harness h(LogicOnly());
  struct Case {
    const char* manager;
    std::function<bool()> call_is_safe;  // the call, and whether its answer is the safe one
  };
  // Each call fetches its manager inside the lambda, so whatever that logs falls within the
  // capture opened for its case.
  const std::vector<Case> cases = {
      {"SoundManager",
       [] { return !SoundManager::Instance()->PlayEffect(SoundManager::EffectType::clear); }},
      {"StageScore", [] { return StageScore::Instance()->GetScore(5) == "0,0"; }},
      {"DBMgr", [] { return DBMgr::Instance()->Get<DBAchievement>(1) == nullptr; }},
      {"GlobalVariables",
       [] {
         GlobalVariables& g = *GlobalVariables::Instance();
         // Cleared first, so that a false value after AlarmOn shows that the call left the alarm
         // off.
         g.alarmOn = false;
         g.AlarmOn();
         return !g.alarmOn;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manager);
    // A new capture for each case keeps one manager's reports out of the next one's count.
    LogCapture log;
    EXPECT_TRUE(c.call_is_safe());
    // The second call must give the same safe answer but add no second report, which is why
    // exactly one is expected below.
    EXPECT_TRUE(c.call_is_safe());
    const auto lines = log.lines();
    const auto reports = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      // Both the manager's name and the phrase must be in the same line; other log lines are
      // ignored.
      return l.find(c.manager) != std::string::npos &&
             l.find("before Initialize") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
  }
}

// --scene offers exactly the scenes the game builds: every name is one, and every scene
// template is offered.
TEST(StartUp, TheStartScenesAreTheScenesTheGameBuilds) {
  Harness h(LogicOnly());
  std::vector<std::string> offered(kStartScenes.begin(), kStartScenes.end());
  // This loop checks offered names against the engine; the one over the folder checks the other
  // direction, so a name missing from either side is caught.
  for (const std::string& name : offered) EXPECT_TRUE(h.engine().scenes().Has(name)) << name;
  // The last resource root is taken as the one that holds the scene templates.
  const auto folder = DefaultResourceRoots().back() / "templates" / "Scene";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The file name without its extension is the scene's name.
    const std::string name = entry.path().stem().string();
    EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;
  }
}

}  // namespace
