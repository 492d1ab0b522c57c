/*
 * Tests how the string and dummy player tables load, how their texts are looked up and how the
 * language is chosen. Shipped tables are read through the TableManager and StringManager
 * singletons, while the failure cases feed hand-made bytes straight into a local StringTable.
 * Those bytes come from StringRows, which writes with the ByteWriter that the length prefix test
 * pairs with ByteReader. The language test changes the preferences and the process environment,
 * and puts the environment back at its end.
 */
#include <cstdlib>

#include "core/byte_codec.h"
#include "core/string_manager.h"
#include "core/table_manager.h"
#include "core_fixture.h"

namespace {

class TablesTest : public CoreTest {};

// The count is written apart from the rows, so a test can claim more, fewer or even negative rows
// than it supplies. Each row is an id and 14 texts: English first, then a Korean one made from it,
// so {1, "a"} has "한국어 a" in its second column.
std::vector<uint8_t> StringRows(const std::vector<std::pair<int, std::string>>& rows, int count) {
  ByteWriter w(SIZE_MAX);
  w.Int(count);
  for (const auto& [id, english] : rows) {
    w.Int(id);
    w.ShortText(english);
    for (int i = 1; i < 14; ++i) w.ShortText(i == 1 ? "한국어 " + english : "");
  }
  return w.Take();
}

TEST_F(TablesTest, ShippedTablesLoadWithARowForEveryId) {
  const TableManager* tables = TableManager::Instance();
  for (int i = 0; i < static_cast<int>(StringIndex::Count); ++i) {
    const auto index = static_cast<StringIndex>(i);
    // An id without a name is a gap in the enum and must have no row; each named id needs a row
    // with an English text.
    if (StringIndexName(index).empty()) {
      EXPECT_EQ(tables->FindString(index), nullptr) << i;
    } else {
      ASSERT_NE(tables->FindString(index), nullptr) << StringIndexName(index);
      EXPECT_FALSE(tables->FindString(index)->English.empty()) << StringIndexName(index);
    }
  }
  EXPECT_EQ(StringManager::GetString(Language::English, StringIndex::OK), "OK");
  EXPECT_EQ(StringManager::GetString(Language::Korean, StringIndex::Cancel), "취소");
  EXPECT_EQ(StringManager::GetString(Language::Count, StringIndex::CommingSoon), "Coming soon!");
  // The loop above showed that this named id has an English text, so a missing translation is
  // reported with the id's name and not replaced by the English.
  EXPECT_EQ(StringManager::GetString(Language::Korean, StringIndex::Ranking),
            "[ffff00]Empty String (Ranking)[-]");
  EXPECT_EQ(StringManager::GetString(Language::English, static_cast<StringIndex>(86)),
            "[ffff00]Undefined String (86)[-]");
  // The manager's own language stays Count, so texts come from the English column.
  EXPECT_EQ(StringManager::Instance()->GetString(StringIndex::Yes), "Yes");

  ASSERT_NE(tables->GetAllDummyPlayers(), nullptr);
  EXPECT_EQ(tables->GetAllDummyPlayers()->size(), 20u);
  EXPECT_EQ(tables->FindDummyPlayer(3)->Name, "하윤서");
  EXPECT_EQ(tables->GetAllStrings()->front().ID, StringIndex::LanguageName);
}

TEST_F(TablesTest, RowCountsDuplicatesAndTruncation) {
  StringTable empty;
  EXPECT_TRUE(empty.LoadBytes(StringRows({}, 0), "String"));
  EXPECT_EQ(empty.FindItem(StringIndex::OK), nullptr);
  ASSERT_NE(empty.GetAllItems(), nullptr);
  EXPECT_EQ(empty.GetFirstItem(), nullptr);

  StringTable dup;
  // A repeated id doesn't fail the load: the first row wins and the second is only logged.
  EXPECT_TRUE(dup.LoadBytes(StringRows({{1, "first"}, {1, "second"}}, 2), "String"));
  EXPECT_EQ(dup.FindItem(StringIndex::OK)->English, "first");
  EXPECT_NE(Logged().find("StringIndex OK already exists."), std::string::npos);

  StringTable shorter;
  // The header promises 5 rows but the bytes hold 2, so reading the third runs off the end. The
  // load reports failure, yet the two complete rows stay in the table.
  EXPECT_FALSE(shorter.LoadBytes(StringRows({{1, "a"}, {2, "b"}}, 5), "String"));
  EXPECT_NE(Logged().find("String the record ends"), std::string::npos);
  EXPECT_EQ(shorter.GetAllItems()->size(), 2u);

  StringTable negative;
  // A negative count acts like zero: the row that follows is left unread and the load succeeds.
  EXPECT_TRUE(negative.LoadBytes(StringRows({{1, "a"}}, -3), "String"));
  EXPECT_TRUE(negative.GetAllItems()->empty());

  StringTable none;
  EXPECT_FALSE(none.Load("Table", "NoSuchTable"));
  // A table that never loaded has no list at all, unlike the zero-row table above, whose list
  // exists and is empty.
  EXPECT_FALSE(none.GetAllItems());
  EXPECT_FALSE(none.LoadBytes({}, "String"));
}

TEST_F(TablesTest, LongTextsUseATwoByteLengthPrefix) {
  ByteWriter w(SIZE_MAX);
  const std::string text(200, 'x');
  w.ShortText(text);
  ASSERT_EQ(w.size(), 202u);
  // The length goes out in groups of seven bits, lowest first, with the high bit meaning more
  // follows: 200 is 72 + 1 * 128, so the bytes are 0x48 | 0x80 = 0xC8 and then 0x01.
  EXPECT_EQ(w.bytes()[0], 0xC8);
  EXPECT_EQ(w.bytes()[1], 0x01);
  ByteReader r(w.bytes());
  EXPECT_EQ(r.ShortText(), text);
  // Five groups of seven bits already cover a 32-bit length, so a fifth byte that still announces
  // another one is refused.
  const uint8_t endless[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0x01};
  ByteReader bad(endless);
  EXPECT_THROW(bad.ShortText(), RecordError);
}

TEST_F(TablesTest, SavedLanguage) {
  StringManager* strings = StringManager::Instance();
  EXPECT_EQ(strings->GetLanguage(), Language::Count);
  strings->SetLanguage(Language::Korean);
  EXPECT_EQ(prefs().GetString("Language"), "Korean");
  EXPECT_EQ(strings->GetSavedLanguage(), Language::Korean);
  prefs().SetString("Language", "Klingon");
  EXPECT_EQ(strings->GetSavedLanguage(), Language::English);

  const char* saved = std::getenv("LC_ALL");
  // Copied because a later setenv may invalidate the pointer getenv returned; after that, saved is
  // only compared with null.
  const std::string keep = saved != nullptr ? saved : "";
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  prefs().SetString("Language", "");
  // Here the answer comes from the process locale in LC_ALL and not from a stored name.
  EXPECT_EQ(strings->GetSavedLanguage(), Language::Japanese);
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(StringManager::SystemLanguageName(), "ChineseTraditional");
  // The checks since the first setenv are EXPECTs, so a failed one still gets here and later tests
  // see the old locale. A variable that was unset is removed again, not left set to nothing.
  if (saved != nullptr) {
    setenv("LC_ALL", keep.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
