/*
 * Drives PreferenceStore against real files: typed values, staging and saving, copies kept aside,
 * and opening over damaged, foreign, empty or locked files. Each test works in its own temporary
 * folder, with the default logger replaced by an in-memory one whose lines can be searched. The
 * usual path is to write through a store, save, release it, and then reopen the folder or look at
 * the file through plain SQLite or its raw bytes. Releasing the store first matters wherever the
 * file is about to be altered or must prove what was really stored.
 */
#include "platform/store/preference_store.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>

namespace zv {
namespace {
namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart, and removing the folder first clears what
    // an interrupted run with the same name may have left.
    dir_ = fs::temp_directory_path() /
           ("zv_store_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // Holds the last 64 messages; older ones are overwritten. The default logger belongs to the
    // whole process, so the previous one is remembered for TearDown.
    log_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    previous_ = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", log_));
  }
  void TearDown() override {
    spdlog::set_default_logger(previous_);
    fs::remove_all(dir_);
  }

  // Uses EXPECT because an ASSERT cannot return from a function that gives back a value. A failed
  // opening is reported with its error text, and the caller still receives the null pointer.
  std::unique_ptr<PreferenceStore> OpenStore() {
    std::string error;
    auto store = PreferenceStore::Open(dir_, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  fs::path file() const { return dir_ / PreferenceStore::kFileName; }
  std::string Logged() const {
    std::string all;
    for (const auto& line : log_->last_formatted()) all += line;
    return all;
  }

  fs::path dir_;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_;
  std::shared_ptr<spdlog::logger> previous_;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(PreferenceStoreTest, TypedValuesSurviveReopen) {
  // The zeros inside and at the end would be lost if the blob were handled as a C string anywhere
  // on the way.
  const std::vector<uint8_t> blob = {0, 1, 2, 255, 0};
  {
    // The inner scope ends this store, so the values below come from the file and not from its
    // memory.
    auto store = OpenStore();
    store->SetInt("i", -7);
    // 2^62 does not fit in 32 bits, so any narrowing would show.
    store->SetInt64("l", int64_t{1} << 62);
    store->SetFloat("f", 0.1f);
    store->SetString("s", "héllo 안녕 مرحبا");
    store->SetString("empty", "");
    store->SetBytes("b", blob);
    store->SetBytes("nobytes", {});
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  EXPECT_TRUE(store->moved_aside().empty());
  EXPECT_EQ(store->GetInt("i"), -7);
  EXPECT_EQ(store->GetInt64("l"), int64_t{1} << 62);
  EXPECT_EQ(store->GetFloat("f"), 0.1f);
  EXPECT_EQ(store->GetString("s"), "héllo 안녕 مرحبا");
  EXPECT_TRUE(store->Has("empty"));
  // An empty string is a stored value, so the default "x" must not replace it. Likewise, empty
  // bytes come back as a present but empty vector.
  EXPECT_EQ(store->GetString("empty", "x"), "");
  EXPECT_EQ(store->GetBytes("b"), blob);
  ASSERT_TRUE(store->GetBytes("nobytes").has_value());
  EXPECT_TRUE(store->GetBytes("nobytes")->empty());
  EXPECT_EQ(store->TypeOf("l"), PrefType::Int64);
}

TEST_F(PreferenceStoreTest, MissingOrMistypedKeysGiveTheDefault) {
  auto store = OpenStore();
  store->SetString("text", "12");
  store->SetInt("number", 12);
  EXPECT_EQ(store->GetInt("absent", 5), 5);
  // Types are not converted: the text "12" is not parsed as a number, and below, the Int 12 is not
  // widened to Int64, so the default 9 comes back.
  EXPECT_EQ(store->GetInt("text", 5), 5);
  EXPECT_EQ(store->GetInt64("number", 9), 9);
  EXPECT_EQ(store->GetFloat("number", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("number", "d"), "d");
  EXPECT_FALSE(store->GetBytes("text").has_value());
  EXPECT_FALSE(store->Has("absent"));
}

TEST_F(PreferenceStoreTest, StagedChangesReachTheFileOnlyTogetherOnSave) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Save());
  store->SetInt("a", 10);
  store->Delete("b");
  EXPECT_EQ(store->GetInt("a"), 10);  // reads see staged values
  EXPECT_FALSE(store->Has("b"));

  // Reads the table through a second, read-only connection, which sees what has been committed and
  // not what the store has merely staged.
  auto committed = [&] {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::map<std::string, int> rows;
    sqlite3_exec(
        raw, "SELECT key, value FROM prefs",
        [](void* out, int, char** cols, char**) {
          (*static_cast<std::map<std::string, int>*>(out))[cols[0]] = std::atoi(cols[1]);
          // Any other value would make SQLite stop the query after this row.
          return 0;
        },
        &rows, nullptr);
    sqlite3_close(raw);
    return rows;
  };
  // Neither the new value of a nor the deletion of b may be in the file yet; the next save brings
  // both at once.
  EXPECT_EQ(committed(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(committed(), (std::map<std::string, int>{{"a", 10}}));
  EXPECT_EQ(store->commit_count(), 2u);
  EXPECT_TRUE(store->Save());  // nothing staged: no transaction
  EXPECT_EQ(store->commit_count(), 2u);
}

TEST_F(PreferenceStoreTest, KeysWithPrefixMergesStagedAndCommitted) {
  auto store = OpenStore();
  store->SetInt("SaveData.x", 1);
  store->SetInt("SaveData.y", 1);
  store->SetInt("Other", 1);
  ASSERT_TRUE(store->Save());
  store->Delete("SaveData.x");
  store->SetInt("SaveData.z", 1);
  // The staged deletion hides the committed x, y comes from the file, z is still staged, and Other
  // lacks the prefix.
  EXPECT_EQ(store->KeysWithPrefix("SaveData."),
            (std::vector<std::string>{"SaveData.y", "SaveData.z"}));
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndANewStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  // 2000 values of 100 bytes make at least 200,000 bytes, far beyond the five 4096-byte blocks the
  // page case needs. The store is released on return, before the file is altered.
  auto fill = [&] {
    auto store = OpenStore();
    for (int i = 0; i < 2000; ++i)
      store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Save());
  };
  const std::vector<Case> cases = {
      {"not a database", [](const fs::path& p) { WriteFile(p, "this is a text file\n"); }},
      {"overwritten header",
       [&](const fs::path& p) {
         fill();
         std::string bytes = ReadFile(p);
         // The replacement is 16 characters long, exactly the length of the signature that opens
         // an SQLite file, so everything after it stays in place.
         bytes.replace(0, 16, "NOT SQLITE AT AL");
         WriteFile(p, bytes);
       }},
      {"corrupt page",
       [&](const fs::path& p) {
         fill();
         std::string bytes = ReadFile(p);
         ASSERT_GT(bytes.size(), 5 * 4096u);
         // Overwrites bytes 12288 to 12587. The file's header is untouched, so the damage cannot
         // be noticed from the first bytes alone.
         for (size_t i = 3 * 4096; i < 3 * 4096 + 300; ++i) bytes[i] = '\xab';
         WriteFile(p, bytes);
       }},
      {"another program's database",
       [](const fs::path& p) {
         // This is a sound SQLite file that simply has no prefs table, so a check of the file
         // format alone would accept it.
         sqlite3* raw = nullptr;
         sqlite3_open(p.c_str(), &raw);
         sqlite3_exec(raw, "CREATE TABLE scores(name TEXT, points INT)", nullptr, nullptr, nullptr);
         sqlite3_close(raw);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.damage(file());
    // Taken before the store opens, because opening moves the file away.
    const std::string damaged = ReadFile(file());

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->moved_aside().size(), 1u);
    const fs::path aside = store->moved_aside()[0];
    EXPECT_EQ(aside.parent_path(), dir_);
    EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite.damaged-"));
    EXPECT_EQ(ReadFile(aside), damaged);  // kept byte for byte
    EXPECT_NE(Logged().find("damaged"), std::string::npos);
    EXPECT_FALSE(store->Has("key1"));
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Save());
  }
}

// What a later version may add, or a player's tool: the store stays, with every value in it.
// Only a prefs table the game's statements cannot use is damage.
TEST_F(PreferenceStoreTest, ExtraTablesAndColumnsAreLeftAloneAndTheStoreKept) {
  // The last case recreates prefs with the same column names, but its key has neither PRIMARY KEY
  // nor UNIQUE, and this must count as damage.
  struct Case {
    const char* sql;
    bool kept;
  } cases[] = {
      {"CREATE TABLE notes(x)", true},
      {"ALTER TABLE prefs ADD COLUMN changed INTEGER DEFAULT 0", true},
      {"CREATE INDEX by_type ON prefs(type)", true},
      {"CREATE VIEW progress AS SELECT key FROM prefs", true},
      {"ALTER TABLE prefs RENAME COLUMN value TO payload", false},
      {"DROP TABLE prefs; CREATE TABLE prefs(key TEXT, type INTEGER, value)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    fs::remove_all(dir_);
    {
      auto store = OpenStore();
      store->SetInt("level", 40);
      ASSERT_TRUE(store->Save());
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->moved_aside().empty(), c.kept);
    // A kept store still has 40; a replaced one is empty and gives the default 0. Either way it
    // must accept and keep a new value.
    EXPECT_EQ(store->GetInt("level"), c.kept ? 40 : 0);
    store->SetInt("level", 41);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("level"), 41);
  }
}

TEST_F(PreferenceStoreTest, EntriesOfAnyTypeAreInspectedAndKeptAsideAsStored) {
  auto store = OpenStore();
  store->SetBytes("record", std::vector<uint8_t>{1, 0, 2});
  store->SetString("name", "abc");
  ASSERT_TRUE(store->Save());
  store.reset();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
  // The type is changed behind the store's back, through plain SQLite, to one it does not
  // recognise.
  sqlite3_exec(raw, "UPDATE prefs SET type = 9 WHERE key = 'record'", nullptr, nullptr, nullptr);
  sqlite3_close(raw);

  store = OpenStore();
  EXPECT_FALSE(store->Has("record"));  // no type the store knows
  // Inspect reports the entry as stored even though Has denies it. The size counts bytes, so the
  // zero in the middle of the record does not shorten it to 1.
  ASSERT_TRUE(store->Inspect("record"));
  EXPECT_EQ(store->Inspect("record")->type, 9);
  EXPECT_EQ(store->Inspect("record")->size, 3u);
  EXPECT_EQ(store->Inspect("name")->size, 3u);
  EXPECT_FALSE(store->Inspect("missing"));

  ASSERT_TRUE(store->KeepAside("record", "record.copy", "unknown type"));
  EXPECT_TRUE(store->SameEntry("record", "record.copy"));
  EXPECT_FALSE(store->SameEntry("record", "name"));
  EXPECT_FALSE(store->KeepAside("missing", "missing.copy", "nothing"));
  // The refused copy of a missing key leaves no trace in the list.
  ASSERT_EQ(store->kept_aside().size(), 1u);
  EXPECT_EQ(store->kept_aside()[0].copy_key, "record.copy");
  // A staged value is kept as it is seen.
  store->SetString("name", "staged");
  // Save is not called between this and the release of the store, yet the copy must be in the file
  // on reopening.
  ASSERT_TRUE(store->KeepAside("name", "name.copy", "test"));
  store.reset();
  store = OpenStore();
  EXPECT_EQ(store->GetString("name.copy"), "staged");
  EXPECT_EQ(store->Inspect("record.copy")->type, 9);
}

TEST_F(PreferenceStoreTest, SecondDamageInTheSameSecondKeepsBothCopies) {
  fs::create_directories(dir_);
  WriteFile(file(), "first");
  auto a = OpenStore();
  a.reset();
  // Replaces the fresh store that followed the first damage. Both damaged files are moved aside
  // almost at once, so the second needs a name of its own or it would overwrite the first.
  WriteFile(file(), "second");
  auto b = OpenStore();
  ASSERT_EQ(b->moved_aside().size(), 1u);
  EXPECT_EQ(ReadFile(b->moved_aside()[0]), "second");
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) ++copies;
  }
  EXPECT_EQ(copies, 2);
}

TEST_F(PreferenceStoreTest, EmptyFileIsANewStoreNotDamage) {
  fs::create_directories(dir_);
  // SQLite itself treats a file of zero length as a new, empty database.
  WriteFile(file(), "");
  auto store = OpenStore();
  EXPECT_TRUE(store->moved_aside().empty());
}

TEST_F(PreferenceStoreTest, UnusableDataFolderFailsWithoutTouchingAnything) {
  fs::create_directories(dir_);
  // A plain file stands where the data folder should be, so no store can be created beneath it.
  // Opening must give null and an error text, and leave the file's content alone.
  const fs::path not_a_dir = dir_ / "plain_file";
  WriteFile(not_a_dir, "keep me");
  std::string error;
  EXPECT_EQ(PreferenceStore::Open(not_a_dir, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(not_a_dir), "keep me");
}

TEST_F(PreferenceStoreTest, LockedStoreIsNotMistakenForDamage) {
  {
    auto store = OpenStore();
    store->SetInt("kept", 42);
    ASSERT_TRUE(store->Save());
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  // In exclusive locking mode the connection keeps its lock even after the transaction ends, so
  // closing the holder below is what frees the file.
  sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
               nullptr);
  sqlite3_exec(holder, "INSERT INTO prefs VALUES('x', 1, 1)", nullptr, nullptr, nullptr);
  std::string error;
  // A locked file is a failure to report, not damage: moving it aside would take a good save away
  // from the player.
  EXPECT_EQ(PreferenceStore::Open(dir_, &error), nullptr);
  EXPECT_FALSE(error.empty());
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  auto store = OpenStore();
  EXPECT_TRUE(store->moved_aside().empty());
  EXPECT_EQ(store->GetInt("kept"), 42);
}

}  // namespace
}  // namespace zv
