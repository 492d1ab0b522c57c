#pragma once
// The wall clock the game reads for local time and UTC. The system clock by default; a test
// installs a ManualClock and moves it (past midnight, 50 minutes on, 9 seconds before a
// reminder) without waiting.
#include <chrono>
#include <cstdint>

namespace zv {

// A local or UTC calendar time to the nanosecond.
struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t nanos = 0;
};

// A proleptic Gregorian date (month 1..12) and its day number counted from 1970-01-01.
struct CivilDate {
  int year = 1970, month = 1, day = 1;
};
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
CivilDate CivilFromDays(int64_t days);

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
  // Seconds the local time is ahead of UTC at `at`.
  virtual int64_t UtcOffsetSeconds(TimePoint at) const = 0;

  CivilTime LocalNow() const;
  CivilTime UtcNow() const;
  // Nanoseconds since 1970-01-01 00:00 of the local time (LocalNow() as a count) and of UTC.
  int64_t LocalUnixNanos() const;
  int64_t UtcUnixNanos() const;

  // The clock in use: the installed one, else the system clock.
  static const Clock& Current();
  // Installs `clock` (not owned) or, with null, goes back to the system clock.
  static void Install(const Clock* clock);
};

// The machine's clock and time zone.
class SystemClock : public Clock {
 public:
  TimePoint Now() const override;
  int64_t UtcOffsetSeconds(TimePoint at) const override;
};

// A clock that stands still until it is set or advanced, in a fixed time zone.
class ManualClock : public Clock {
 public:
  explicit ManualClock(TimePoint start = {}, int64_t utc_offset_seconds = 0)
      : now_(start), offset_(utc_offset_seconds) {}
  TimePoint Now() const override { return now_; }
  int64_t UtcOffsetSeconds(TimePoint) const override { return offset_; }

  void Set(TimePoint at) { now_ = at; }
  // Sets the local time of day (the UTC instant follows from the offset).
  void SetLocal(const CivilTime& local);
  void Advance(std::chrono::nanoseconds by) { now_ += by; }
  void SetUtcOffset(int64_t seconds) { offset_ = seconds; }

 private:
  TimePoint now_;
  int64_t offset_;
};

// Installs a clock for one scope (tests).
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

// Calendar time of a count of nanoseconds since 1970-01-01 00:00 and back.
CivilTime CivilFromUnixNanos(int64_t nanos);
int64_t UnixNanosFromCivil(const CivilTime& civil);

}  // namespace zv
