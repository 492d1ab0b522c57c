/*
 * Checks the table of translated texts: loading it from the assets or from a string, refusing
 * malformed input, falling back for unknown languages and keys, and refreshing labels when the
 * language changes. The table and the current language belong to zv::Localization itself and
 * outlive a single test, so the fixture loads the real assets and selects US before its tests and
 * selects US again afterwards. The parse tests use no fixture and put small tables of their own in
 * place, then check that a failed load leaves them readable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "tests/ui/ui_fixture.h"

namespace {

// The order matters, since the test compares this list element by element with the one the asset
// declares.
const std::vector<std::string> kLanguages = {"US", "KR", "CN", "TW", "JP", "DE", "ES",
                                             "FR", "RU", "ID", "AR", "MY", "TH", "PT",
                                             "BR", "TR", "IT", "HI", "VI"};

class LocalizationTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Needs the engine made by the base set-up. A fatal failure here makes the test framework skip
    // the test body.
    ASSERT_TRUE(zv::Localization::Load(engine->resources()));
    zv::Localization::SetLanguage("US");
  }
  void TearDown() override {
    zv::Localization::SetLanguage("US");
    UiFixture::TearDown();
  }
};

TEST_F(LocalizationTest, TheAssetOffersTheNineteenLanguagesWithEveryTextInEach) {
  EXPECT_EQ(zv::Localization::languages(), kLanguages);
  // Every block of every text file has a line for every language.
  std::string line, key;
  // Maps a key to the language codes that have a line in its block. The files are read directly
  // because Get falls back to the first language and would hide a missing line.
  std::map<std::string, std::set<std::string>> present;
  for (const auto& file :
       std::filesystem::directory_iterator(std::string(ZV_SOURCE_DIR) + "/resources/strings")) {
    std::ifstream in(file.path());
    // Keeps lines ahead of a file's first header from being counted under the last key of the file
    // before.
    key.clear();
    while (std::getline(in, line)) {
      if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
        key = line.substr(1, line.size() - 2);
        // Creates the entry even if no line follows, so an empty block fails the checks below
        // instead of going unnoticed.
        present[key];
      } else if (!key.empty() && line.find(" = ") != std::string::npos) {
        // The code is what stands before the first " = ", so "US = One" adds US.
        present[key].insert(line.substr(0, line.find(" = ")));
      }
    }
  }
  // Without a lower bound the loop below would pass on an empty folder.
  ASSERT_GE(present.size(), 15u);
  for (const auto& [k, langs] : present) {
    // Together with the lookup of each expected code, an equal count also rules out codes that are
    // not in the list.
    EXPECT_EQ(langs.size(), kLanguages.size()) << k;
    for (const auto& lang : kLanguages) {
      EXPECT_TRUE(langs.count(lang)) << k << " has no " << lang << " text";
      EXPECT_FALSE(zv::Localization::Get(k, lang).empty()) << k << " " << lang;
    }
  }
  EXPECT_NE(zv::Localization::Get("stage", "KR"), zv::Localization::Get("stage", "US"));
  for (const char* key :
       {"rank1", "rank8", "rank12", "rank13", "rank14", "rank15", "rank17", "rank18", "rank19",
        "setting_arap", "stage", "score", "level", "maxscore", "needcarat"})
    EXPECT_TRUE(zv::Localization::Exists(key)) << key;
}

TEST_F(LocalizationTest, AChangeOfLanguageRefreshesEveryEnabledLabel) {
  auto make = [&](const char* key) {
    zv::Node* n = Add(root, key);
    n->AddComponent<zv::Label>();
    auto* l = n->AddComponent<zv::Localize>();
    l->key = key;
    // The key is set after the component was added, so it has to be applied by hand.
    l->ReflashLocalize();
    return n;
  };
  zv::Node* stage = make("stage");
  zv::Node* score = make("score");
  EXPECT_EQ(stage->GetComponent<zv::Label>()->text, "Stage");
  score->SetActive(false);
  ASSERT_TRUE(zv::Localization::SetLanguage("KR"));
  EXPECT_EQ(stage->GetComponent<zv::Label>()->text, "스테이지");
  EXPECT_EQ(score->GetComponent<zv::Label>()->text, "Score");  // disabled: not yet
  score->SetActive(true);                                      // applies when enabled
  EXPECT_EQ(score->GetComponent<zv::Label>()->text, "점수");
  // A key the label carries as its text is taken as the key.
  zv::Node* bare = Add(root, "Bare");
  // The text must be in place before Localize is added, because the key is taken from it. The
  // language is still KR here.
  bare->AddComponent<zv::Label>()->text = "level";
  bare->AddComponent<zv::Localize>();
  EXPECT_EQ(bare->GetComponent<zv::Label>()->text, "레벨");
  EXPECT_EQ(bare->GetComponent<zv::Localize>()->key, "level");
}

TEST_F(LocalizationTest, UnknownLanguagesAndKeysFallBackSafely) {
  ASSERT_TRUE(zv::Localization::SetLanguage("FR"));
  EXPECT_FALSE(zv::Localization::SetLanguage("IN"));  // offered by no button
  EXPECT_EQ(zv::Localization::language(), "FR");
  EXPECT_FALSE(zv::Localization::HasLanguage("IN"));
  EXPECT_EQ(zv::Localization::Get("no_such_key"), "no_such_key");
}

TEST(LocalizationParse, BadAssetsAreRefusedWithTheLineAndTheOldTableKept) {
  // The doubled backslash puts a backslash and an n into the source text, which the parser turns
  // into a real line break.
  ASSERT_TRUE(zv::Localization::LoadText(
      "@languages US KR\n[a]\nUS = One\nKR = 하나\n[b]\nUS = Two\\nlines\n"));
  EXPECT_EQ(zv::Localization::Get("b", "KR"), "Two\nlines");  // missing: the first language
  const std::pair<const char*, const char*> bad[] = {
      {"[a]\nUS = x\n", "@languages"},
      {"@languages US\nUS = x\n", "line 2"},
      {"@languages US\n[a]\nXX = x\n", "XX"},
      {"@languages US\n[a]\nUS = x\n[a]\nUS = y\n", "twice"},
      {"@languages US\n[a]\nno equals sign\n", "line 3"},
  };
  for (auto [text, why] : bad) {
    std::string error;
    EXPECT_FALSE(zv::Localization::LoadText(text, &error)) << text;
    // The second member of the pair is a fragment the message must contain, such as the number of
    // the offending line.
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  EXPECT_EQ(zv::Localization::Get("a", "KR"), "하나");
}

// Each area's texts come from a file the main asset includes; a key in two files, an unsafe
// or a missing include is refused and the table in use is kept.
TEST(LocalizationParse, IncludedFilesJoinTheTableAndBadOnesAreRefused) {
  const auto root =
      std::filesystem::temp_directory_path() /
      ("zv-strings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "strings");
  auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // Load reads it. Writing an existing name replaces its content.
    std::ofstream(root / "strings" / name) << text;
  };
  zv::Resources resources;
  resources.AddRoot(root);
  // Has no @languages line of its own; the including file declares the languages.
  write("area.txt", "[b]\nUS = Two\nKR = 둘\n");
  write("ui.txt", "@languages US KR\n@include area.txt\n[a]\nUS = One\nKR = 하나\n");
  ASSERT_TRUE(zv::Localization::Load(resources));
  EXPECT_EQ(zv::Localization::Get("b", "KR"), "둘");
  EXPECT_EQ(zv::Localization::Get("a", "KR"), "하나");

  // area.txt from above stays on disk, so its key b collides with the one in the first case.
  const std::pair<const char*, const char*> bad[] = {
      {"@languages US KR\n@include area.txt\n[b]\nUS = again\n", "twice"},
      {"@languages US KR\n@include ../ui.txt\n", "../ui.txt"},
      {"@languages US KR\n@include none.txt\n", "none.txt"},
  };
  for (auto [text, why] : bad) {
    write("ui.txt", text);
    EXPECT_FALSE(zv::Localization::Load(resources)) << text << " (" << why << ")";
    EXPECT_EQ(zv::Localization::Get("a", "KR"), "하나") << text;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
