#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/device_locale.h"
#include "platform/os/os_services.h"

namespace {

TEST(DeviceLocale, ParsesTheUsualForms) {
  struct Case {
    const char* text;
    const char* language;
    const char* country;
    const char* script;
  };
  // A malformed country is dropped while the language stays, so "ko_K1" gives just "ko". A
  // malformed language discards the whole text, so "../../etc_KR" gives "en" without a country.
  // The part after @ counts as a script for "Hant" but not for "latin".
  const Case cases[] = {
      {"ko_KR.UTF-8", "ko", "KR", ""},
      {"en_GB", "en", "GB", ""},
      {"pt-BR", "pt", "BR", ""},
      {"zh_TW.UTF-8@Hant", "zh", "TW", "Hant"},
      {"zh-Hant-HK", "zh", "HK", "Hant"},
      {"sr_RS@latin", "sr", "RS", ""},
      {"de", "de", "", ""},
      {"C", "en", "", ""},
      {"C.UTF-8", "en", "", ""},
      {"POSIX", "en", "", ""},
      {"", "en", "", ""},
      {"ko_K1", "ko", "", ""},
      {"../../etc_KR", "en", "", ""},
  };
  for (const Case& c : cases) {
    const zv::DeviceLocale l = zv::ParseLocale(c.text);
    EXPECT_EQ(l.language, c.language) << c.text;
    EXPECT_EQ(l.country, c.country) << c.text;
    EXPECT_EQ(l.script, c.script) << c.text;
  }
}

TEST(DeviceLocale, FirstSetVariableWinsAndTheSettingOverridesAll) {
  // LC_ALL is set but empty, which counts as not set, so LC_MESSAGES decides and LANG is not
  // reached.
  std::map<std::string, const char*> env = {
      {"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "fr_FR.UTF-8"}};
  auto getenv_fn = [&](const char* name) -> const char* {
    auto it = env.find(name);
    // Returns null for an unknown name, as the real getenv does.
    return it == env.end() ? nullptr : it->second;
  };
  EXPECT_EQ(zv::ReadDeviceLocale({}, getenv_fn).country, "JP");
  EXPECT_EQ(zv::ReadDeviceLocale("ko_KR", getenv_fn).country, "KR");
  env.clear();
  // With no variable left the language falls back to English.
  EXPECT_EQ(zv::ReadDeviceLocale({}, getenv_fn).language, "en");
}

TEST(Clock, ManualClockGivesLocalTimeAndUtcApart) {
  zv::ManualClock clock({}, 9 * 3600);  // nine hours ahead of UTC
  clock.SetLocal({2026, 12, 31, 23, 59, 59, 0});
  zv::ScopedClock use(clock);
  const zv::CivilTime local = zv::Clock::Current().LocalNow();
  const zv::CivilTime utc = zv::Clock::Current().UtcNow();
  EXPECT_EQ(local.year, 2026);
  EXPECT_EQ(local.hour, 23);
  // The local time 23:59:59 less nine hours is 14:59:59 UTC on the same day.
  EXPECT_EQ(utc.hour, 14);
  // One second more carries through every field, from the last second of 2026 to midnight on 1
  // January 2027.
  clock.Advance(std::chrono::seconds(1));
  const zv::CivilTime next = zv::Clock::Current().LocalNow();
  EXPECT_EQ(next.year, 2027);
  EXPECT_EQ(next.month, 1);
  EXPECT_EQ(next.day, 1);
  EXPECT_EQ(next.hour, 0);
}

TEST(Clock, CivilConversionRoundTripsAcrossLeapDaysAndBeforeTheEpoch) {
  // The second time is one nanosecond before the epoch, so rounding towards zero would wrongly
  // land in 1970. The third is the day after 28 February, since 2100 is not a leap year.
  for (const zv::CivilTime t : {zv::CivilTime{2024, 2, 29, 12, 0, 0, 5},
                                zv::CivilTime{1969, 12, 31, 23, 59, 59, 999'999'999},
                                zv::CivilTime{2100, 3, 1, 0, 0, 0, 0}}) {
    const zv::CivilTime back = zv::CivilFromUnixNanos(zv::UnixNanosFromCivil(t));
    EXPECT_EQ(back.year, t.year);
    EXPECT_EQ(back.month, t.month);
    EXPECT_EQ(back.day, t.day);
    EXPECT_EQ(back.second, t.second);
    EXPECT_EQ(back.nanos, t.nanos);
  }
}

TEST(OpenUrl, OnlyWebAndMailLinksWithoutBlanksGoOut) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme may be in capitals, but it must be followed by its full separator and something
  // after it. An escaped blank such as %20 passes, while a real blank or line break does not.
  const Case cases[] = {
      {"https://store.example.org/store/apps/details?id=x", true},
      {"HTTP://example.org/", true},
      {"mailto:help@example.org?subject=Bug%20Report", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:example.org", false},
      {"mailto:", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"-https://example.org", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto recorder = std::make_unique<zv::RecordingUrlOpener>();
    // Ownership of the recorder moves into the services on the next line, so this plain pointer is
    // kept to read the recorded links while "os" is alive.
    zv::RecordingUrlOpener* seen = recorder.get();
    zv::OsServices os({}, std::move(recorder));
    EXPECT_EQ(os.OpenUrl(c.url), c.ok) << c.url;
    // A refused link must not reach the opener at all, beyond making the call return false.
    EXPECT_EQ(seen->opened.size(), c.ok ? 1u : 0u) << c.url;
  }
}

TEST(OsServices, SettingsAnswerNetworkSafeAreaAndFeatures) {
  zv::OsSettings settings;
  settings.network = "off";
  settings.safe_area_top = 40;
  settings.safe_area_bottom = 2000;  // more than the window: clamped
  // The blanks around the commas are not part of the names.
  settings.system_features = "audio, pc_emulation ,touch";
  zv::OsServices os(settings, std::make_unique<zv::RecordingUrlOpener>());
  EXPECT_FALSE(os.NetworkReachable());
  const zv::SafeArea area = os.SafeAreaOf(720, 1280);
  EXPECT_EQ(area.y, 40);
  // 1280 - 40 - 2000 would be -760, so the height stops at 0.
  EXPECT_EQ(area.height, 0);
  EXPECT_TRUE(os.HasSystemFeature("pc_emulation"));
  // Names match as a whole, so a mere prefix of "pc_emulation" is not enough.
  EXPECT_FALSE(os.HasSystemFeature("pc"));
  EXPECT_FALSE(os.HasSystemFeature(""));

  zv::OsServices desktop;
  const zv::SafeArea whole = desktop.SafeAreaOf(720, 1280);
  EXPECT_EQ(whole.height, 1280);
  EXPECT_EQ(desktop.ApiLevel(), 35);
  EXPECT_TRUE(desktop.HasSystemFeature("pc_emulation"));
}

TEST(OsServices, InstalledServicesAreCurrentUntilDestroyed) {
  // The address is kept to prove later that the very same object is current again.
  zv::OsServices* fallback = &zv::OsServices::Current();
  {
    zv::OsSettings settings;
    settings.locale = "ko_KR";
    zv::OsServices os(settings, std::make_unique<zv::RecordingUrlOpener>());
    // Install gets a plain pointer to an object on the stack. Its destructor at the end of this
    // block has to withdraw it, or Current() would refer to a dead object.
    zv::OsServices::Install(&os);
    EXPECT_EQ(zv::OsServices::Current().Locale().country, "KR");
  }
  EXPECT_EQ(&zv::OsServices::Current(), fallback);
}

}  // namespace
