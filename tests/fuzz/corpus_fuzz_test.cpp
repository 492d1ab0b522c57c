// Random-input runs of every reader of stored, shipped or received data: the player record,
// the unfinished stage, the cloud text, stage maps, the score file and ranking packets. Each
// starts from its corpus (tests/fuzz/corpus/<reader>/, a file per input worth keeping, plus
// inputs the writers make) and mutates it. No input may crash, read out of bounds or overflow
// (the sanitizer pass runs these), and whatever reads whole must also be usable.
//
// ZV_FUZZ_SECONDS=N runs each reader for N seconds instead of a fixed number of inputs;
// ZV_FUZZ_SEED=N changes the mutations. A failure names the reader, seed and input number.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/global_variables.h"
#include "online/packet_processor.h"
#include "online/ranking_records.h"
#include "playfield/stage/stage_map.h"
#include "playfield/stage/stage_score_file.h"
#include "tests/core/core_fixture.h"
#include "tests/fuzz/mutator.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Counts mutated inputs per reader; the corpus inputs run in addition to these.
constexpr int kRoundsWithoutBudget = 1500;

// Gives the fallback for an unset or empty variable, for trailing characters ("12x") and for
// negative numbers. A plain "0" is accepted, which for the seconds means no time budget.
long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return *end == '\0' && n >= 0 ? n : fallback;
}

// Reads the files directly inside the reader's folder, without going into subfolders. A folder
// that does not exist makes the directory iterator throw, which fails the test.
std::vector<Bytes> CorpusFiles(const std::string& reader) {
  std::vector<Bytes> inputs;
  const fs::path dir = fs::path(ZV_SOURCE_DIR) / "tests/fuzz/corpus" / reader;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory order is unspecified, and Run picks inputs by index. Without the sort, the same seed
  // could mutate different files on another machine.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

// Copies the bytes unchanged, so zero bytes and broken UTF-8 reach the text readers too.
std::string Text(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

class CorpusFuzzTest : public CoreTest {
 protected:
  // Feeds `read` every corpus input as it is, then mutations of them, for the budget. Gives how
  // many inputs `read` found usable.
  int Run(const std::string& reader, std::vector<Bytes> seeds,
          const std::function<bool(const Bytes&)>& read) {
    // Corpus files go after the inputs made by the writers, so adding a file changes seeds.size()
    // and with it what a given seed number produces.
    for (Bytes& file : CorpusFiles(reader)) seeds.push_back(std::move(file));
    EXPECT_FALSE(seeds.empty());
    const uint32_t seed = static_cast<uint32_t>(EnvNumber("ZV_FUZZ_SEED", 1));
    const long seconds = EnvNumber("ZV_FUZZ_SECONDS", 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Mutator m(seed);
    int usable = 0;
    long i = 0;
    for (const Bytes& input : seeds) {
      // The trace is printed only if a check fails while this input is being read.
      SCOPED_TRACE(reader + " corpus input " + std::to_string(i++));
      usable += read(input) ? 1 : 0;
    }
    for (long round = 0;; ++round) {
      // With a time budget the clock is checked before each mutated input. The corpus loop above
      // uses up some of that time but is never cut short. Without a budget exactly
      // kRoundsWithoutBudget mutations run.
      if (seconds > 0 ? std::chrono::steady_clock::now() >= deadline
                      : round >= kRoundsWithoutBudget)
        break;
      // Each round mutates a fresh copy of a seed, so changes do not pile up from round to round.
      // The generator does carry on, so reaching input N again means running the rounds before it
      // with the same seed.
      const Bytes input = m.Mutate(seeds[m.Below(seeds.size())]);
      SCOPED_TRACE(reader + " seed " + std::to_string(seed) + " input " + std::to_string(round));
      usable += read(input) ? 1 : 0;
      // Stops after a fatal failure; the EXPECT checks used by the readers here are not fatal, so
      // the run goes on past them.
      if (::testing::Test::HasFatalFailure()) break;
      ++i;
    }
    std::printf("%s: %ld inputs, %d usable\n", reader.c_str(), i, usable);
    return usable;
  }
};

TEST_F(CorpusFuzzTest, PlayerRecord) {
  SaveData rich;
  rich.mapstars = {{{1, 3}, {2, 2}}};
  rich.purchasingList = {1, 11};
  // A name in multi-byte UTF-8, so cuts and flipped bytes can land inside a character.
  rich.userid = "플레이어";
  const int usable = Run("record", {SaveDataUtility::Pack(SaveData()), SaveDataUtility::Pack(rich)},
                         [](const Bytes& bytes) {
                           auto read = SaveDataUtility::Read(bytes);
                           // Refusing a damaged record is a fine outcome. Only a record that reads
                           // as ok has to pass the steps below: apply to a new account, snapshot,
                           // pack and read again.
                           if (!read.ok) return false;
                           Account account;
                           SaveDataUtility::ApplyLoaded(read.data, account, DateTime::Now());
                           auto again = SaveDataUtility::Read(
                               SaveDataUtility::Pack(SaveDataUtility::Snapshot(account)));
                           EXPECT_TRUE(again.ok) << again.error;
                           return true;
                         });
  // The packed seeds run unmutated first, so zero here means that the reader refuses even what the
  // writer makes.
  EXPECT_GT(usable, 0);
}

TEST_F(CorpusFuzzTest, UnfinishedStageRecord) {
  Save_Stage stage;
  stage.objectlist.resize(4, Save_Stage_Object{1, 2, 0.5f, 0.5f, 7, 0, 0, true, false});
  Run("stage", {SaveDataUtility::PackStage(Save_Stage()), SaveDataUtility::PackStage(stage)},
      [](const Bytes& bytes) {
        auto read = SaveDataUtility::ReadStage(bytes);
        if (!read) return false;
        // Ties the object count to the input's real length: 4 objects need at least 32 + 30 * 4 =
        // 152 bytes. A corrupted count must not yield objects that the bytes could not hold.
        EXPECT_LE(32 + 30 * read->objectlist.size(), bytes.size());
        return true;
      });
}

TEST_F(CorpusFuzzTest, CloudText) {
  Account& source = NewProfile();
  source.SetMapStarData({4, 2}, false);
  source.purchasingList = {7};
  const std::string seed = SaveDataUtility::BuildCloud(source, nullptr).ToJson();
  GlobalVariables* globals = GlobalVariables::Instance();
  const int usable = Run("cloud", {Bytes(seed.begin(), seed.end())}, [&](const Bytes& bytes) {
    auto cloud = SaveData_Cloud::FromJson(Text(bytes));
    if (!cloud) return false;
    Account target;
    SaveDataUtility::ApplyCloud(*cloud, target, globals, DateTime::Now(), 3);
    // Whatever was applied from a damaged text must still be written as cloud text that parses.
    EXPECT_TRUE(SaveData_Cloud::FromJson(SaveDataUtility::BuildCloud(target, nullptr).ToJson()));
    return true;
  });
  EXPECT_GT(usable, 0);
}

TEST_F(CorpusFuzzTest, StageMap) {
  std::vector<StageMapRow> rows(12);
  // One brick in the first row and one in the last, so the written map spans all 12 rows.
  rows[0][3] = {BrickType::Normal, 5};
  rows[11][10] = {BrickType::Normal, 1};
  const std::string written = WriteStageMap(rows);
  const int usable = Run("map", {Bytes(written.begin(), written.end())}, [](const Bytes& bytes) {
    const auto read = ParseStageMap(Text(bytes), "fuzz");
    // A failed parse must hand back no cells at all, not the ones read before the error.
    EXPECT_TRUE(read.ok() || read.cells.empty());
    for (const StateIn& cell : read.cells) EXPECT_GE(cell.hp, 0);
    return read.ok();
  });
  EXPECT_GT(usable, 0);
}

TEST_F(CorpusFuzzTest, ScoreFile) {
  const std::string written = StageScoreLine({1, 81, 42, 9}) + StageScoreLine({2, 90, 0, 12});
  const int usable = Run("score", {Bytes(written.begin(), written.end())}, [](const Bytes& bytes) {
    const auto read = ParseStageScoreFile(Text(bytes));
    // As with the maps, an error part-way must not leave the earlier records in the result.
    EXPECT_TRUE(read.ok() || read.records.empty());
    return read.ok();
  });
  EXPECT_GT(usable, 0);
}

TEST_F(CorpusFuzzTest, RankingPackets) {
  PacketProcessor writer;
  ResponseRankListData_v93 list;
  // The second entry is not JSON, although the packet around it is written normally.
  list.RankDataInfo.TopRankList = {R"({"Rank":1,"NickName":"one"})", "not json"};
  list.RankDataInfo_MyCountry.TopRankList = {R"({"Rank":2})"};
  ResponseCheckServerVersion_v93 version;
  version.IpCountryCode = "KR";
  ResponseInputData_v93 input;
  ResponseReflashRankData_v93 reflash;
  std::vector<Bytes> seeds = {writer.Write(list), writer.Write(version), writer.Write(input),
                              writer.Write(reflash)};
  Bytes two = seeds[1];
  two.insert(two.end(), seeds[2].begin(), seeds[2].end());
  seeds.push_back(two);  // two messages in one payload

  // One reader takes all the inputs in turn, so anything it keeps after a bad payload is carried
  // into the next.
  PacketProcessor reader;
  int delivered = 0;
  // The generic parameter lets one lambda serve the four message types; the count is shared
  // between them.
  auto count = [&](auto&, zv::PeerId) { ++delivered; };
  reader.Subscribe<ResponseCheckServerVersion_v93>(count);
  reader.Subscribe<ResponseInputData_v93>(count);
  reader.Subscribe<ResponseRankListData_v93>(count);
  reader.Subscribe<ResponseReflashRankData_v93>(count);
  const int usable = Run("packet", seeds, [&](const Bytes& bytes) {
    return reader.ReadAllPackets(bytes, zv::PeerId{}) == PacketProcessor::ReadResult::Ok;
  });
  EXPECT_GT(usable, 0);
  // Usable counts payloads that read as Ok, delivered counts handler calls. Checking both catches
  // a reader that reports Ok without handing messages on.
  EXPECT_GT(delivered, 0);
}

}  // namespace
