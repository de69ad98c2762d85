#pragma once
// Headless engine for tests: fixed 1/60 s frames, seeded random source and a captured log.
// Asserts throw and unexpected Error lines fail the test (support/ExpectErrors.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
// What nearly every engine test uses.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/timing/Task.h"
#include "engine/timing/Time.h"
#include "support/ExpectErrors.h"

namespace testing_support {

struct LogLine {
  engine::LogLevel level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<LogLine>& lines() const { return _lines; }
  bool Contains(engine::LogLevel level, const std::string& fragment) const;
  std::size_t Count(engine::LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<LogLine> _lines;
  engine::Log::Sink _previous;
};

// Installs the systems every headless engine of the tests has: animation and the physics world.
void InstallHeadlessSystems(engine::Engine& e);

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EngineFixture();
  // Without the headless systems, for a fixture that installs the systems it runs on itself.
  struct Bare {};
  explicit EngineFixture(Bare);
  ~EngineFixture() override;
  // The engine goes down here, while the derived fixture's members still exist: destroy steps may
  // write into them.
  void TearDown() override;

  void Frame(float dt = kFrame) { _engine->Tick(dt); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) _engine->Tick(dt);
  }

  engine::Engine& engine() { return *_engine; }
  LogCapture log;

 private:
  std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
