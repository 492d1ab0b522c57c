/*
 * Checks the mapping from country codes to flag numbers, first directly and then through an
 * Account that reads the device locale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/account.h"
#include "core/country_flags.h"
#include "platform/os/os_services.h"

namespace {

TEST(CountryFlags, ExactCodesOnly) {
  struct Case {
    const char* code;
    int flag;
  };
  // 255 stands for no flag, since 0 is a real one (GH). Case and blanks count, and a country may
  // be known by one form only: ZAF gives 10 but ZA gives 255.
  const Case cases[] = {
      {"KR", 18},  {"KOR", 18}, {"kr", 255},  {"GB", 103},  {"UK", 103}, {"GBR", 103},
      {"EL", 5},   {"GR", 5},   {"GRC", 255}, {"ZA", 255},  {"ZAF", 10}, {"MT", 255},
      {"MLT", 44}, {"", 255},   {"GH", 0},    {"HKG", 175}, {"ABW", 88}, {"KR ", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(country_flags::FlagOfCountry(c.code), c.flag) << c.code;
}

TEST(CountryFlags, AccountTakesTheDeviceCountry) {
  Account account;
  for (const auto& [locale, flag] : std::initializer_list<std::pair<const char*, int>>{
           {"ko_KR.UTF-8", 18}, {"en", 255}, {"en_GB", 103}, {"ak_GH", 0}}) {
    zv::OsSettings settings;
    settings.locale = locale;
    zv::OsServices os(settings, std::make_unique<zv::RecordingUrlOpener>());
    zv::OsServices::Install(&os);
    // A value none of the cases expects, so a call that left the flag untouched would show up,
    // even for a locale without a country.
    account.RankingFlag = 7;
    account.CheckFlagLanguage();
    EXPECT_EQ(account.RankingFlag, flag) << locale;
  }
}

}  // namespace
