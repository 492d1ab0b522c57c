/*
 * Exercises DateTime, a count of 100-nanosecond ticks from the start of year 1 with a kind beside
 * it. Calendar parts, clock readings, text forms and the binary value are each turned into ticks
 * and compared. Arithmetic stays inside the valid range by clamping, whereas bad parts, texts or
 * binary values give no result at all.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/os/clock.h"

namespace {

// Dereferences the result unchecked, so it is only for dates known to exist.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTime::FromParts(y, mo, d, h, mi, s);
}

TEST(DateTime, TicksCountFromYearOne) {
  EXPECT_EQ(DateTime().ticks(), 0);
  // 730119 days of 864000000000 ticks each.
  EXPECT_EQ(At(2000, 1, 1).ticks(), 630822816000000000);
  EXPECT_EQ(At(1900, 1, 1).ticks(), 599266080000000000);
  const DateTime t = At(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 23);
  EXPECT_EQ(t.minute(), 59);
  EXPECT_EQ(t.second(), 58);
  EXPECT_EQ(t.AddDays(1).Date(), At(2024, 3, 1));
  // Results are held between 0 and kMaxTicks instead of wrapping around, both when built from
  // ticks and after adding days.
  EXPECT_EQ(DateTime::FromTicks(-5).ticks(), 0);
  EXPECT_EQ(DateTime::FromTicks(DateTime::kMaxTicks).AddDays(3).ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime().AddDays(-1).ticks(), 0);
}

TEST(DateTime, NowIsTheClocksCalendarTimeToTheTick) {
  using namespace std::chrono;
  // Instants and zones where a shortcut would slip: before 1970 (a count that is not a whole
  // tick rounds down), leap days, the ends of a day on either side of UTC.
  const int64_t instants[] = {0,
                              -1,
                              -99,
                              -100,
                              -101,
                              951782399999999999,
                              951782400000000050,
                              -2208988800000000001,
                              1735689599999999950,
                              4102444800123456789};
  // Seconds east of UTC: none, nine hours, ten hours west, and 5:45, which is not a whole number
  // of hours.
  const int64_t offsets[] = {0, 9 * 3600, -10 * 3600, 5 * 3600 + 45 * 60};
  for (int64_t nanos : instants) {
    for (int64_t offset : offsets) {
      const zv::ManualClock clock(
          zv::Clock::TimePoint(duration_cast<zv::Clock::TimePoint::duration>(nanoseconds(nanos))),
          offset);
      // Now() and UtcNow() read this clock until the end of the pass.
      zv::ScopedClock use(clock);
      SCOPED_TRACE(testing::Message() << nanos << " at " << offset);
      const zv::CivilTime local = clock.LocalNow();
      const zv::CivilTime utc = clock.UtcNow();
      // The expected value takes another route, from the clock's calendar fields plus the leftover
      // nanoseconds. At instant -1 in UTC that is 1969-12-31 23:59:59 with 999999999 ns, so
      // 9999999 ticks: rounded down, not towards zero.
      const DateTime want_local =
          At(local.year, local.month, local.day, local.hour, local.minute, local.second)
              .AddTicks(local.nanos / 100);
      const DateTime want_utc = *DateTime::FromParts(utc.year, utc.month, utc.day, utc.hour,
                                                     utc.minute, utc.second, DateTime::Kind::Utc);
      EXPECT_EQ(DateTime::Now().ticks(), want_local.ticks());
      EXPECT_EQ(DateTime::Now().kind(), DateTime::Kind::Local);
      EXPECT_EQ(DateTime::UtcNow().ticks(), want_utc.AddTicks(utc.nanos / 100).ticks());
      EXPECT_EQ(DateTime::UtcNow().kind(), DateTime::Kind::Utc);
    }
  }
}

// The cases are 29 February outside a leap year, month 13, year 0 and hour 24; none rolls over
// into a neighbouring date.
TEST(DateTime, ImpossibleDatesAreRefused) {
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
}

TEST(DateTime, TextFormsRoundTripAndOlderFormsParse) {
  const DateTime t = At(2024, 5, 7, 9, 5, 3);
  EXPECT_EQ(t.ToDateText(), "2024-05-07 09:05:03");
  // The text stops at whole seconds, so only a time without a fraction survives this trip
  // unchanged.
  EXPECT_EQ(DateTime::ParseDateText(t.ToDateText()), t);
  EXPECT_EQ(DateTime::ParseTickText(t.ToTickText()), t);
  // With slashes the month comes first, so 5/7 is 7 May, unless the first number cannot be a
  // month, as in 17/5. With dots the day comes first. 12 AM is hour 0, and 오후 means PM. The .5 is
  // half a second, or 5000000 ticks.
  const std::pair<const char*, DateTime> forms[] = {
      {"1900-01-01 AM 12:00:00", At(1900, 1, 1)},
      {"2024-05-07 오후 3:04:05", At(2024, 5, 7, 15, 4, 5)},
      {"5/7/2024 3:04:05 PM", At(2024, 5, 7, 15, 4, 5)},
      {"5/7/2024 12:30:00 AM", At(2024, 5, 7, 0, 30, 0)},
      {"17/5/2024 08:00:00", At(2024, 5, 17, 8, 0, 0)},
      {"07.05.2024 15:04:05", At(2024, 5, 7, 15, 4, 5)},
      {"2024/05/07 15:04", At(2024, 5, 7, 15, 4, 0)},
      {"2024-05-07T15:04:05.5", At(2024, 5, 7, 15, 4, 5).AddTicks(5000000)},
      {"2024-05-07", At(2024, 5, 7)},
  };
  for (const auto& [text, expected] : forms)
    EXPECT_EQ(DateTime::ParseDateText(text), expected) << text;
  // Also refused: a two-digit year, and an hour above 12 combined with PM.
  for (const char* bad : {"", "garbage", "2024-02-30 10:00:00", "13:00:00 PM 2024-01-01", "5/7/24",
                          "2024-05-07 25:00:00", "2024-05-07 13:00:00 PM"}) {
    EXPECT_FALSE(DateTime::ParseDateText(bad)) << bad;
  }
  // The run of nines overflows 64 bits, and the last text is one tick past the end of year 9999.
  for (const char* bad : {"", "-1", "12x", "99999999999999999999", "3155378976000000000"}) {
    EXPECT_FALSE(DateTime::ParseTickText(bad)) << bad;
  }
}

TEST(DateTime, BinaryValueKeepsTicksAndKind) {
  EXPECT_EQ(DateTime().ToBinary(), 0);
  const DateTime local = At(2024, 5, 7, 1, 2, 3).AddTicks(4567);
  auto back = DateTime::FromBinary(local.ToBinary());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ticks(), local.ticks());
  EXPECT_EQ(back->kind(), DateTime::Kind::Local);
  // The same ticks with another kind, to show that the binary value tells the two apart.
  const DateTime utc = DateTime::FromTicks(local.ticks(), DateTime::Kind::Utc);
  EXPECT_EQ(DateTime::FromBinary(utc.ToBinary())->kind(), DateTime::Kind::Utc);
  EXPECT_FALSE(DateTime::FromBinary(-1));
}

}  // namespace
