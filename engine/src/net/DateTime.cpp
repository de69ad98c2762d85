/*
 * Keeps an instant as a count of 100 ns ticks since 0001-01-01 together with a kind, and derives
 * the calendar fields from that count on demand. Whole days go through the std::chrono calendar;
 * the remainder within a day gives the time. The arithmetic methods and ToLocalTime build new
 * values, so their results pass the range check of the tick constructor too.
 */
#include "engine/net/DateTime.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {
namespace {

using namespace std::chrono;

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr sys_days kYearOne = sys_days(year{1} / January / 1);
// 1970-01-01 counted in ticks from 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = (sys_days(year{1970} / January / 1) - kYearOne).count() * kTicksPerDay;

// The division drops the time of day. Ticks are not negative, so rounding toward zero lands on the
// right day.
year_month_day CivilDate(DateTime::Ticks ticks) {
  return year_month_day(kYearOne + days(ticks.count() / kTicksPerDay));
}
std::int64_t TimeOfDay(DateTime::Ticks ticks) { return ticks.count() % kTicksPerDay; }

bool InRange(std::int64_t ticks) { return ticks >= 0 && ticks <= DateTime::kMaxTicks; }

}  // namespace

DateTime::DateTime(Ticks sinceYearOne, DateTimeKind kind) : _ticks(sinceYearOne), _kind(kind) {
  ENGINE_ASSERT(InRange(_ticks.count()), "DateTime ticks out of range: " + std::to_string(_ticks.count()));
}

DateTime::DateTime(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind kind) : _kind(kind) {
  // Qualified: the members year(), month() and day() hide the calendar types here.
  year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                      std::chrono::day{static_cast<unsigned>(d)}};
  // date.ok() knows month lengths and leap years: 29 February passes for 2024 and fails for 2023.
  ENGINE_ASSERT(y >= 1 && y <= 9999 && mo >= 1 && d >= 1 && date.ok(), "DateTime: no such date");
  ENGINE_ASSERT(h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000,
                "DateTime: no such time of day");
  std::int64_t dayCount = (sys_days(date) - kYearOne).count();
  // 01:02:03.004 is (1 * 60 + 2) * 60 + 3 = 3723 s, so 37,230,000,000 ticks, plus 4 * 10,000 for
  // the milliseconds. The LL literals keep the products in 64 bits.
  _ticks = Ticks(dayCount * kTicksPerDay + ((h * 60LL + mi) * 60 + s) * kTicksPerSecond + ms * 10'000LL);
}

DateTime DateTime::FromSystemTime(system_clock::time_point utc) {
  // Negative for an instant before 1970; adding kUnixEpochTicks moves it to the year-one count.
  auto sinceEpoch = duration_cast<Ticks>(utc.time_since_epoch());
  return DateTime(Ticks(kUnixEpochTicks + sinceEpoch.count()), DateTimeKind::Utc);
}

int DateTime::year() const { return static_cast<int>(CivilDate(_ticks).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).day())); }
int DateTime::hour() const { return static_cast<int>(TimeOfDay(_ticks) / (3600 * kTicksPerSecond)); }
// Whole minutes since midnight, less the full hours: 3723 s is 62 minutes, which gives 2.
int DateTime::minute() const { return static_cast<int>(TimeOfDay(_ticks) / (60 * kTicksPerSecond) % 60); }
int DateTime::second() const { return static_cast<int>(TimeOfDay(_ticks) / kTicksPerSecond % 60); }
int DateTime::millisecond() const { return static_cast<int>(TimeOfDay(_ticks) / 10'000 % 1000); }

DayOfWeek DateTime::dayOfWeek() const {
  // c_encoding counts from Sunday as 0, so the values of DayOfWeek have to follow that numbering.
  return static_cast<DayOfWeek>(weekday(kYearOne + days(_ticks.count() / kTicksPerDay)).c_encoding());
}

DateTime DateTime::ToLocalTime() const {
  // A value of another kind than Local is taken as UTC.
  if (_kind == DateTimeKind::Local) return *this;
  std::int64_t sinceEpoch = _ticks.count() - kUnixEpochTicks;
  // Whole seconds toward minus infinity, so an instant before 1970 takes its own second's offset.
  std::int64_t seconds = sinceEpoch / kTicksPerSecond - (sinceEpoch % kTicksPerSecond < 0 ? 1 : 0);
  time_t t = static_cast<time_t>(seconds);
  // localtime_r need not read TZ again; tzset makes a zone changed during the run apply.
  ::tzset();
  struct tm local {};
  ENGINE_ASSERT(::localtime_r(&t, &local) != nullptr, "localtime_r failed for " + ToString());
  // tm_gmtoff is the offset east of UTC in seconds, daylight saving included: 3600 adds
  // 36,000,000,000 ticks.
  std::int64_t ticks = _ticks.count() + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
  // At the ends of the range the offset may step outside it: keep the nearest value.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  return DateTime(Ticks(ticks), DateTimeKind::Local);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Both limits are compared with differences instead of the sum, so a huge argument cannot
  // overflow before it is rejected.
  ENGINE_ASSERT(ticks <= kMaxTicks - _ticks.count() && ticks >= -_ticks.count(),
                "DateTime arithmetic beyond its range");
  return DateTime(Ticks(_ticks.count() + ticks), _kind);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to the nearest tick, so 1.5 s becomes 15,000,000. The check has to come before the
  // cast, because converting a NaN or a value too large for 64 bits is undefined.
  double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
  ENGINE_ASSERT(std::isfinite(ticks) && std::fabs(ticks) <= static_cast<double>(kMaxTicks),
                "DateTime arithmetic beyond its range");
  return AddTicks(static_cast<std::int64_t>(ticks));
}

std::string DateTime::ToString() const {
  year_month_day date = CivilDate(_ticks);
  char text[48];
  // The fraction has seven digits, one per decimal place of a tick: 40,000 ticks print as
  // .0040000.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%07lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), hour(), minute(), second(),
                static_cast<long long>(TimeOfDay(_ticks) % kTicksPerSecond));
  std::string result = text;
  if (_kind == DateTimeKind::Utc) result += " UTC";
  if (_kind == DateTimeKind::Local) result += " local";
  return result;
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) { return out << value.ToString(); }

}  // namespace engine
