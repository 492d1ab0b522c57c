// The two locale rules: the version check's display language and the first boot's choice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "online/device_language.h"

namespace {

// The localisation's keys (no "IN").
bool Offered(const std::string& key) {
  static const std::set<std::string> keys = {"US", "KR", "CN", "TW", "JP", "DE", "ES",
                                             "FR", "RU", "ID", "AR", "MY", "TH", "PT",
                                             "BR", "TR", "IT", "HI", "VI"};
  return keys.count(key) != 0;
}

TEST(DeviceLanguage, FirstRunDetection) {
  struct Case {
    const char* language;
    const char* country;
    const char* ui;
    const char* device;
  } cases[] = {
      {"ja", "JP", "JP", "JP"},  // the country test
      {"ja", "US", "JP", "JP"},  // the table
      {"ko", "US", "US", "US"},  // not in the table
      {"bg", "BG", "US", "BG"},  // English, own code kept
      {"fil", "PH", "US", "FIL"},
      {"hi", "IN", "HI", "IN"},  // the country stays the device key
      {"en", "AR", "AR", "AR"},  // the country's key wins over English
      {"en", "VI", "VI", "VI"},
      {"in", "", "IN", "IN"},  // a key the localisation lacks is still chosen
      {"zh", "", "CN", "CN"},  // no country
      {"en", "", "US", "US"},
      {"JA", "", "US", "US"},  // codes match exactly
  };
  for (const Case& c : cases) {
    const FirstRunLanguage got = DetectFirstRunLanguage({c.language, c.country, ""}, Offered);
    EXPECT_EQ(got.ui, c.ui) << c.language << "_" << c.country;
    EXPECT_EQ(got.device, c.device) << c.language << "_" << c.country;
  }
  // A localisation that offers "IN" takes it from the country first.
  const auto with_in = [](const std::string& k) { return k == "IN" || Offered(k); };
  EXPECT_EQ(DetectFirstRunLanguage({"hi", "IN", ""}, with_in).ui, "IN");
}

TEST(DeviceLanguage, VersionCheckDisplayLanguage) {
  struct Case {
    const char* language;
    const char* country;
    const char* shown;
  } cases[] = {
      {"en", "KR", "KR"}, {"ko", "KR", "KR"}, {"en", "GB", "US"}, {"ms", "MY", "MY"},
      {"ms", "SG", "MY"}, {"zh", "SG", "CN"}, {"hi", "NP", "HI"}, {"bg", "BG", "US"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayLanguageFor({c.language, c.country, ""}, Offered), c.shown)
        << c.language << "_" << c.country;
}

TEST(DeviceLanguage, RankingCountryIsAtMostThreeAsciiLetters) {
  EXPECT_EQ(RankingCountryCode("KR"), "KR");
  EXPECT_EQ(RankingCountryCode("USA"), "USA");
  EXPECT_EQ(RankingCountryCode(""), "");
  EXPECT_EQ(RankingCountryCode("DEUX"), "");
  EXPECT_EQ(RankingCountryCode("D1"), "");
  EXPECT_EQ(RankingCountryCode("\xC3\x84X"), "");
}

}  // namespace
