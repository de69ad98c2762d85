#include "Quillmere/QMHelpers/Extensions/IntegerExtensions.h"

#include "engine/platform/Locale.h"

namespace Quillmere::QMHelpers::Extensions {

std::string IntegerExtensions::ToMinimalString(int self) {
  if (self < 1000 || self >= 1'000'000'000) return std::to_string(self);

  // Rounding is decided on the exact decimal value, halves up: a binary float would turn
  // 1005 / 1000 into 1.00499... and print 1k.
  int divisor = 1000;
  int decimals = 0;
  char suffix = 'k';
  if (self < 10'000) {
    decimals = 2;
  } else if (self < 100'000) {
    decimals = 1;
  } else if (self >= 1'000'000) {
    divisor = 1'000'000;
    suffix = 'm';
  }
  int fractionScale = decimals == 2 ? 100 : (decimals == 1 ? 10 : 1);
  int unit = divisor / fractionScale;
  int scaled = (self + unit / 2) / unit;  // cannot overflow: self < 10^9

  std::string text = std::to_string(scaled / fractionScale);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % fractionScale + fractionScale).substr(1);  // zero-padded
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) {
      text += engine::Locale::decimalSeparator();
      text += fraction;
    }
  }
  text += suffix;
  return text;
}

}  // namespace Quillmere::QMHelpers::Extensions
