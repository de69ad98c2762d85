#pragma once
// Works on enumerations whose values are listed with EnumValues (see there).
#include <concepts>
#include <vector>

#include "Quillmere/QMHelpers/Extensions/ListExtensions.h"
#include "Quillmere/QMHelpers/Methods/EnumValues.h"

namespace Quillmere::QMHelpers::Methods {

class EnumHelper {
 public:
  // Every listed value of T, in the listed order.
  template <ListedEnum T>
  static std::vector<T> GetValues() {
    const auto& values = EnumValues<T>::values;
    return std::vector<T>(std::ranges::begin(values), std::ranges::end(values));
  }

  // A uniform pick over the values.
  template <ListedEnum T>
  static T PickRandom() {
    return Extensions::ListExtensions::PickRandom(GetValues<T>());
  }

  // A uniform pick over the values that satisfy condition; throws std::out_of_range when none does.
  template <ListedEnum T, std::predicate<const T&> Condition>
  static T PickRandom(Condition condition) {
    return Extensions::ListExtensions::PickRandom(GetValues<T>(), condition);
  }
};

}  // namespace Quillmere::QMHelpers::Methods
