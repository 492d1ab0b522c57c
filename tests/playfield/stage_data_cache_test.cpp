#include <gtest/gtest.h>

#include "core/account.h"
#include "playfield/stage_score.h"
#include "playfield/state_in.h"
#include "tests/harness/harness.h"

namespace {

HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

TEST(StageMapCache, ReadsEachShippedMapOnceAndRefusesUnknownIds) {
  Harness h(LogicOnly());
  Account* account = Account::Instance();
  EXPECT_EQ(account->GetMap("1"), nullptr);  // never read
  account->ReadFile("1");
  const Account::StageMapCells* first = account->GetMap("1");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->empty());
  account->ReadFile("1");
  EXPECT_EQ(account->GetMap("1"), first);  // a lookup, not a second read

  for (const char* id : {"12000", "ball100_3"}) {
    account->ReadFile(id);
    EXPECT_NE(account->GetMap(id), nullptr) << id;
  }
  for (const char* id : {"0", "12001", "-1", "../maps", "ball100_11", "map/1", ""}) {
    account->ReadFile(id);
    EXPECT_EQ(account->GetMap(id), nullptr) << id;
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
  EXPECT_EQ(score->GetScore(500001), "2000,3000");
  EXPECT_EQ(score->GetStageLine(500001), 70);
  EXPECT_EQ(h.engine().scenes().persistent().Find("StageScore"), score->node());
}

}  // namespace
