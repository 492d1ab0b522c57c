/*
 * Follows the achievement table from enciphered text to typed rows: key setup, decryption, CSV
 * splitting and loading into DBMgr. Two kinds of test share the suite: some read the shipped table
 * through DBMgr::Instance(), others hand literal CSV text to a private DBMgr through Parse. Either
 * way Initialize comes before the read. The cipher key is static state, so a test that changes it
 * depends on the fixture's SetUp to put the default back for the next one.
 */
#include "core/core_settings.h"
#include "core/csv_reader.h"
#include "core/db_mgr.h"
#include "core/global_define.h"
#include "core_fixture.h"

namespace {

class AchievementTableTest : public CoreTest {
 protected:
  // A fresh database holding the records of `csv`.
  std::unique_ptr<DBMgr> Parse(std::string_view csv, bool* ok = nullptr) {
    auto db = std::make_unique<DBMgr>();
    db->Initialize();
    const bool parsed = db->ReadAchievementText(csv);
    // The result is handed out apart from the rows because a table with skipped lines can still
    // count as read.
    if (ok != nullptr) *ok = parsed;
    return db;
  }
  // Null when the table holds no such index, which is how the tests tell a skipped row from a kept
  // one.
  static const DBAchievement* Row(const DBMgr& db, int index) {
    return db.Get<DBAchievement>(index);
  }
};

TEST_F(AchievementTableTest, ShippedTableDeciphersWithTheDefaultKey) {
  DBMgr* db = DBMgr::Instance();
  db->Initialize();
  EXPECT_TRUE(db->LoadDataBase());
  EXPECT_TRUE(db->IsInitialize);
  ASSERT_NE(db->GetAll<DBAchievement>(), nullptr);
  EXPECT_EQ(db->GetAll<DBAchievement>()->size(), 261u);
  const DBAchievement* first = db->Get<DBAchievement>(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Type, AchievementType::StageClear);
  // Indices have gaps: 129 and 2129 exist while 130 does not, and 261 rows reach past 2000. Lookup
  // therefore goes by the Index value, not by position.
  EXPECT_EQ(db->Get<DBAchievement>(129)->Count, 12000);
  EXPECT_EQ(db->Get<DBAchievement>(2129)->Count, 36000);
  EXPECT_EQ(db->Get<DBAchievement>(1001)->Type, AchievementType::StageFail);
  EXPECT_EQ(db->Get<DBAchievement>(130), nullptr);
  EXPECT_TRUE(db->LoadDataBase());  // a second load does nothing
}

TEST_F(AchievementTableTest, AnotherKeyReadsNothingAndIsNeverLogged) {
  // Exactly 32 characters, so it gets past the length check and fails only at deciphering. The key
  // set further down fails the length check itself, which gives the second log message.
  const std::string wrong = "0123456789abcdef0123456789abcdeQ";
  Cryptography::SetKey(wrong);
  DBMgr* db = DBMgr::Instance();
  db->Initialize();
  EXPECT_FALSE(db->ReadAchievement());
  EXPECT_EQ(db->Get<DBAchievement>(1), nullptr);
  Cryptography::SetKey("short");
  EXPECT_FALSE(db->ReadAchievement());
  // Loading still reports success and marks the database initialized when the achievement table
  // cannot be read, so a true result does not prove that rows exist.
  EXPECT_TRUE(db->LoadDataBase());
  EXPECT_TRUE(db->IsInitialize);
  const std::string log = Logged();
  EXPECT_NE(log.find("does not decipher"), std::string::npos);
  EXPECT_NE(log.find("must be 32 bytes"), std::string::npos);
  for (std::string_view secret : {std::string_view(wrong), std::string_view("short"),
                                  config_keys::kAchievementTableKeyDefault}) {
    EXPECT_EQ(log.find(secret), std::string::npos);
  }
}

TEST_F(AchievementTableTest, KeyAndLinksComeFromTheSettings) {
  zv::Config config;
  config.DefineString(std::string(config_keys::kAchievementTableKey),
                      std::string(config_keys::kAchievementTableKeyDefault), "key", true);
  config.DefineString(std::string(config_keys::kAppStoreUrl), "a", "link");
  config.DefineString(std::string(config_keys::kAppStoreDevelopUrl), "b", "link");
  std::string error;
  const std::string other = "ZYXWVUTSRQPONMLKJIHGFEDCBA012345";
  ASSERT_TRUE(config.SetFromText(std::string(config_keys::kAchievementTableKey), other, error));
  // ApplyCoreSettings overwrites process-wide strings. They are put back below so that later tests
  // in the same process see usable links.
  const std::string url = GlobalDefine::APP_STORE_URL;
  ApplyCoreSettings(config);
  EXPECT_EQ(Cryptography::KEY(), other);
  // The short key is the first half of the long one, here ZYXWVUTSRQPONMLK.
  EXPECT_EQ(Cryptography::KEY_128(), other.substr(0, 16));
  EXPECT_EQ(GlobalDefine::APP_STORE_URL, "a");
  EXPECT_EQ(GlobalDefine::APP_STORE_DEVELOP_URL, "b");
  GlobalDefine::APP_STORE_URL = url;
  GlobalDefine::APP_STORE_DEVELOP_URL = std::string(config_keys::kAppStoreDevelopUrlDefault);
  // The shipped table was enciphered with the default key.
  DBMgr* db = DBMgr::Instance();
  db->Initialize();
  EXPECT_FALSE(db->ReadAchievement());
}

TEST_F(AchievementTableTest, CipherRoundTrip) {
  // Line breaks, multi-byte text and the trailing space must come back byte for byte, so removing
  // the padding may not trim the text.
  const std::string plain = "Index,RewardCarat,Type,Count\n1,20,StageClear,10\n 안녕 ";
  auto cipher = Cryptography::EncryptAES256(plain);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(Cryptography::DecryptAES256(*cipher), plain);
  EXPECT_FALSE(Cryptography::DecryptAES256("%%%not base64%%%"));
  EXPECT_FALSE(Cryptography::DecryptAES256(""));
}

TEST_F(AchievementTableTest, CsvCellsAndLines) {
  // A pair in either order, \r\n or \n\r, is one break, and a lone \r or \n is one as well.
  EXPECT_EQ(CsvReader::SplitLines("a\r\nb\n\rc\nd\re"),
            (std::vector<std::string_view>{"a", "b", "c", "d", "e"}));
  // Blank lines are kept, and a final break yields one more empty line, so the table reader has to
  // skip empties itself.
  EXPECT_EQ(CsvReader::SplitLines("a\n\nb\n"), (std::vector<std::string_view>{"a", "", "b", ""}));
  // Quotes protect the comma but stay in the cell; CleanCell removes them, along with backslashes,
  // in a later step.
  EXPECT_EQ(CsvReader::SplitCells(R"(1,"a,b",c)"),
            (std::vector<std::string_view>{"1", R"("a,b")", "c"}));
  EXPECT_EQ(CsvReader::CleanCell(R"(""Stage\Clear"")"), "StageClear");

  bool ok = false;
  auto db = Parse(
      "Index,RewardCarat,Type,Count\r\n"
      "1,20,\"StageClear\",10\r\n"
      "\r\n"
      ",5,StageClear,1\r\n"              // no index: skipped
      "2,30,StageClear\r\n"              // three cells: keeps the previous count
      "3,\"40\",\"Stage,Clear\",50\r\n"  // a quoted comma; an unknown type keeps the last
      "4,x,StageClear,60\r\n"            // not a number: skipped
      "2,99,UseItem,1\r\n",              // a second index 2: the first stays
      &ok);
  EXPECT_TRUE(ok);
  ASSERT_NE(Row(*db, 1), nullptr);
  EXPECT_EQ(Row(*db, 1)->Type, AchievementType::StageClear);
  // Row 2 has no fourth cell, so it shows the 10 left over from row 1. Values carry from one line
  // to the next within a read.
  EXPECT_EQ(Row(*db, 2)->Count, 10);
  EXPECT_EQ(Row(*db, 2)->RewardCarat, 30);
  EXPECT_EQ(Row(*db, 3)->Type, AchievementType::StageClear);
  EXPECT_EQ(Row(*db, 3)->RewardCarat, 40);
  EXPECT_EQ(Row(*db, 3)->Count, 50);
  EXPECT_EQ(Row(*db, 4), nullptr);
  EXPECT_EQ(db->GetAll<DBAchievement>()->size(), 3u);
  EXPECT_NE(Logged().find("Error ReadAchievement"), std::string::npos);
}

TEST_F(AchievementTableTest, HeaderDecidesHowManyCellsAreRead) {
  // Two header names mean two cells per row: the type and count cells are ignored and those fields
  // keep their defaults.
  auto db = Parse("Index,RewardCarat\n1,20,StageClear,10\n2,30,UseItem,5\n");
  EXPECT_EQ(Row(*db, 1)->Type, AchievementType::None);
  EXPECT_EQ(Row(*db, 2)->Count, 0);
  EXPECT_EQ(Row(*db, 2)->RewardCarat, 30);
  bool ok = true;
  // A header without any row counts as a failed read, just like empty text.
  Parse("Index,RewardCarat,Type,Count", &ok);
  EXPECT_FALSE(ok);
  Parse("", &ok);
  EXPECT_FALSE(ok);
}

}  // namespace
