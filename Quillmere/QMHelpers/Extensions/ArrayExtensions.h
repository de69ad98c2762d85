#pragma once
#include <ranges>

namespace Quillmere::QMHelpers::Extensions {

class ArrayExtensions {
 public:
  // Every slot gets a copy of fill; for a pointer or handle that is the same object in each slot.
  template <std::ranges::forward_range Range>
  static void FillWith(Range&& self, const std::ranges::range_value_t<Range>& fill) {
    for (auto it = std::ranges::begin(self); it != std::ranges::end(self); ++it) *it = fill;
  }
};

}  // namespace Quillmere::QMHelpers::Extensions
