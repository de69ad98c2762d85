/*
 * Checks how an engine drives the systems installed in it: their order within a tick, the news
 * they get of scenes, and their shutdown. Recorder and Updater append to one shared Journal, so a
 * test can compare a whole interleaved sequence at once. A journal or counter is declared before
 * the Engine whose systems write to it, because the engine's destructor still calls into them. The
 * last part counts the checkpoints made on a store that is installed in the global Services.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreCheckpoints.h"
#include "support/EngineFixture.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::Journal;

namespace {

const char* Name(Phase p) {
  switch (p) {
    case Phase::Input: return "Input";
    case Phase::Physics: return "Physics";
    case Phase::UIEvents: return "UIEvents";
    case Phase::Animation: return "Animation";
    case Phase::UIRender: return "UIRender";
    case Phase::EndOfFrame: return "EndOfFrame";
  }
  // Reached only by a value that no case names. With no default label, a compiler that checks enum
  // switches can point out a phase added later.
  return "?";
}

class Recorder : public EngineSystem {
 public:
  // The order of phases has no effect: StepsIn just searches the list.
  Recorder(Journal& j, std::string tag, std::vector<Phase> phases)
      : _j(j), _tag(std::move(tag)), _phases(std::move(phases)) {}
  // Destruction is logged too, so the journal must outlive the engine that owns this system.
  ~Recorder() override { _j.push_back(_tag + ".destroyed"); }
  bool StepsIn(Phase p) const override { return std::find(_phases.begin(), _phases.end(), p) != _phases.end(); }
  void Step(Phase p) override { _j.push_back(_tag + "." + Name(p)); }
  void OnSceneUnload(Scene& s) override { _j.push_back(_tag + ".unload " + s.name()); }
  void OnSceneLoaded(Scene& s) override { _j.push_back(_tag + ".loaded " + s.name()); }
  void OnShutdown() override { _j.push_back(_tag + ".shutdown"); }

 private:
  Journal& _j;
  std::string _tag;
  std::vector<Phase> _phases;
};
// Behaves like Recorder but is a type of its own. An engine refuses a second system of the same
// type, so two recorders side by side need two types.
class OtherRecorder : public Recorder {
  using Recorder::Recorder;
};

class Updater : public Behaviour {
 public:
  explicit Updater(Journal& j) : _j(j) {}

 protected:
  void Update() override { _j.push_back("Update"); }
  void LateUpdate() override { _j.push_back("LateUpdate"); }

 private:
  Journal& _j;
};

TEST(EngineSystemsTest, SystemsStepInTheirPhasesInInstallOrderAndGoWithTheEngine) {
  Journal j;
  {
    Engine e;
    // EndOfFrame is listed before Input, yet the journal shows Input first: the list says in which
    // phases to step, the tick says when.
    auto& late = e.Install(std::make_unique<Recorder>(j, "a", std::vector{Phase::EndOfFrame, Phase::Input}));
    e.Install(std::make_unique<OtherRecorder>(j, "b", std::vector{Phase::Input, Phase::Animation, Phase::Physics}));
    EXPECT_EQ(e.Find<Recorder>(), &late);
    EXPECT_NE(e.Find<OtherRecorder>(), nullptr);
    EXPECT_EQ(e.Find<AnimationSystem>(), nullptr);
    int scene = SceneManager::AddScene("level", [&](Scene&) { GameObject::Create("u")->AddComponent<Updater>(j); });
    SceneManager::LoadScene(scene);
    e.Tick(1.0f / 60.0f);  // the start step
    // Drops what the load and the first tick wrote, so the comparison covers one ordinary tick.
    j.clear();
    e.Tick(1.0f / 60.0f);
    // Input is shared, and "a" goes first because it was installed first. Update falls between
    // Physics and Animation, LateUpdate after Animation.
    EXPECT_EQ(j, (Journal{"a.Input", "b.Input", "b.Physics", "Update", "b.Animation", "LateUpdate", "a.EndOfFrame"}));
    j.clear();
  }
  // These entries come from the engine's destructor, as the journal was emptied just before.
  // Unloading runs in install order, shutdown and destruction in reverse.
  EXPECT_EQ(j, (Journal{"a.unload level", "b.unload level", "b.shutdown", "a.shutdown", "b.destroyed", "a.destroyed"}));
}

TEST(EngineSystemsTest, SystemsHearOfSceneLoadsAndUnloads) {
  Journal j;
  Engine e;
  e.Install(std::make_unique<Recorder>(j, "s", std::vector<Phase>{}));
  int level = SceneManager::AddScene("level", [](Scene&) {});
  SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode) { j.push_back("sceneLoaded " + s.name()); });
  SceneManager::LoadScene(level);
  // Loading the scene that is already loaded unloads it first. In both loads the system hears of
  // the scene before the subscriber to sceneLoaded does.
  SceneManager::LoadScene(level);
  EXPECT_EQ(j,
            (Journal{"s.loaded level", "sceneLoaded level", "s.unload level", "s.loaded level", "sceneLoaded level"}));
}

TEST(EngineSystemsTest, ASecondSystemOfOneKindAndAMissingOneAreProgrammerErrors) {
  // Stderr is held back until the matching GetCapturedStderr below, which drops the text.
  testing::internal::CaptureStderr();
  Journal j;
  Engine e;
  e.Install(std::make_unique<Recorder>(j, "a", std::vector<Phase>{}));
  EXPECT_THROW(e.Install(std::make_unique<Recorder>(j, "b", std::vector<Phase>{})), AssertionFailure);
  // Find gives null for a system that is not installed, while Get treats it as an error.
  EXPECT_THROW(e.Get<AnimationSystem>(), AssertionFailure);
  testing::internal::GetCapturedStderr();
}

TEST(EngineSystemsTest, AColliderInAnEngineWithoutPhysicsSaysSo) {
  Engine e;
  testing_support::ExpectErrors expected("no PhysicsWorld2D is installed");
  GameObject::Create("box")->AddComponent<BoxCollider2D>();
}

// Two engines one after the other: nothing of the first reaches the second.
TEST(EngineSystemsTest, EachEngineHasItsOwnPhysicsWorldAndSettings) {
  for (int round = 0; round < 2; ++round) {
    Engine e;
    testing_support::InstallHeadlessSystems(e);
    auto& world = e.Get<PhysicsWorld2D>();
    // State shared between engines would show in round 1, as a count of 1 here and "Ant" as the
    // name of layer 8.
    EXPECT_EQ(world.colliderCount(), 0u) << round;
    EXPECT_EQ(world.layerNames[8], "") << round;
    world.layerNames[8] = "Ant";
    GameObject::Create("box")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(world.colliderCount(), 1u);
  }
}

}  // namespace

namespace {

class CountingStore : public KeyValueStore {
 public:
  int GetInt(std::string_view, int d) const override { return d; }
  float GetFloat(std::string_view, float d) const override { return d; }
  bool HasKey(std::string_view) const override { return false; }
  StoredValue GetStored(std::string_view) const override { return StoredValue::Missing(); }
  void SetInt(std::string_view, int) override {}
  void SetFloat(std::string_view, float) override {}
  void DeleteKey(std::string_view) override {}
  void Checkpoint() override { ++*checkpoints; }
  // Not owned. It must be set before the first Checkpoint, which dereferences it.
  int* checkpoints;

 protected:
  void BeginTransaction() override {}
  void CommitTransaction() override {}
  void RollbackTransaction() override {}
};

TEST(StoreCheckpointsTest, TheStoreIsCheckpointedAfterEachSceneLoadAndAtShutdown) {
  int checkpoints = 0;
  Services::Clear();
  auto store = std::make_unique<CountingStore>();
  // Set while the concrete type is still at hand: the next line hands the store over as a
  // KeyValueStore.
  store->checkpoints = &checkpoints;
  Services::Install<KeyValueStore>(std::move(store));
  {
    Engine e;
    e.Install(std::make_unique<StoreCheckpoints>());
    int level = SceneManager::AddScene("level", [](Scene&) {});
    SceneManager::LoadScene(level);
    e.Tick(1.0f / 60.0f);
    EXPECT_EQ(checkpoints, 1);
    SceneManager::LoadScene(level);
    // No tick lies between this load and the check, so the load itself makes the checkpoint.
    EXPECT_EQ(checkpoints, 2);
  }
  // The third checkpoint comes from the engine's end, so Services may be cleared only after that
  // scope closes.
  EXPECT_EQ(checkpoints, 3);
  Services::Clear();
}

}  // namespace
