/*
 * Converts between instants, nanosecond counts and calendar fields, and selects which clock the
 * program reads. The Clock methods take an instant from Now, add the UTC offset for local time and
 * pass the count to CivilFromUnixNanos, which splits it into a day number and a rest. Install sets
 * g_installed, Current reads it, and ScopedClock swaps it for a scope; the pointer is borrowed, so
 * an installed clock must outlive its use.
 */
#include "platform/os/clock.h"

#include <ctime>

namespace zv {
namespace {

const Clock* g_installed = nullptr;

// Rounds down rather than toward zero, so that one nanosecond before 1970 falls on day -1, not day
// 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t ToUnixNanos(Clock::TimePoint at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

}  // namespace

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969 and
  // day 306 of it, giving era 4, doe 135080 and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this gives
  // 145999 / 365 = 399; without the final term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (date.month <= 2));
  return date;
}

CivilTime CivilFromUnixNanos(int64_t nanos) {
  constexpr int64_t kDay = 86'400'000'000'000;
  const int64_t days = FloorDiv(nanos, kDay);
  int64_t rest = nanos - days * kDay;
  CivilTime t;
  const CivilDate date = CivilFromDays(days);
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(rest / 3'600'000'000'000);
  rest %= 3'600'000'000'000;
  t.minute = static_cast<int>(rest / 60'000'000'000);
  rest %= 60'000'000'000;
  t.second = static_cast<int>(rest / 1'000'000'000);
  t.nanos = rest % 1'000'000'000;
  return t;
}

int64_t UnixNanosFromCivil(const CivilTime& c) {
  const int64_t days =
      DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
  return ((days * 24 + c.hour) * 60 + c.minute) * 60'000'000'000 + c.second * 1'000'000'000LL +
         c.nanos;
}

int64_t Clock::LocalUnixNanos() const {
  // Reads Now once, so that the instant and its offset belong together.
  const TimePoint at = Now();
  return ToUnixNanos(at) + UtcOffsetSeconds(at) * 1'000'000'000;
}

int64_t Clock::UtcUnixNanos() const {
  return ToUnixNanos(Now());
}

CivilTime Clock::LocalNow() const {
  return CivilFromUnixNanos(LocalUnixNanos());
}

CivilTime Clock::UtcNow() const {
  return CivilFromUnixNanos(UtcUnixNanos());
}

const Clock& Clock::Current() {
  static const SystemClock system;
  return g_installed != nullptr ? *g_installed : system;
}

void Clock::Install(const Clock* clock) {
  g_installed = clock;
}

Clock::TimePoint SystemClock::Now() const {
  return std::chrono::system_clock::now();
}

int64_t SystemClock::UtcOffsetSeconds(TimePoint at) const {
  // The offset is a function of the whole second, and the game asks for it several times a
  // frame: the time-zone conversion runs once a second a thread.
  thread_local std::time_t cached_seconds = 0;
  thread_local int64_t cached_offset = 0;
  // Tells an empty cache from a stored offset for second 0.
  thread_local bool cached = false;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  if (cached && seconds == cached_seconds) return cached_offset;
  std::tm local{};
  localtime_r(&seconds, &local);
  cached_seconds = seconds;
  cached_offset = local.tm_gmtoff;
  cached = true;
  return cached_offset;
}

// With an offset of 3600, a local 10:00 is stored as 09:00 UTC.
void ManualClock::SetLocal(const CivilTime& local) {
  now_ = TimePoint(std::chrono::duration_cast<TimePoint::duration>(
      std::chrono::nanoseconds(UnixNanosFromCivil(local) - offset_ * 1'000'000'000)));
}

// With nothing installed, Current gives the system clock, whose address is saved and later
// installed; it reads the same as null would.
ScopedClock::ScopedClock(const Clock& clock) : previous_(&Clock::Current()) {
  Clock::Install(&clock);
}

ScopedClock::~ScopedClock() {
  Clock::Install(previous_);
}

}  // namespace zv
