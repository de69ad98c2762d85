#include "Quillmere/QMHelpers/Methods/Math.h"

#include "engine/core/Random.h"

namespace Quillmere::QMHelpers::Methods {

int Math::GCD(int a, int b) {
  while (b != 0) {
    // INT_MIN % -1 traps on x86; every remainder by -1 is 0 anyway.
    int remainder = b == -1 ? 0 : a % b;
    a = b;
    b = remainder;
  }
  return a;
}

float Math::RandomPercentage() { return engine::Random::value(); }

}  // namespace Quillmere::QMHelpers::Methods
