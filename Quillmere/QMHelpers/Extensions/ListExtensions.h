#pragma once
// Random picks and in-place edits on std::vector, drawing from the engine's global random source.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace Quillmere::QMHelpers::Extensions {

class ListExtensions {
 public:
  // One draw in [0, size). Throws std::out_of_range on an empty list, without drawing.
  template <typename T>
  static T PickRandom(const std::vector<T>& self) {
    if (self.empty()) throw std::out_of_range("ListExtensions::PickRandom: the list is empty");
    return self[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(self.size())))];
  }

  // Draws with replacement until an element satisfies condition, so each qualifying element is
  // equally likely. When none qualifies (or the list is empty) it throws std::out_of_range
  // without drawing instead of looping for ever; the check runs condition once per element up
  // front, so condition should be free of side effects.
  template <typename T, std::predicate<const T&> Condition>
  static T PickRandom(const std::vector<T>& self, Condition condition) {
    if (self.empty()) throw std::out_of_range("ListExtensions::PickRandom: the list is empty");
    if (std::none_of(self.begin(), self.end(), [&](const T& item) { return condition(item); }))
      throw std::out_of_range("ListExtensions::PickRandom: no element satisfies the condition");
    for (;;) {
      T item = PickRandom(self);
      if (condition(item)) return item;
    }
  }

  // Swaps each index, in order, with an index drawn over the whole list. Always a permutation,
  // though not every order is equally likely; kept so that seeded sequences stay as they were.
  template <typename T>
  static void Shuffle(std::vector<T>& self) {
    int count = static_cast<int>(self.size());
    for (int i = 0; i < count; ++i) {
      int r = engine::Random::Range(0, count);
      std::iter_swap(self.begin() + i, self.begin() + r);
    }
  }

  // Removes every element equal to item; the others keep their order. item is taken by value
  // so that passing one of the list's own elements stays safe.
  template <typename T>
  static void RemoveAll(std::vector<T>& self, T item) {
    std::erase(self, item);
  }

  // The running GCD of the numbers (see Math::GCD); an empty list gives 1.
  static int CalculateGCD(std::span<const int> numbers);
};

}  // namespace Quillmere::QMHelpers::Extensions
