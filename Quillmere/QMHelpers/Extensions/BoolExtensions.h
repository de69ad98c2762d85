#pragma once

namespace Quillmere::QMHelpers::Extensions {

class BoolExtensions {
 public:
  // The form in which flags are saved: 1 or 0.
  static constexpr int ToInt(bool self) { return self ? 1 : 0; }
};

}  // namespace Quillmere::QMHelpers::Extensions
