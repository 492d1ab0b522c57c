/*
 * Checks the stage map cache and the score table against the shipped resources and against a
 * throwaway resource root. Each test first builds a Harness that does not draw, then reaches the
 * two singletons through Instance(); ReadFile or Initialize must run before GetMap or GetScore has
 * loaded data to give. FixtureRoot writes files into a temporary directory that Options() passes
 * to the harness, and LogCapture lets the refusal test look for the name of the offending file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "playfield/stage/stage_map.h"
#include "playfield/stage/stage_map_cache.h"
#include "playfield/stage/stage_score.h"
#include "playfield/stage/stage_score_file.h"
#include "playfield/stage/state_in.h"
#include "tests/harness/harness.h"
#include "tests/playfield/log_capture.h"

namespace {

HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

TEST(StageMapCache, ReadsEachShippedMapOnceAndRefusesUnknownIds) {
  Harness h(LogicOnly());
  StageMapCache* maps = StageMapCache::Instance();
  EXPECT_EQ(maps->GetMap("1"), nullptr);  // never read
  maps->ReadFile("1");
  const StageMapCache::Cells* first = maps->GetMap("1");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->empty());
  maps->ReadFile("1");
  EXPECT_EQ(maps->GetMap("1"), first);  // a lookup, not a second read

  for (const char* id : {"12000", "ball100_3"}) {
    maps->ReadFile(id);
    EXPECT_NE(maps->GetMap(id), nullptr) << id;
  }
  // 0 and 12001 sit just outside the range of numbered maps, whose top is the 12000 read above;
  // path-like names leave no map either.
  for (const char* id : {"0", "12001", "-1", "../maps", "ball100_11", "map/1", ""}) {
    maps->ReadFile(id);
    EXPECT_EQ(maps->GetMap(id), nullptr) << id;
  }
}

TEST(StageScore, ThresholdsComeFromTheBuiltScoreFile) {
  Harness h(LogicOnly());
  StageScore* score = StageScore::Instance();
  EXPECT_EQ(score->GetScore(1), "0,0");  // before Initialize
  score->Initialize();
  EXPECT_EQ(score->xml_sample1().size(), 12000u);
  EXPECT_NE(score->GetScore(1), "0,0");
  EXPECT_NE(score->GetScore(12000), "0,0");
  EXPECT_GT(score->GetStageLine(1), 0);
  // This id lies beyond the 12000 table entries yet still has thresholds and a line of its own.
  EXPECT_EQ(score->GetScore(500001), "2000,3000");
  EXPECT_EQ(score->GetStageLine(500001), 70);
  EXPECT_EQ(h.engine().scenes().persistent().Find("StageScore"), score->node());
}

// A resource root of its own, holding the given files.
struct FixtureRoot {
  // Process id and counter together keep roots apart, both between test processes and within one.
  explicit FixtureRoot(const std::vector<std::pair<std::string, std::string>>& files)
      : dir(std::filesystem::temp_directory_path() /
            ("zv-maps-" + std::to_string(::getpid()) + "-" + std::to_string(++count))) {
    for (const auto& [name, text] : files) {
      std::filesystem::create_directories((dir / name).parent_path());
      std::ofstream(dir / name, std::ios::binary) << text;
    }
  }
  ~FixtureRoot() { std::filesystem::remove_all(dir); }
  HarnessOptions Options() const {
    HarnessOptions o = LogicOnly();
    o.extra_resource_roots = {dir};
    return o;
  }
  std::filesystem::path dir;
  static inline int count = 0;
};

bool Logged(const LogCapture& log, const std::string& a, const std::string& b) {
  const auto lines = log.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
  });
}

// An oversized map or score file is refused before it is parsed, with a line naming it.
TEST(StageMapCache, FilesOverTheirLimitAreRefusedByName) {
  // One byte over each limit, the smallest size that must be refused.
  FixtureRoot root({{"map/7.txt", std::string(kMaxStageMapBytes + 1, '0')},
                    {"map/maps.txt", std::string(kMaxStageScoreFileBytes + 1, '1')}});
  // Locals are destroyed in reverse, so the harness goes before the logger is restored and the
  // root's files are deleted.
  LogCapture log;
  Harness h(root.Options());
  StageMapCache::Instance()->ReadFile("7");
  EXPECT_EQ(StageMapCache::Instance()->GetMap("7"), nullptr);
  EXPECT_TRUE(Logged(log, "map/7.txt", "larger than the limit of 256 KiB"));

  StageScore::Instance()->Initialize();
  EXPECT_TRUE(StageScore::Instance()->unusable());
  EXPECT_TRUE(Logged(log, "map/maps.txt", "larger than the limit of 4 MiB"));
  EXPECT_EQ(StageScore::Instance()->GetScore(1), "0,0");
}

}  // namespace
