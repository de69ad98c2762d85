/*
 * Folds the list from left to right through Math::GCD, so a single number comes back as it is,
 * even 0 or negative.
 */
#include "Quillmere/QMHelpers/Extensions/ListExtensions.h"

#include "Quillmere/QMHelpers/Methods/Math.h"

namespace Quillmere::QMHelpers::Extensions {

int ListExtensions::CalculateGCD(std::span<const int> numbers) {
  if (numbers.empty()) return 1;
  int gcd = numbers[0];
  for (std::size_t i = 1; i < numbers.size(); ++i) gcd = Methods::Math::GCD(gcd, numbers[i]);
  return gcd;
}

}  // namespace Quillmere::QMHelpers::Extensions
