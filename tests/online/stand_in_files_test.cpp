#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/games_service.h"
#include "platform/services/notification_service.h"

namespace {

namespace fs = std::filesystem;

// The stand-ins' own files in a data folder of their own: one that cannot be used is kept aside
// with its bytes, never written over.
class StandInFiles : public ::testing::Test {
 protected:
  StandInFiles() {
    std::string pattern = (fs::temp_directory_path() / "zv-stand-in-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs a writable buffer, and `pattern` is the
    // real folder name only after the call.
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  ~StandInFiles() override { fs::remove_all(dir_); }

  static void Write(const fs::path& file, const std::string& bytes) {
    // A saved game lies one level down in `cloud`, a folder that does not exist yet in a fresh
    // data folder.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The copies kept aside of `file`.
  static std::vector<fs::path> KeptAside(const fs::path& file) {
    std::vector<fs::path> out;
    // Looks only in the file's own folder, which must exist: directory_iterator throws on a
    // missing one.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().starts_with(file.filename().string() + ".unusable-"))
        out.push_back(entry.path());
    return out;
  }

  std::unique_ptr<zv::GamesService> SignedIn() {
    zv::GamesServiceSettings s;
    s.data_dir = dir_;
    s.answer_seconds = 0.0f;
    auto games = std::make_unique<zv::GamesService>(s);
    games->AuthenticateManual(nullptr);
    // With no answer delay, this one step lets the sign-in finish, so callers get a service that
    // takes scores and saves.
    games->Update(1.0f);
    return games;
  }
  zv::NotificationService Reminders() {
    zv::NotificationSettings s;
    s.data_dir = dir_;
    s.system_timers = "off";
    return zv::NotificationService(s);
  }

  fs::path dir_;
};

TEST_F(StandInFiles, AnUnusableFileIsKeptAsideAndTheNextWriteStartsAfresh) {
  // Well-formed JSON of 307211 bytes, so its size alone is the reason to refuse it.
  const std::string oversize = "{\"pad\": \"" + std::string(300 * 1024, 'x') + "\"}";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"not JSON", "{\"achievements\": {"},
                        {"not an object", "[1, 2]"},
                        {"over the limit", oversize}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      const fs::path file = dir_ / "games.json";
      Write(file, c.bytes);
      const auto games = SignedIn();
      games->ReportScore("leaderboard_1", 42);
      const auto aside = KeptAside(file);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(Read(aside[0]), c.bytes);
      EXPECT_EQ(games->Records()["leaderboards"]["leaderboard_1"], 42);
      // The next case expects exactly one copy; a leftover from this one would make it two.
      fs::remove(aside[0]);
    }
    {
      const fs::path file = dir_ / "reminders.json";
      Write(file, c.bytes);
      zv::NotificationService reminders = Reminders();
      const int id = reminders.Schedule(std::chrono::seconds(60), "t", "x");
      const auto aside = KeptAside(file);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(Read(aside[0]), c.bytes);
      ASSERT_EQ(reminders.Pending().size(), 1u);
      EXPECT_EQ(reminders.Pending()[0].id, id);
      fs::remove(aside[0]);
    }
  }
}

TEST_F(StandInFiles, FieldsOfAnotherTypeTakeTheirDefaults) {
  // The file as a whole is usable, so nothing is set aside. Reminder 3 survives with defaults for
  // its three mistyped fields, the entry whose id is the string "4" is dropped, and next_id still
  // supplies 9.
  Write(dir_ / "reminders.json",
        R"({"next_id": 9, "reminders": [{"id": 3, "title": 5, "fire_at_unix": "soon",
            "color": null}, {"id": "4"}]})");
  zv::NotificationService reminders = Reminders();
  const auto pending = reminders.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 3);
  EXPECT_EQ(pending[0].title, "");
  EXPECT_EQ(pending[0].fire_at_unix, 0);
  EXPECT_EQ(pending[0].color, "548BCA");
  EXPECT_EQ(reminders.NewId(), 9);
  EXPECT_TRUE(KeptAside(dir_ / "reminders.json").empty());
}

TEST_F(StandInFiles, ASavedGameOverTheLimitFailsItsReadAndIsKeptAside) {
  const auto owned = SignedIn();
  zv::GamesService& games = *owned;
  games.settings().max_saved_bytes = 16;
  // The name "save" maps to this path, and its 17 bytes are one over the limit of 16.
  const fs::path file = dir_ / "cloud" / "save";
  const std::string bytes(17, 'b');
  Write(file, bytes);
  std::vector<std::optional<size_t>> reads;  // the bytes each read gave, nothing on a failure
  auto read = [&] {
    zv::SavedGameMetadata meta;
    games.OpenSavedGame("save", [&](zv::ServiceStatus, zv::SavedGameMetadata m) { meta = m; });
    // Runs the open callback, which has to fill `meta` before the read below uses it.
    games.Update(1.0f);
    games.ReadBinaryData(meta, [&](zv::ServiceStatus status, auto data) {
      reads.push_back(status == zv::ServiceStatus::Success && data
                          ? std::optional<size_t>(data->size())
                          : std::nullopt);
    });
    games.Update(1.0f);
  };
  read();
  read();
  // The first read fails and moves the file away; the second then finds no save and succeeds with
  // zero bytes. Keeping nullopt apart from size 0 is what tells the two outcomes apart.
  EXPECT_EQ(reads, (std::vector<std::optional<size_t>>{std::nullopt, size_t{0}}));
  const auto aside = KeptAside(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Read(aside[0]), bytes);
}

}  // namespace
