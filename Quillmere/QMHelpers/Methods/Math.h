#pragma once

namespace Quillmere::QMHelpers::Methods {

class Math {
 public:
  // Euclid's loop on signed values: the result takes the signs the remainders give,
  // so GCD(4, -6) is -2 and GCD(0, 0) is 0.
  static int GCD(int a, int b);
  // A draw in [0, 1], both ends included.
  static float RandomPercentage();
};

}  // namespace Quillmere::QMHelpers::Methods
