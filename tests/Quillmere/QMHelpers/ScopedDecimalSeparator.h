#pragma once
// Sets the process's decimal separator for one test and puts back the one it found.
#include <string>
#include <utility>

#include "engine/platform/Locale.h"

namespace testing_support {

class ScopedDecimalSeparator {
 public:
  // With no separator: only keeps the current one to put back (for code that sets it itself).
  ScopedDecimalSeparator() : _previous(engine::Locale::decimalSeparator()) {}
  explicit ScopedDecimalSeparator(std::string separator)
      : _previous(engine::Locale::SetDecimalSeparator(std::move(separator))) {}
  ~ScopedDecimalSeparator() { engine::Locale::SetDecimalSeparator(std::move(_previous)); }
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

 private:
  std::string _previous;
};

}  // namespace testing_support
