/*
 * Converts between tick counts, calendar parts, clock readings and texts. A value is one tick
 * count plus a kind; calendar fields are worked out from the count on demand. FromParts is the
 * gate for calendar input, so the date parser only has to sort out which number is which and
 * leaves the check for real dates to it.
 */
#include "core/date_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/os/clock.h"

namespace {

// Record dates count days from 0001-01-01; the calendar arithmetic counts from 1970-01-01.
constexpr int64_t kDaysFromYearOneTo1970 = 719162;

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  return zv::DaysFromCivil(y, m, d) + kDaysFromYearOneTo1970;
}

zv::CivilDate CivilFromDays(int64_t days) {
  return zv::CivilFromDays(days - kDaysFromYearOneTo1970);
}

// 2000 is a leap year, 1900 is not.
bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be within 1 to 12, as it indexes the array.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks, Kind kind) {
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, Kind kind) {
  // The order matters: the month is tested before DaysInMonth uses it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  // For 2000-01-01 this is 10957 + 719162 = 730119 days, or 630822816000000000 ticks.
  const int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                      second * kTicksPerSecond,
                  kind);
}

DateTime DateTime::Now() {
  return FromUnixNanos(zv::Clock::Current().LocalUnixNanos(), Kind::Local);
}

DateTime DateTime::UtcNow() {
  return FromUnixNanos(zv::Clock::Current().UtcUnixNanos(), Kind::Utc);
}

// Division rounds toward zero, so a negative remainder takes one more tick off: one nanosecond
// before 1970 becomes the last tick of 1969, not the first of 1970.
DateTime DateTime::FromUnixNanos(int64_t nanos, Kind kind) {
  // A day is a whole number of ticks, so the ticks of the date and of the rest of the day
  // add up to the floor of the count over 100; outside years 1 to 9999 FromCivil gives 0.
  const int64_t ticks = nanos / 100 - (nanos % 100 < 0) + kDaysFromYearOneTo1970 * kTicksPerDay;
  return DateTime(ticks >= 0 && ticks <= kMaxTicks ? ticks : 0, kind);
}

DateTime DateTime::FromCivil(const zv::CivilTime& t, Kind kind) {
  auto at =
      FromParts(t.year, t.month, t.day, t.hour, t.minute, t.second == 60 ? 59 : t.second, kind);
  if (!at) return DateTime(0, kind);
  return at->AddTicks(t.nanos / 100);
}

// Ticks are never negative, so the division gives the whole days passed.
int DateTime::year() const {
  return CivilFromDays(ticks_ / kTicksPerDay).year;
}
int DateTime::month() const {
  return CivilFromDays(ticks_ / kTicksPerDay).month;
}
int DateTime::day() const {
  return CivilFromDays(ticks_ / kTicksPerDay).day;
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to the nearest tick.
  const double delta = std::round(seconds * static_cast<double>(kTicksPerSecond));
  if (!(delta == delta)) return *this;  // NaN
  // Both limits are tested before the cast, because converting a double too large for int64_t is
  // undefined. Infinities end here too; smaller steps are saturated by AddTicks.
  if (delta >= static_cast<double>(kMaxTicks)) return DateTime(kMaxTicks, kind_);
  if (delta <= -static_cast<double>(kMaxTicks)) return DateTime(0, kind_);
  return AddTicks(static_cast<int64_t>(delta));
}

std::string DateTime::ToTickText() const {
  return std::to_string(ticks_);
}

std::optional<DateTime> DateTime::ParseTickText(std::string_view text) {
  text = Trim(text);
  // kMaxTicks has 19 digits, so longer text is refused.
  if (text.empty() || text.size() > 19) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses trailing characters ("12x") and numbers that overflow.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxTicks)
    return std::nullopt;
  // The text carries no kind, so Local is assumed.
  return DateTime(value, Kind::Local);
}

// The fraction of a second is dropped; use the tick text or ToBinary to keep it.
std::string DateTime::ToDateText() const {
  const zv::CivilDate c = CivilFromDays(ticks_ / kTicksPerDay);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, hour(),
                minute(), second());
  return buf;
}

// Works in two passes: the first collects the numbers and any noon marker, the second gives the
// numbers their meaning by position, digit count and separator.
std::optional<DateTime> DateTime::ParseDateText(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 64) return std::nullopt;
  struct Number {
    int value;
    int digits;
    char after;  // the character that ends it (0 at the end)
  };
  std::vector<Number> numbers;
  int meridiem = 0;  // 1 before noon, 2 after noon
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      int value = 0;
      int digits = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Only the first nine digits enter the value, so it cannot overflow an int; the count goes
        // on, which lets later checks refuse overlong numbers.
        if (digits < 9) value = value * 10 + (text[i] - '0');
        ++digits;
        ++i;
      }
      numbers.push_back({value, digits, i < text.size() ? text[i] : '\0'});
      continue;
    }
    const std::string_view rest = text.substr(i);
    // Matches a word at the current position, ignoring case for a to z, and moves past it on
    // success.
    auto marker = [&](std::string_view word, int which) {
      if (rest.size() >= word.size()) {
        bool same = true;
        for (size_t k = 0; k < word.size(); ++k) {
          char a = rest[k];
          if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
          if (a != word[k]) same = false;
        }
        if (same) {
          meridiem = which;
          i += word.size();
          return true;
        }
      }
      return false;
    };
    if (marker("AM", 1) || marker("PM", 2) || marker("오전", 1) || marker("오후", 2)) continue;
    if (c == '-' || c == '/' || c == '.' || c == ':' || c == ' ' || c == 'T' || c == ',' ||
        c == 'Z') {
      ++i;
      continue;
    }
    return std::nullopt;
  }
  if (numbers.size() < 3) return std::nullopt;

  int year = 0;
  int month = 0;
  int day = 0;
  const char sep = numbers[0].after;
  // The four-digit number is the year and must come first or third.
  if (numbers[0].digits == 4) {
    year = numbers[0].value;
    month = numbers[1].value;
    day = numbers[2].value;
  } else if (numbers[2].digits == 4) {
    year = numbers[2].value;
    // A dot or a first number above 12 means day first: "3.2.2024" and "13/2/2024" are in
    // February, "3/2/2024" is 2 March.
    if (sep == '.' || numbers[0].value > 12) {
      day = numbers[0].value;
      month = numbers[1].value;
    } else {
      month = numbers[0].value;
      day = numbers[1].value;
    }
  } else {
    return std::nullopt;
  }

  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t fraction = 0;
  const size_t time_numbers = numbers.size() - 3;
  // An hour without minutes is refused.
  if (time_numbers == 1 || time_numbers > 4) return std::nullopt;
  if (time_numbers >= 2) {
    hour = numbers[3].value;
    minute = numbers[4].value;
    if (numbers[3].digits > 2 || numbers[4].digits > 2) return std::nullopt;
  }
  if (time_numbers >= 3) {
    second = numbers[5].value;
    if (numbers[5].digits > 2) return std::nullopt;
  }
  if (time_numbers == 4) {
    // Fraction of a second, up to 7 digits kept.
    const Number& f = numbers[6];
    if (numbers[5].after != '.' || f.digits > 9) return std::nullopt;
    fraction = f.value;
    // Scales the fraction to ticks: ".5" becomes 5000000, and ".123456789" is cut to 1234567.
    for (int d = f.digits; d < 7; ++d) fraction *= 10;
    for (int d = f.digits; d > 7; --d) fraction /= 10;
  }
  // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. A marker with hour 0, or with no time at
  // all, is refused.
  if (meridiem != 0) {
    if (hour < 1 || hour > 12) return std::nullopt;
    if (meridiem == 1 && hour == 12) hour = 0;
    if (meridiem == 2 && hour != 12) hour += 12;
  }
  auto at = FromParts(year, month, day, hour, minute, second, Kind::Local);
  if (!at) return std::nullopt;
  return at->AddTicks(fraction);
}

std::optional<DateTime> DateTime::FromBinary(int64_t value) {
  // The low 62 bits hold the ticks, which fits because kMaxTicks is below 2^62; the top two hold
  // the kind.
  const int64_t ticks = value & ((int64_t{1} << 62) - 1);
  // Local sets the sign bit, so the shift is done unsigned to avoid copying it down.
  const int kind = static_cast<int>((static_cast<uint64_t>(value) >> 62) & 3);
  // Kind 3 has no enumerator.
  if (ticks > kMaxTicks || kind == 3) return std::nullopt;
  return DateTime(ticks, static_cast<Kind>(kind));
}
