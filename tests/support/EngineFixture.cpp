/*
 * Builds a test's engine on a fixed random seed, records its log and takes it down again. The
 * capture puts itself in front of the sink it finds and hands that one back when it goes, so
 * captures must end in reverse order.
 */
#include "support/EngineFixture.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/backends/box2d/Box2DPhysicsWorld2D.h"
#include "engine/core/Random.h"

namespace testing_support {

LogCapture::LogCapture() {
  _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
    // Errors still reach the test's guard, which fails the test unless an ExpectErrors takes them.
    if (level == engine::LogLevel::Error && _previous) _previous(level, text);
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

EngineFixture::EngineFixture() : EngineFixture(Bare{}) { InstallHeadlessSystems(*_engine); }

EngineFixture::EngineFixture(Bare) {
  // Seeded before the engine exists, so that numbers drawn while it is built repeat too.
  engine::Random::InitState(12345);
  _engine = std::make_unique<engine::Engine>();
}

void InstallHeadlessSystems(engine::Engine& e) {
  e.Install(std::make_unique<engine::AnimationSystem>());
  e.Install<engine::PhysicsWorld2D>(std::make_unique<engine::Box2DPhysicsWorld2D>());
}

void EngineFixture::TearDown() { _engine.reset(); }

// Finds nothing left after TearDown, but gtest skips that when a constructor fails fatally.
EngineFixture::~EngineFixture() { _engine.reset(); }

}  // namespace testing_support
