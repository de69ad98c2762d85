/*
 * Checks DateTime as a count of 100 ns ticks from 0001-01-01 00:00, together with a kind that
 * tells UTC, local and unspecified values apart. Two tables drive the parameterised tests: one
 * converts calendar parts to ticks and back, the other converts instants to local time under a
 * chosen TZ setting. The remaining tests cover arithmetic, refused values and text. Equality
 * ignores the kind, so tests that care about it check kind() separately.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/net/DateTime.h"
#include "tests/engine/net/ScopedTimeZone.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

struct CalendarCase {
  const char* name;
  int year, month, day, hour, minute, second, millisecond;
  long long ticks;
  DayOfWeek weekday;
};

class DateTimeCalendar : public testing::TestWithParam<CalendarCase> {};

// Both directions are compared with the literal tick count, not with each other, so equal mistakes
// in the two conversions cannot cancel out.
TEST_P(DateTimeCalendar, PartsAndTicksAgree) {
  const CalendarCase& c = GetParam();
  DateTime d(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
  EXPECT_EQ(d.ticks().count(), c.ticks);
  DateTime back{DateTime::Ticks(c.ticks)};
  EXPECT_EQ(back.year(), c.year);
  EXPECT_EQ(back.month(), c.month);
  EXPECT_EQ(back.day(), c.day);
  EXPECT_EQ(back.hour(), c.hour);
  EXPECT_EQ(back.minute(), c.minute);
  EXPECT_EQ(back.second(), c.second);
  EXPECT_EQ(back.millisecond(), c.millisecond);
  EXPECT_EQ(back.dayOfWeek(), c.weekday);
}

// The tick counts can be checked by hand: 1970-01-01 is 719162 days after the start, and 719162 *
// 864000000000 ticks a day gives 621355968000000000. The names become part of the test names, so
// they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateTimeCalendar,
    testing::Values(CalendarCase{"YearOne", 1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday},
                    CalendarCase{"NtpEpoch", 1900, 1, 1, 0, 0, 0, 0, 599266080000000000, DayOfWeek::Monday},
                    CalendarCase{"UnixEpoch", 1970, 1, 1, 0, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday},
                    CalendarCase{"LeapDay", 2024, 2, 29, 12, 0, 0, 0, 638448048000000000, DayOfWeek::Thursday},
                    CalendarCase{"AfternoonInMay", 2024, 5, 10, 15, 30, 12, 250, 638509518122500000, DayOfWeek::Friday},
                    CalendarCase{"LastMillisecond", 9999, 12, 31, 23, 59, 59, 999, 3155378975999990000,
                                 DayOfWeek::Friday}),
    [](const testing::TestParamInfo<CalendarCase>& info) { return std::string(info.param.name); });

TEST(DateTimeTest, StartsAtTheZeroDateTime) {
  DateTime zero;
  EXPECT_EQ(zero.ticks().count(), 0);
  EXPECT_EQ(zero.ToString(), "0001-01-01 00:00:00.0000000");
}

// Each line breaks one part: 2023 is no leap year, there is no month 13, hours end at 23 and years
// start at 1.
TEST(DateTimeTest, RefusesImpossibleDates) {
  EXPECT_THROW(DateTime(2023, 2, 29, 0, 0, 0), AssertionFailure);
  EXPECT_THROW(DateTime(2024, 13, 1, 0, 0, 0), AssertionFailure);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), AssertionFailure);
  EXPECT_THROW(DateTime(0, 1, 1, 0, 0, 0), AssertionFailure);
}

// A tick is 100 ns, so 60.00000004 s is 600000000.4 ticks and becomes 600000000. Going back ten
// days from 10 May also crosses a month border, to 30 April.
TEST(DateTimeTest, AddsExactDurations) {
  DateTime d(2024, 5, 10, 15, 30, 12, 250);
  EXPECT_EQ(d + 1 * std::chrono::days(1), DateTime(2024, 5, 11, 15, 30, 12, 250));
  EXPECT_EQ(d - 15h - 30min - 12s - 250ms, DateTime(2024, 5, 10, 0, 0, 0));
  EXPECT_EQ(d + std::chrono::days(-10), DateTime(2024, 4, 30, 15, 30, 12, 250));
  EXPECT_EQ(d - DateTime(2024, 5, 10, 0, 0, 0), DateTime::Ticks(15h + 30min + 12s + 250ms));
  // Whole ticks, to the nearest one.
  EXPECT_EQ(d.AddSeconds(60.00000004).ticks() - d.ticks(), DateTime::Ticks(600000000));
  EXPECT_EQ(d.AddSeconds(-0.5), DateTime(2024, 5, 10, 15, 30, 11, 750));
}

// The range is left at both ends: past 9999-12-31 and below tick 0. The largest int as days would
// be about 1.9e21 ticks, while a signed 64-bit count ends near 9.2e18.
TEST(DateTimeTest, ArithmeticPastTheRangeIsAProgrammerError) {
  DateTime last(9999, 12, 31, 0, 0, 0);
  EXPECT_THROW(last + std::chrono::days(1), AssertionFailure);
  EXPECT_THROW(DateTime() - 1ms, AssertionFailure);
  // So large that counting it in ticks would overflow first.
  EXPECT_THROW(DateTime() + std::chrono::days(std::numeric_limits<int>::max()), AssertionFailure);
  // A double this large has to be refused before it is turned into an integer, since that
  // conversion is undefined in C++ when the value does not fit.
  EXPECT_THROW(DateTime().AddSeconds(1e300), AssertionFailure);
}

TEST(DateTimeTest, KeepsTheKindThroughArithmeticButComparesTheInstantOnly) {
  DateTime utc(2024, 5, 10, 0, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ((utc + 1h).kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc, DateTime(2024, 5, 10, 0, 0, 0, 0, DateTimeKind::Local));
  EXPECT_EQ(utc.ToString(), "2024-05-10 00:00:00.0000000 UTC");
}

TEST(DateTimeTest, ReadsTheSystemClockAsUtc) {
  auto epoch = std::chrono::system_clock::time_point{};
  DateTime d = DateTime::FromSystemTime(epoch + 1500ms);
  EXPECT_EQ(d, DateTime(1970, 1, 1, 0, 0, 1, 500));
  EXPECT_EQ(d.kind(), DateTimeKind::Utc);
}

// The tz strings follow the POSIX form, whose sign is reversed: "<+0530>-5:30" is five and a half
// hours ahead of UTC, and EST5EDT is five behind, four in summer time.
struct ZoneCase {
  const char* name;
  const char* tz;
  DateTime utc;
  DateTime local;
};

class DateTimeToLocal : public testing::TestWithParam<ZoneCase> {};

// The zone must be set before the conversion. Because equality ignores the kind, the change to
// Local is checked on its own.
TEST_P(DateTimeToLocal, TakesTheZonesOffsetAtThatInstant) {
  const ZoneCase& c = GetParam();
  testing_support::ScopedTimeZone zone(c.tz);
  DateTime local = c.utc.ToLocalTime();
  EXPECT_EQ(local, c.local) << local;
  EXPECT_EQ(local.kind(), DateTimeKind::Local);
}

const auto kUtc = DateTimeKind::Utc;
// At the change, 06:59:59.999 UTC less 5 h is 01:59:59.999, and one millisecond later 07:00 less 4
// h is 03:00, so local times from 02:00 up to 03:00 do not occur that day.
INSTANTIATE_TEST_SUITE_P(
    Zones, DateTimeToLocal,
    testing::Values(ZoneCase{"Utc", "UTC0", DateTime(2024, 5, 10, 12, 0, 0, 0, kUtc), DateTime(2024, 5, 10, 12, 0, 0)},
                    ZoneCase{"HalfHourAhead", "<+0530>-5:30", DateTime(2024, 5, 10, 20, 0, 0, 0, kUtc),
                             DateTime(2024, 5, 11, 1, 30, 0)},
                    ZoneCase{"WinterBehind", "EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 1, 10, 3, 0, 0, 250, kUtc),
                             DateTime(2024, 1, 9, 22, 0, 0, 250)},
                    ZoneCase{"SummerTime", "EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 7, 10, 3, 0, 0, 0, kUtc),
                             DateTime(2024, 7, 9, 23, 0, 0)},
                    // The last second before the change to summer time still has the winter offset.
                    ZoneCase{"BeforeTheChange", "EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 3, 10, 6, 59, 59, 999, kUtc),
                             DateTime(2024, 3, 10, 1, 59, 59, 999)},
                    ZoneCase{"AtTheChange", "EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 3, 10, 7, 0, 0, 0, kUtc),
                             DateTime(2024, 3, 10, 3, 0, 0)},
                    // Before 1970, with a fraction of a second: the offset of the second it falls in.
                    ZoneCase{"BeforeUnixTime", "<+0530>-5:30", DateTime(1900, 1, 1, 0, 0, 0, 500, kUtc),
                             DateTime(1900, 1, 1, 5, 30, 0, 500)},
                    ZoneCase{"UnspecifiedCountsAsUtc", "<+0530>-5:30", DateTime(2024, 5, 10, 0, 0, 0),
                             DateTime(2024, 5, 10, 5, 30, 0)}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST(DateTimeTest, ALocalValueIsNotConvertedAgain) {
  testing_support::ScopedTimeZone zone("<+0530>-5:30");
  DateTime local(2024, 5, 10, 12, 0, 0, 0, DateTimeKind::Local);
  // Shifting it a second time would give 17:30 instead of 12:00.
  EXPECT_EQ(local.ToLocalTime(), local);
}

TEST(DateTimeTest, AZoneChangedDuringTheRunAppliesAtOnce) {
  DateTime utc(2024, 5, 10, 12, 0, 0, 0, DateTimeKind::Utc);
  {
    // This first conversion makes the process use one zone, so an offset kept from it would show
    // below as 12 instead of 14. The block ends that zone before the next is set.
    testing_support::ScopedTimeZone zone("UTC0");
    EXPECT_EQ(utc.ToLocalTime().hour(), 12);
  }
  // ScopedEnv alone, without tzset(): the conversion reads the zone again itself.
  testing_support::ScopedEnv tz("TZ", "<+02>-2");
  EXPECT_EQ(utc.ToLocalTime().hour(), 14);
}

}  // namespace
