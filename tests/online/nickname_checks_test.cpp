/*
 * Checks two separate gates on a player's text: nickname_rule judges characters and length, and
 * word_filter looks for listed words. A list file is first split into words, and these are then
 * searched for in the text, so a file with other line ends turns into one long word that seldom
 * matches. LoadFilters puts three such lists into Account.
 */
#include <gtest/gtest.h>

#include "core/account.h"
#include "core/word_filter.h"
#include "online/nickname_rule.h"
#include "tests/harness/harness.h"

namespace {

TEST(NicknameRule, CharactersSpacesAndLength) {
  struct Case {
    const char* name;
    const char* text;
    bool passes;
  };
  // The limit of 10 counts characters, not bytes: ten Hangul syllables take 30 bytes in UTF-8 and
  // pass, while eleven Latin letters take 11 and fail. Broken UTF-8 fails whatever its length.
  // Empty text passes, so a caller that needs a name has to test for that itself.
  const Case cases[] = {
      {"10 Hangul syllables", "가나다라마바사아자차", true},
      {"10 basic Latin letters", "abcdefghij", true},
      {"11 basic Latin letters", "abcdefghijk", false},
      {"11 Hangul syllables", "가나다라마바사아자차카", false},
      {"digits, Cyrillic, Latin-1", "Ñandü9Жж", true},
      {"Thai, Devanagari, Hebrew", "ไทยनमשל", true},
      {"kana and CJK", "ひカ漢字", true},
      {"capital sharp s", "\u1E9Eab", true},
      {"Vietnamese letters", "Việt", true},
      {"a space", "ab cd", false},
      {"an underscore", "ab_cd", false},
      {"a multiplication sign", "a\u00D7b", false},
      {"y with diaeresis, outside the Latin-1 part", "\u00FFb", false},
      {"an emoji", "ab\U0001F600", false},
      {"an ideograph beyond U+FFFF", "\U00020000", false},
      {"a lone continuation byte", "ab\x80", false},
      {"a cut-off sequence", "ab\xEA\xB0", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"nothing", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(nickname_rule::CheckNickName(c.text), c.passes) << c.name;
}

TEST(WordFilter, WordsAreSplitAtCrLfOnly) {
  using V = std::vector<std::string>;
  EXPECT_EQ(word_filter::SplitFilterText("ab\r\ncd\r\n"), (V{"ab", "cd"}));
  // Empty lines are dropped. An empty word would be found in every text and block all of them.
  EXPECT_EQ(word_filter::SplitFilterText("\r\n\r\nab\r\n\r\n"), V{"ab"});
  EXPECT_EQ(word_filter::SplitFilterText("ab\ncd\n"), V{"ab\ncd\n"});  // one word
  EXPECT_EQ(word_filter::SplitFilterText("ab\rcd"), V{"ab\rcd"});
  EXPECT_TRUE(word_filter::SplitFilterText("").empty());
}

TEST(WordFilter, AWordAnywhereInsideInTheSameCase) {
  const std::vector<std::string> words{"bad", "운영"};
  EXPECT_TRUE(word_filter::ContainsFilterWord(words, "xxbadyy"));
  EXPECT_TRUE(word_filter::ContainsFilterWord(words, "bad"));
  // The word is found in the middle of a longer one, with no regard to word borders.
  EXPECT_TRUE(word_filter::ContainsFilterWord(words, "나운영자"));
  EXPECT_FALSE(word_filter::ContainsFilterWord(words, "xxBADyy"));
  // A space inside the word is enough to prevent a match.
  EXPECT_FALSE(word_filter::ContainsFilterWord(words, "ba d"));
  EXPECT_FALSE(word_filter::ContainsFilterWord({}, "bad"));
}

// The fixture folder has no Korean list: that list stays as it was, the other two still load
// (the Japanese one, with bare line feeds, as a single word).
TEST(WordFilter, EachListLoadsOnItsOwn) {
  HarnessOptions options;
  options.draw = false;
  options.extra_resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/online/fixtures"};
  Harness h(options);
  Account& a = *Account::Instance();
  // A marker value shows whether a list that cannot be loaded is left alone or cleared.
  a.Filter_KO = {"kept"};
  word_filter::LoadFilters(a, "FilterTest");
  EXPECT_EQ(a.Filter_KO, std::vector<std::string>{"kept"});
  EXPECT_EQ(a.Filter_US, (std::vector<std::string>{"Bad", "worse"}));
  EXPECT_EQ(a.Filter_JA, std::vector<std::string>{"ダメ\nだめ\n"});

  // The game's own lists are all there, one word a line.
  a.GetFilterList();
  for (const auto* list : {&a.Filter_KO, &a.Filter_US, &a.Filter_JA}) {
    EXPECT_FALSE(list->empty());
    // A line feed inside a word would mean that the file was not split, as with the Japanese
    // fixture above.
    for (const std::string& word : *list) EXPECT_EQ(word.find('\n'), std::string::npos) << word;
  }
}

}  // namespace
