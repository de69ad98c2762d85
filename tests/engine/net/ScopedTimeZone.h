#pragma once
// Sets TZ (a POSIX rule such as "<+0530>-5:30", so no zone database is needed) for the life of
// the object, then puts back what was there; tzset() both times, for every reader of the zone.
#include <time.h>

#include <optional>

#include "support/ScopedEnv.h"

namespace testing_support {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    _env.emplace("TZ", tz);
    ::tzset();
  }
  ~ScopedTimeZone() {
    _env.reset();
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedEnv> _env;
};

}  // namespace testing_support
