#pragma once
// Width-over-height thresholds of screen shapes, of a wider cut than ValueByScreenRatio's own
// (Component/ValueByScreenRatio.h), which is the one the kit uses; nothing reads these.
namespace Quillmere::QMHelpers::Data {

class ScreenRatio {
 public:
  static constexpr float Wide = 0.725f;
  static constexpr float Normal = 0.545f;
  static constexpr float Long = 0.4f;
};

}  // namespace Quillmere::QMHelpers::Data
