#pragma once
// Holder of one date-time that a routine writes and its caller reads after the routine has ended.
#include "engine/net/DateTime.h"

namespace Quillmere::QMHelpers {

class DateRef {
 public:
  engine::DateTime date;  // 0001-01-01 00:00:00 until written
};

}  // namespace Quillmere::QMHelpers
