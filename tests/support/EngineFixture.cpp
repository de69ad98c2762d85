#include "support/EngineFixture.h"

#include "engine/core/Random.h"

namespace testing_support {

LogCapture::LogCapture() {
  _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { engine::Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(engine::LogLevel level, const std::string& fragment) const {
  for (auto& l : _lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(engine::LogLevel level) const {
  std::size_t n = 0;
  for (auto& l : _lines)
    if (l.level == level) ++n;
  return n;
}

EngineFixture::EngineFixture() {
  _previousAssert = engine::SetAssertHandler([](const std::string& m) { throw engine::AssertionFailure(m); });
  engine::Random::InitState(12345);
  engine_ = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() { engine_.reset(); }

EngineFixture::~EngineFixture() {
  engine_.reset();
  engine::SetAssertHandler(std::move(_previousAssert));
}

}  // namespace testing_support
