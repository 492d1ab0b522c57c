// The content the build made: every map reads back through the game's reader, the score file
// matches a recount, the generator's rules hold in the shipped stages, and generation is
// deterministic across processes and thread counts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/map_xml.h"
#include "editor/stage_score_count.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_map.h"
#include "playfield/stage/stage_score_file.h"

namespace {

const std::filesystem::path kMapDir = ZV_MAP_DIR;
const std::string kParams = std::string(ZV_SOURCE_DIR) + "/resources/maps/map.xml";

// A file that can't be opened gives an empty string and no error, so the parse or comparison that
// follows has to notice it.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The kinds of a parsed map in reading order: top row first, left to right.
std::vector<BrickType> ReadingOrder(const std::vector<StateIn>& cells) {
  std::vector<BrickType> out;
  out.reserve(cells.size());
  size_t end = cells.size();
  // Cells are stored bottom row first, so this walks back from the end, finds the run that shares
  // one brickpos_y and copies that run forwards. Two rows stored as A0 B0 A1 B1 come out as A1 B1
  // A0 B0. The cells of a row must be adjacent and have exactly equal y values.
  while (end > 0) {
    size_t begin = end;
    const float row = cells[end - 1].brickpos_y;
    while (begin > 0 && cells[begin - 1].brickpos_y == row) --begin;
    for (size_t i = begin; i < end; ++i) out.push_back(cells[i].bricktype);
    end = begin;
  }
  return out;
}

// Runs the generator as a separate process (argument vector, no shell) and returns its output.
std::string RunStagegen(std::vector<std::string> args) {
  args.insert(args.begin(), ZV_STAGEGEN);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not be changed or resized from here
  // until the process is spawned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  // Errors are returned as text, because gtest's ASSERT macros can't be used in a function that
  // returns a value; the callers' comparisons then show the message.
  if (::pipe(out) != 0) return "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the write end of the pipe, the unused read end is closed
  // and error output is dropped so that it can't mix with the result.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The parent's write end had to be closed first, or read would never report the end of the
  // output. Reading to the end before waitpid also keeps a child with much output from blocking on
  // a full pipe while the parent waits for it.
  std::string text;
  char buffer[256];
  ssize_t n = 0;
  while (spawned == 0 && (n = ::read(out[0], buffer, sizeof(buffer))) > 0) text.append(buffer, n);
  ::close(out[0]);
  if (spawned != 0) return "spawn failed";
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A normal exit with status 0 returns the plain output; a signal or another status puts "failed:
  // " in front of whatever was read.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "failed: " + text;
}

}  // namespace

TEST(ContentTest, EveryMapReadsBackAndTheScoreFileMatchesARecount) {
  const auto scores = ParseStageScoreFile(Read(kMapDir / "maps.txt"));
  ASSERT_TRUE(scores.ok()) << scores.error;
  // One record per stage is required here because the loop below indexes the records with stage -
  // 1.
  ASSERT_EQ(scores.records.size(), static_cast<size_t>(kHighestStage));
  MapXmlParams params;
  ASSERT_TRUE(params.XMLLoad(kParams).ok);

  for (int stage = 1; stage <= kHighestStage; ++stage) {
    const std::string name = "map/" + std::to_string(stage);
    const auto read = ParseStageMap(Read(kMapDir / (std::to_string(stage) + ".txt")), name);
    ASSERT_TRUE(read.ok()) << read.error;
    const StageScoreCount count = CountStageScore(ReadingOrder(read.cells));
    const MapXML_Score_Schema& line = scores.records[stage - 1];
    // The whole line is compared, so the stage number must also agree with the line's position in
    // the file.
    ASSERT_EQ(line, MapXML_Score_Schema(stage, count.Total, count.Blank, count.LineCount)) << name;
    // Each stage needs at least one cell that isn't blank.
    ASSERT_GT(line.Total - line.Blank, 0) << name;

    // The rules below are checked for stages from 101 up, each of which must have a record in
    // map.xml.
    if (stage <= 100) continue;
    const MapXML_Schema* record = params.Find(stage);
    ASSERT_NE(record, nullptr);
    for (const StateIn& c : read.cells) {
      // The range test relies on the locked kinds lying next to each other in BrickType. Heights
      // count from 0, so 2.0 is the third row.
      if (c.bricktype >= BrickType::NMNormal && c.bricktype <= BrickType::NMTriangle_RT) {
        ASSERT_LE(c.brickpos_y, 2.0f) << name << ": locked piece above row 3";
      }
      if (c.bricktype == BrickType::NormalBonus) {
        ASSERT_GE(c.hp, record->StartHpBonus) << name;
      }
    }
  }
}

TEST(ContentTest, HandDrawnMapsAreShippedAsDrawn) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZV_SOURCE_DIR) + "/resources/maps")) {
    // The directory also holds map.xml, which is not a map itself.
    if (entry.path().extension() != ".txt") continue;
    const std::string id = entry.path().stem().string();
    ASSERT_TRUE(IsKnownMapId(id)) << id;
    const std::string text = Read(entry.path());
    EXPECT_EQ(text, Read(kMapDir / (id + ".txt"))) << id;
    const auto read = ParseStageMap(text, "map/" + id);
    EXPECT_TRUE(read.ok()) << read.error;
    ++count;
  }
  // Without a fixed count the test would also pass on a directory that has lost some or all of its
  // maps.
  EXPECT_EQ(count, 110);
}

TEST(ContentTest, GenerationIsDeterministicAcrossProcessesAndThreads) {
  const std::vector<std::string> range = {"hash", "--params", kParams, "--first",
                                          "101",  "--last",   "200"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = range;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunStagegen(args);
  };
  const std::string one = with({"--threads", "1"});
  const std::string three = with({"--threads", "3"});
  const std::string shipped = with({"--dir", kMapDir.string()});
  // Checked before the comparisons, since two runs failing in the same way would return equal
  // texts; "pipe failed" and "spawn failed" are 11 and 12 characters long.
  ASSERT_EQ(one.size(), 17u) << one;
  EXPECT_EQ(one, three);
  // With --dir the maps made by the build are hashed, so they must equal what a new run generates
  // for stages 101 to 200.
  EXPECT_EQ(one, shipped);
  // A different seed has to change the hash; otherwise the equalities above would prove nothing
  // about the content.
  const std::string other_seed = with({"--threads", "2", "--seed", "5"});
  EXPECT_NE(one, other_seed);
}
