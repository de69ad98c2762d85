#pragma once
// C++ cannot list an enumeration's values, so the enumeration's owner does, once, at global
// scope next to it:
//
//   template <>
//   struct Quillmere::QMHelpers::Methods::EnumValues<Difficulty> {
//     static constexpr std::array values{Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};
//   };
//
// `values` may be any range of the enumeration type; EnumHelper keeps its order.
#include <ranges>
#include <type_traits>

namespace Quillmere::QMHelpers::Methods {

template <typename T>
struct EnumValues;

template <typename T>
concept ListedEnum = std::is_enum_v<T> && requires {
  { EnumValues<T>::values } -> std::ranges::range;
};

}  // namespace Quillmere::QMHelpers::Methods
