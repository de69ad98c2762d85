#pragma once
// Holder of one boolean that a routine writes and its caller reads after the routine has ended.

namespace Quillmere::QMHelpers {

class BoolRef {
 public:
  bool value = false;
};

}  // namespace Quillmere::QMHelpers
