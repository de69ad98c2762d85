#pragma once
#include <string>

namespace Quillmere::QMHelpers::Extensions {

class IntegerExtensions {
 public:
  static constexpr bool ToBool(int self) { return self != 0; }
  // A short text for counters: 999, 1.23k, 12.3k, 250k, 2m. Below 1000 and from 10^9 up the
  // plain digits. The decimal separator is the user's (engine::Locale), kept whole when it is
  // several bytes; digits are never grouped.
  static std::string ToMinimalString(int self);
};

}  // namespace Quillmere::QMHelpers::Extensions
