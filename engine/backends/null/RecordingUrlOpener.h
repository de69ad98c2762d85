#pragma once
// Headless URL opener: opens nothing and records every address that passed the check.
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class RecordingUrlOpener final : public UrlOpener {
 public:
  const std::vector<std::string>& opened() const { return _opened; }

 protected:
  bool Open(const std::string& url) override {
    _opened.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> _opened;
};

}  // namespace engine
