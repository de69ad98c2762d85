#pragma once
// A calendar date and time of day with a resolution of 100 ns, counted from 0001-01-01 00:00:00
// (proleptic Gregorian) up to 9999-12-31 23:59:59.9999999, and marked as UTC or local time.
// Arithmetic adds exact durations to the value as it is, so a local date-time gets no
// daylight-saving correction. Going past the range is a programmer error (asserts).
#include <chrono>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <ratio>
#include <string>
#include <type_traits>

#include "engine/core/Assert.h"

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // 0001-01-01 00:00:00.
  constexpr DateTime() = default;
  explicit DateTime(Ticks sinceYearOne, DateTimeKind kind = DateTimeKind::Unspecified);
  // Each part in its calendar range, else asserts.
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime FromSystemTime(std::chrono::system_clock::time_point utc);

  Ticks ticks() const { return _ticks; }
  DateTimeKind kind() const { return _kind; }
  int year() const;
  int month() const;  // 1 to 12
  int day() const;    // 1 to 31
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  DayOfWeek dayOfWeek() const;

  // The device's local time at this instant, in the time zone the C library reads from TZ (read
  // again on every call, so a changed zone applies at once). A local value is returned as it is;
  // an unspecified one counts as UTC.
  DateTime ToLocalTime() const;

  DateTime AddTicks(std::int64_t ticks) const;
  // Rounded to the nearest tick.
  DateTime AddSeconds(double seconds) const;

  // Whole units of std::chrono (days, hours, minutes, seconds, milliseconds, ticks). This
  // clang-format does not lay out requires-clauses.
  // clang-format off
  template <typename Rep, typename Period>
    requires std::is_integral_v<Rep>
  DateTime operator+(std::chrono::duration<Rep, Period> d) const {
    return AddTicks(TicksOf(d));
  }
  template <typename Rep, typename Period>
    requires std::is_integral_v<Rep>
  DateTime operator-(std::chrono::duration<Rep, Period> d) const {
    return AddTicks(-TicksOf(d));
  }
  // clang-format on
  Ticks operator-(const DateTime& other) const { return _ticks - other._ticks; }

  // The instant only: a UTC and a local value of the same instant are equal, the kind is not compared.
  bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
  std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

  // "2024-05-10 15:30:12.2500000", then " UTC" or " local" for a marked value.
  std::string ToString() const;

 private:
  template <typename Rep, typename Period>
  static std::int64_t TicksOf(std::chrono::duration<Rep, Period> d) {
    using PerUnit = std::ratio_divide<Period, Ticks::period>;
    static_assert(PerUnit::den == 1, "a whole number of ticks per unit");
    constexpr std::int64_t limit = kMaxTicks / PerUnit::num;
    // Compared as long double so that no product can overflow before the check.
    const auto count = static_cast<long double>(d.count());
    ENGINE_ASSERT(count <= limit && count >= -limit, "DateTime arithmetic beyond year 9999");
    return static_cast<std::int64_t>(d.count()) * PerUnit::num;
  }

  Ticks _ticks{0};
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

std::ostream& operator<<(std::ostream& out, const DateTime& value);

}  // namespace engine
