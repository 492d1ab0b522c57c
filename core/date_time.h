#pragma once
// Local calendar date and time in 100-ns ticks since 0001-01-01 00:00:00, with the three text
// and number forms the records use: the decimal tick text, the date text and a 64-bit value.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {
struct CivilTime;
}

class DateTime {
 public:
  enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // 0001-01-01 00:00:00, the earliest value.
  constexpr DateTime() = default;
  // Ticks outside [0, kMaxTicks] are clamped.
  static DateTime FromTicks(int64_t ticks, Kind kind = Kind::Local);
  // None for a date or time that does not exist (month 13, 30 February, hour 24...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0, Kind kind = Kind::Local);
  // Local time and UTC from the platform clock (which tests may set).
  static DateTime Now();
  static DateTime UtcNow();

  int64_t ticks() const { return ticks_; }
  Kind kind() const { return kind_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks_ % kTicksPerDay / kTicksPerHour); }
  int minute() const { return static_cast<int>(ticks_ % kTicksPerHour / kTicksPerMinute); }
  int second() const { return static_cast<int>(ticks_ % kTicksPerMinute / kTicksPerSecond); }

  // Midnight of the same calendar day.
  DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }
  // Whole days since 0001-01-01: two times fall on the same date when these are equal.
  int64_t DayNumber() const { return ticks_ / kTicksPerDay; }
  // Saturating at both ends of the range.
  DateTime AddTicks(int64_t delta) const {
    if (delta > 0 && ticks_ > kMaxTicks - delta) return DateTime(kMaxTicks, kind_);
    if (delta < 0 && ticks_ < -delta) return DateTime(0, kind_);
    return DateTime(ticks_ + delta, kind_);
  }
  DateTime AddSeconds(double seconds) const;
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  // Decimal tick count ("630822816000000000" for 2000-01-01).
  std::string ToTickText() const;
  // Digits only, within range; surrounding blanks allowed.
  static std::optional<DateTime> ParseTickText(std::string_view text);

  // One fixed, locale-free form: "yyyy-MM-dd HH:mm:ss".
  std::string ToDateText() const;
  // Lenient: the fixed form (with 'T' or fractions), a date alone, and the usual locale forms
  // "M/d/yyyy h:mm:ss AM", "d.M.yyyy H:mm:ss", "yyyy/MM/dd H:mm:ss", "yyyy-MM-dd AM h:mm:ss"
  // (also with 오전/오후). None when nothing sensible is found.
  static std::optional<DateTime> ParseDateText(std::string_view text);

  // A 64-bit value that restores ticks and kind exactly; 0 is the earliest unspecified value.
  int64_t ToBinary() const { return ticks_ | (static_cast<int64_t>(kind_) << 62); }
  static std::optional<DateTime> FromBinary(int64_t value);

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.ticks_ <=> b.ticks_;
  }

 private:
  static DateTime FromCivil(const zv::CivilTime& t, Kind kind);
  // FromCivil of the calendar time of a count of nanoseconds since 1970, without the calendar:
  // the clock is read several times a frame.
  static DateTime FromUnixNanos(int64_t nanos, Kind kind);
  constexpr DateTime(int64_t ticks, Kind kind) : ticks_(ticks), kind_(kind) {}
  int64_t ticks_ = 0;
  Kind kind_ = Kind::Unspecified;
};
