// The unfinished-stage record a running stage writes, and its resume: after the app is killed
// at a turn start the stage comes back as it was, and a record that does not hold up is
// refused and erased.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/account.h"
#include "core/current_prefs.h"
#include "core/save_data_utility.h"
#include "platform/store/preference_store.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "play/stage_record_check.h"
#include "playfield/units/brick.h"
#include "playfield/units/item.h"
#include "tests/play/stage_end_fixture.h"
#include "tests/playfield/log_capture.h"

namespace {

// Stage 8 has no spread items, so nothing on it draws from the random source.
constexpr int kStage = 8;
// The uninterrupted run, the child process and the scene entered before a resume all get this
// seed, so their board hashes can be compared.
constexpr uint64_t kSeed = 11;
const std::vector<float> kAngles = {25.0f, -40.0f, 55.0f};

class StageRecord : public StageEndTest {};

// One turn is played and the record is compared with the live game. PlayTurn has returned at Aim,
// so nothing has moved since the record was taken.
TEST_F(StageRecord, WrittenAtEachTurnStartAfterTheFirstWithTheBoard) {
  Start(kStage);
  // Reaching the first aim writes nothing; a record appears only once a turn has been played.
  EXPECT_FALSE(SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey).has_value());
  ASSERT_EQ(d_.PlayTurn(kAngles[0]), PlayOutcome::Aim);
  const auto record = SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
  ASSERT_TRUE(record.has_value());
  Game& g = game();
  EXPECT_EQ(record->stagenum, kStage);
  EXPECT_EQ(record->stage_score, g.currentscore);
  EXPECT_EQ(record->remainblockcount, g.blockcount);
  EXPECT_EQ(record->m_buyball_count, 0);
  EXPECT_FALSE(record->islinedestroy);
  EXPECT_FLOAT_EQ(record->BirckBoard_Y, g.brickBoard->local_position().y);
  size_t units = 0;
  // The wall container counts too: the record holds one entry per child of the three containers,
  // whatever its kind.
  for (zv::Node* c : {g.itemContainer, g.brickContainer, g.wallContainer})
    units += c->child_count();
  EXPECT_EQ(record->objectlist.size(), units);
}

// No turn is played here. The object list is built directly from a board whose flags the test
// sets, and each change is undone before the next check so the rules are seen one at a time.
TEST_F(StageRecord, BoardObjectsFollowTheirRules) {
  Start(kStage);
  Game& g = game();
  Item* ball = nullptr;
  for (const auto& child : g.itemContainer->children())
    if (Item* it = child->GetComponent<Item>(); it != nullptr && it->itemType == ItemType::Ball)
      ball = it;
  ASSERT_NE(ball, nullptr);
  // The baseline with nothing flying, against which the flying ball's missing entry is measured.
  const size_t all = g.Set_SaveStage().size();
  // A ball item whose pick-up is flying is counted in the ball count, not stored.
  ball->_aniplay = true;
  EXPECT_EQ(g.Set_SaveStage().size(), all - 1);
  EXPECT_EQ(g.Set_SaveStage_GetAniItemCount(), 1);
  ball->_aniplay = false;
  // A brick with no hit points left is an empty slot.
  Brick* brick = g.brickContainer->child(0)->GetComponent<Brick>();
  ASSERT_NE(brick, nullptr);
  const int hp = brick->remainHP;
  // Zero hit points are set only while the list is built, then the old value goes back before
  // anything is checked.
  brick->remainHP = 0;
  const auto objects = g.Set_SaveStage();
  brick->remainHP = hp;
  int slots = 0;
  // In IsBlockOrItem, 3 marks an empty slot. The brick still yields an entry, but as a slot
  // instead of a brick.
  for (const Save_Stage_Object& o : objects) slots += o.IsBlockOrItem == 3 ? 1 : 0;
  EXPECT_EQ(slots, 1);
  // Other modes write nothing.
  g._gamemode = 1;
  // The mode goes back to 0 before the check. As no turn was played, a record found below could
  // only come from this call.
  g.Save_StageData(true);
  g._gamemode = 0;
  EXPECT_FALSE(SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey).has_value());
}

// One real record is taken as the good sample, then each case stores a damaged variant and expects
// the loader to refuse it, log it and leave nothing behind.
TEST_F(StageRecord, TheLobbysLoadErasesAnUnreadableOrHostileRecord) {
  Start(kStage);
  ASSERT_EQ(d_.PlayTurn(kAngles[0]), PlayOutcome::Aim);
  zv::PreferenceStore& store = *CurrentPrefs();
  const auto stored = store.GetBytes(SaveDataUtility::kStageKey);
  ASSERT_TRUE(stored.has_value());
  // The untouched record has to load first; otherwise a refusal below would prove nothing about
  // the damage.
  const auto good = LoadUnfinishedStage();
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->stagenum, kStage);

  // Changes raw bytes, so the count no longer agrees with the objects that follow it, which a
  // record packed from a real list could not show.
  auto with_count = [&](int32_t n) {
    std::vector<uint8_t> b = *stored;
    std::memcpy(b.data() + 28, &n, 4);
    return b;
  };
  // Changes a decoded copy and packs it again, so the layout stays readable and only the value is
  // wrong. The parameter is a plain function pointer, so the lambdas passed in cannot capture.
  auto with_record = [&](void (*spoil)(Save_Stage&)) {
    Save_Stage r = *good;
    spoil(r);
    return SaveDataUtility::PackStage(r);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The first three cases break the layout and the last three keep it but carry a value to be
  // refused, so both kinds of check are reached.
  const Case cases[] = {
      {"object count past the end", with_count(0x7fffffff)},
      {"object count wrapping in 32 bits", with_count(143165577)},
      {"cut short", std::vector<uint8_t>(stored->begin(), stored->begin() + 40)},
      {"stage 0", with_record([](Save_Stage& r) { r.stagenum = 0; })},
      {"stage 12001", with_record([](Save_Stage& r) { r.stagenum = 12001; })},
      {"unknown item type", with_record([](Save_Stage& r) {
         r.objectlist.push_back({2, 9, 14.0f, -470.0f, 0, 0, 0, false, false});
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes its own bytes first, because the case before it should have erased the key.
    store.SetBytes(SaveDataUtility::kStageKey, c.bytes);
    // A fresh capture per case keeps an earlier refusal's message from satisfying this one.
    LogCapture log;
    EXPECT_FALSE(LoadUnfinishedStage().has_value());
    bool logged = false;
    for (const std::string& line : log.lines())
      logged =
          logged || line.find("unfinished-stage record is refused and erased") != std::string::npos;
    EXPECT_TRUE(logged);
    const auto left = store.GetBytes(SaveDataUtility::kStageKey);
    // Either no value or fewer than two bytes counts as erased.
    EXPECT_TRUE(!left || left->size() < 2) << "the record was not erased";
  }
}

// Plays `script` from the current aim and returns the board hash at the end.
uint64_t PlayOn(Harness& h, PlayDriver& d, const std::vector<std::string>& script) {
  // A step that fails ends the script, but the hash is still returned, so the caller sees the
  // failure only through the hash.
  for (const std::string& step : script)
    if (!PlayScriptStep(h, d, step)) break;
  return d.BoardHash();
}

// Resumes the record stored in `dir` as the boot scene and the lobby would.
// Hands the stored record to the play scene as the lobby does; `before_play` runs between the
// boot scene and the play scene.
void ResumeStoredRecord(Harness& h, const std::function<void()>& before_play = {}) {
  Account& account = *Account::Instance();
  auto record = SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
  // On failure ASSERT_TRUE returns from this helper only, which is why the helper returns void;
  // the calling test continues.
  ASSERT_TRUE(record.has_value());
  // The flag, the record and the selected stage must all be set before the play scene starts.
  account.m_loadstage_success = true;
  account.m_loadstage_data = record;
  account.select_stagenum = record->stagenum;
  h.Start("Boot");
  h.Step();
  // Running the hook after Boot has stepped means that what it sets on the account is in place
  // when the play scene starts.
  if (before_play) before_play();
  h.Start("Game");
}

void ResumeFrom(Harness& h) {
  // A fresh stage writes no record at its first turn start, so entering one here does not replace
  // the record the child left.
  EnterPlayScene(h, kStage, 0, kSeed);  // the scene is replaced below, once the record is read
  ResumeStoredRecord(h);
}

// Each script is played twice: once straight through, and once split between a child process that
// kills itself and a resumed scene here. Equal board hashes at the end mean the record carried all
// that the later turns depend on.
TEST(StageResume, AStageKilledAndStartedAgainGoesOnToTheSameBoard) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    // Counts script entries, not turns. In the last case 3 covers "25", "-40" and "plus", leaving
    // "55", "-15" and "35" for the resumed run.
    size_t killed_after;  // steps played before the kill
  };
  const Case cases[] = {
      {"at the second turn start", {"25", "-40", "55", "-15", "35"}, 1},
      {"at a later turn start", {"25", "-40", "55", "-15", "35", "-60", "10"}, 3},
      // The record written after the purchase holds the bought balls of the turn.
      {"after a ball plus", {"25", "-40", "plus", "55", "-15", "35"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t uninterrupted = 0;
    {
      // The inner block destroys this harness before the child runs and before the second harness
      // is built.
      HarnessOptions o;
      o.draw = false;
      Harness h(o);
      PlayDriver d(h);
      EnterPlayScene(h, kStage, 0, kSeed);
      ASSERT_TRUE(d.WaitUntilCanAim());
      uninterrupted = PlayOn(h, d, c.script);
    }

    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv-resume-" + std::to_string(::getpid()));
    // A failed assertion returns before the removal at the end of the loop, so leftovers are
    // cleared here as well.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string command = std::string(STAGE_RESUME_CHILD) + " " + dir.string() + " " +
                          std::to_string(kStage) + " " + std::to_string(kSeed);
    // The steps become the child's arguments from the fifth on. The shell splits the line at
    // spaces, so no step may contain one.
    for (size_t i = 0; i < c.killed_after; ++i) command += " " + c.script[i];
    const int status = std::system(command.c_str());
    // If the shell replaces itself with the child, the signal shows directly; if it stays as the
    // parent, it reports 128 + 9 = 137. The child's own exit codes 1 to 4 mean it did not die by
    // the signal, so they fail here.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL))
        << "the child ended with status " << status;

    uint64_t resumed = 0;
    {
      HarnessOptions o;
      o.draw = false;
      o.data_dir = dir;
      Harness h(o);
      PlayDriver d(h);
      ResumeFrom(h);
      ASSERT_TRUE(d.WaitUntilCanAim());
      ASSERT_EQ(d.game()->state, Game::State::Control);
      // Resumed, not started afresh: the stage's score and its first-turn mark are back.
      EXPECT_TRUE(d.game()->start_stage);
      EXPECT_TRUE(d.game()->m_startblockanditem_start_check);
      EXPECT_GT(d.game()->currentscore, 0);
      // Plays only the steps the child did not reach.
      resumed =
          PlayOn(h, d, std::vector<std::string>(c.script.begin() + c.killed_after, c.script.end()));
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(resumed, uninterrupted);
  }
}

// Here the play scene itself must refuse the record. Each spoiled record is still saved in a
// readable layout, so it loads and fails on its content.
TEST(StageResume, AHostileRecordIsRefusedErasedAndTheStageStartsAfresh) {
  struct Case {
    const char* what;
    void (*spoil)(Save_Stage&);
  };
  const Case cases[] = {
      {"unknown brick type", [](Save_Stage& r) { r.objectlist.at(0).BrickOrItemType = 77; }},
      {"another stage", [](Save_Stage& r) { r.stagenum = kStage + 1; }},
      {"a unit far off the board", [](Save_Stage& r) { r.objectlist.at(0).X = 90000.0f; }},
      {"no balls", [](Save_Stage& r) { r.before_ballcount = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HarnessOptions o;
    o.draw = false;
    Harness h(o);
    PlayDriver d(h);
    EnterPlayScene(h, kStage, 0, kSeed);
    ASSERT_TRUE(d.WaitUntilCanAim());
    ASSERT_EQ(d.PlayTurn(kAngles[0]), PlayOutcome::Aim);
    auto record = SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
    ASSERT_TRUE(record.has_value());
    // The spoilers use objectlist.at(0), which throws on an empty list.
    ASSERT_FALSE(record->objectlist.empty());
    c.spoil(*record);
    const int stage = kStage;
    ASSERT_TRUE(SaveDataUtility::Save_Stage(SaveDataUtility::kStageKey, &*record));

    LogCapture log;
    Account& account = *Account::Instance();
    account.m_loadstage_success = true;
    // Load_Stage is used instead of LoadUnfinishedStage, so the record reaches the play scene
    // without the lobby's check.
    account.m_loadstage_data = SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
    // The selection stays at 8 even when the record says 9, which makes the "another stage" case a
    // mismatch. ResumeStoredRecord would select the record's own stage and hide it.
    account.select_stagenum = stage;
    h.Start("Boot");
    h.Step();
    h.Start("Game");
    h.Step();
    bool refused = false;
    for (const std::string& line : log.lines())
      refused = refused ||
                line.find("unfinished-stage record is refused and erased") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_FALSE(SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey).has_value());
    // The account's copy must go as well as the stored one, or a later start could still pick it
    // up.
    EXPECT_FALSE(account.m_loadstage_data.has_value());
    ASSERT_TRUE(d.WaitUntilCanAim());
    EXPECT_EQ(d.game()->currentscore, 0);
    EXPECT_EQ(d.game()->continue_count, 0);
  }
}

}  // namespace

namespace {

TEST(StageResume, UnitsSharingAPlaceArePushedApartABoundedNumberOfTimes) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  PlayDriver d(h);
  EnterPlayScene(h, kStage, 0, kSeed);
  ASSERT_TRUE(d.WaitUntilCanAim());
  ASSERT_EQ(d.PlayTurn(kAngles[0]), PlayOutcome::Aim);
  auto record = SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
  ASSERT_TRUE(record.has_value());
  // The lowest brick, copied until the place holds as many objects as a record may stack.
  const Save_Stage_Object* lowest = nullptr;
  for (const Save_Stage_Object& obj : record->objectlist)
    if (obj.IsBlockOrItem == 1 && !obj.IsWall && (lowest == nullptr || obj.Y < lowest->Y))
      lowest = &obj;
  ASSERT_NE(lowest, nullptr);
  // Taken by value because push_back may reallocate the list and leave the pointer dangling.
  const Save_Stage_Object copy = *lowest;
  int at_place = 0;
  // Exact comparison works because copies carry identical coordinates. The lowest brick counts
  // itself, so the total starts at 1 or more.
  for (const Save_Stage_Object& obj : record->objectlist)
    at_place += obj.X == copy.X && obj.Y == copy.Y ? 1 : 0;
  // Stops exactly at the limit, so the record is still accepted and the pushing apart has its
  // fullest place to resolve.
  while (at_place < kMaxStackedObjects) {
    record->objectlist.push_back(copy);
    ++at_place;
  }
  ASSERT_TRUE(SaveDataUtility::Save_Stage(SaveDataUtility::kStageKey, &*record));

  ResumeStoredRecord(h);
  ASSERT_TRUE(d.WaitUntilCanAim());
  Game& g = *d.game();
  EXPECT_TRUE(g.start_stage);
  // Resumed: every copy stands in its own cell of the column, each a cell above the last.
  std::vector<float> ys;
  // Collects the bricks of the same column at or above the shared place, as copies are pushed
  // upwards. Child order says nothing about height, hence the sort.
  for (const auto& child : g.brickContainer->children())
    if (std::fabs(child->local_position().x - copy.X) < 0.001f &&
        child->local_position().y >= copy.Y)
      ys.push_back(child->local_position().y);
  std::sort(ys.begin(), ys.end());
  // At least, not exactly: the column may hold other bricks higher up.
  ASSERT_GE(ys.size(), static_cast<size_t>(kMaxStackedObjects));
  // After sorting, comparing each height with the one below it is enough to show that no two
  // overlap.
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], 63.9f);
}

TEST(StageResume, TheResumedStagesTitleReadsRightToLeftInArabic) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  PlayDriver d(h);
  EnterPlayScene(h, kStage, 0, kSeed);
  ASSERT_TRUE(d.WaitUntilCanAim());
  ASSERT_EQ(d.PlayTurn(kAngles[0]), PlayOutcome::Aim);
  // The language changes between Boot and the play scene, so the title checked below is the one
  // set up on the resume path.
  ResumeStoredRecord(h, [] { Account::Instance()->m_LastLanguage = "AR"; });
  ASSERT_TRUE(d.WaitUntilCanAim());
  const zv::Label& title = *d.game()->StageName;
  EXPECT_TRUE(d.game()->start_stage);
  EXPECT_EQ(title.direction, zv::TextDirection::RightToLeft);
  EXPECT_NE(title.text.find(std::to_string(kStage)), std::string::npos);
  EXPECT_EQ(title.font_size, 34);
}

}  // namespace
