/*
 * Covers scene loading and the object calls that interact with it: lookup by type, reparenting,
 * prefabs and references to dead objects. A synchronous load asked for while nothing is running
 * happens before the call returns; inside a frame it waits for the frame's end, and inside another
 * load or an engine call that runs object steps it waits until that has finished. The ordering
 * tests show this by journalling the steps and comparing the lists. Builders registered with
 * AddScene run anew for later loads, so the counters and journals they capture live in the fixture
 * or the test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Routine.h"
#include "support/EngineFixture.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeProbe;
using testing_support::Probe;

namespace {

// Empty types that serve to be looked up: the derived one lets a search by the base type be told
// from an exact match.
class Marker : public Behaviour {};
class DerivedMarker : public Marker {};

class SceneTest : public testing_support::EngineFixture {
 protected:
  Journal journal;
  int gameScene = -1;
  int builds = 0;
  void SetUp() override {
    gameScene = SceneManager::AddScene("game", [this](Scene&) {
      ++builds;
      MakeProbe(journal, "manager");
    });
  }
};

TEST_F(SceneTest, ReloadDuringAFrameHappensAtItsEnd) {
  SceneManager::LoadScene(gameScene);
  Probe* first = FindObjectOfType<Probe>();
  // Old and new manager log under the same name, so the Ref is what shows that the first one was
  // really freed.
  Ref<Probe> firstRef = first;
  Frame();
  std::vector<std::pair<std::string, LoadSceneMode>> loaded;
  SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode m) {
    loaded.emplace_back(s.name(), m);
    journal.push_back("sceneLoaded");
  });
  // The callback belongs to the first probe and goes with it; the rebuilt manager has none and
  // does not ask again. The frame is played to its end before the swap, which is why
  // manager.LateUpdate comes ahead of manager.OnDisable.
  first->onUpdate = [&](Probe&) { SceneManager::LoadScene(gameScene); };
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (Journal{"manager.Update", "manager.LateUpdate", "manager.OnDisable", "manager.OnDestroy",
                              "manager.Awake", "manager.OnEnable", "sceneLoaded"}));
  EXPECT_FALSE(firstRef);
  Probe* second = FindObjectOfType<Probe>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(builds, 2);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].second, LoadSceneMode::Single);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), gameScene);
}

TEST_F(SceneTest, PersistentObjectSurvivesLoads) {
  SceneManager::LoadScene(gameScene);
  auto* keeper = GameObject::Create("keeper");
  auto* child = GameObject::Create("child", keeper->transform());
  Ref<GameObject> keeperRef = keeper, childRef = child;
  // Marking the root carries its child along. The keeper then belongs to a scene with build index
  // -1, which sceneCount leaves out, so the count stays at 1.
  DontDestroyOnLoad(keeper);
  SceneManager::LoadScene(gameScene);
  Frame();
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(keeper->scene()->buildIndex(), -1);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
  int extra = SceneManager::AddScene("extra", [this](Scene&) { MakeProbe(journal, "extra"); });
  SceneManager::LoadScene(gameScene);
  SceneManager::LoadScene(extra, LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), gameScene);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "manager.Awake"), 1);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  auto op = SceneManager::LoadSceneAsync(gameScene);
  // Held back before a frame has run, the operation climbs to 0.9 and stays there over the
  // following frames without the builder being called. Allowing activation takes effect in the
  // next frame.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed().Subscribe([&](AsyncOperation&) { ++completed; });
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  Frames(3);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(builds, 0);
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneTest, FindObjectOfTypeSeesDerivedTypesOnActiveObjectsOnly) {
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
  auto* derived = GameObject::Create("derived")->AddComponent<DerivedMarker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), derived);
  EXPECT_EQ(FindObjectOfType<DerivedMarker>(), derived);
  // The derived marker is still found after the mark, since it goes in the sweep. The hidden one
  // then becomes findable once it is shown.
  Destroy(derived->gameObject());
  EXPECT_EQ(FindObjectOfType<Marker>(), derived) << "alive until the sweep";
  Frame();
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  hidden->SetActive(true);
  EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPosition) {
  auto* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 5, 0});
  parent->transform()->SetRotation(90);
  parent->transform()->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("child");
  child->transform()->SetPosition({12, 5, 1});
  // The world offset from the parent is (2, 0). Turned back by 90 degrees it is (0, -2), and
  // divided by the parent's scale of 2 it becomes (0, -1), the local position expected below.
  child->transform()->SetParent(parent->transform());
  Vector3 local = child->transform()->localPosition();
  EXPECT_NEAR(local.x, 0.0f, 1e-5);
  EXPECT_NEAR(local.y, -1.0f, 1e-5);
  Vector3 world = child->transform()->position();
  EXPECT_NEAR(world.x, 12.0f, 1e-5);
  EXPECT_NEAR(world.y, 5.0f, 1e-5);
  EXPECT_NEAR(world.z, 1.0f, 1e-5);
  // At the top level local values equal world values, so x is 12 again and the scale and angle
  // return to 1 and 0.
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(child->transform()->localPosition().x, 12.0f, 1e-5);
  EXPECT_NEAR(child->transform()->localScale().x, 1.0f, 1e-5);
  EXPECT_NEAR(child->transform()->rotation(), 0.0f, 1e-5);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDisables) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto* p = MakeProbe(journal, "p");
  p->transform()->SetParent(parent->transform());
  EXPECT_FALSE(p->gameObject()->activeInHierarchy());
  EXPECT_EQ(p->count("OnDisable"), 1);
}

TEST_F(SceneTest, PrefabInstancesWakeAfterPlacementAndTheTemplateNeverRuns) {
  // Filled from inside Awake, so it tells whether the instance already had its position when it
  // woke.
  Vector3 seenAtAwake;
  Prefab prefab("ant", [&] {
    auto* root = GameObject::Create("ant");
    auto* p = root->AddComponent<Probe>(journal, "ant");
    p->onAwake = [&](Probe& self) { seenAtAwake = self.transform()->position(); };
    GameObject::Create("leg", root->transform());
    return root;
  });
  // Asking for the template builds it with its child, but neither wakes it nor lets a search find
  // it. The last check of the test compares pointers: the instances made in between have not
  // replaced it.
  GameObject* templ = prefab.Template();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->transform()->childCount(), 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);

  auto* ant = Instantiate<Probe>(prefab, Vector3{3, 4, 0});
  ASSERT_NE(ant, nullptr);
  EXPECT_EQ(seenAtAwake, (Vector3{3, 4, 0}));
  auto* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({1, 1, 0});
  GameObject* under = Instantiate(prefab, holder->transform());
  EXPECT_EQ(under->transform()->parent(), holder->transform());
  EXPECT_EQ(under->transform()->position(), (Vector3{1, 1, 0}));
  EXPECT_EQ(prefab.Template(), templ);
}

TEST_F(SceneTest, InstantiateInWorldSpaceKeepsTheTemplatesWorldValuesUnderAParent) {
  Prefab prefab("coin", [] {
    auto* root = GameObject::Create("coin");
    root->transform()->SetPosition({3, 4, 2});
    root->transform()->SetRotation(30);
    root->transform()->SetLocalScale({2, 2, 1});
    return root;
  });
  auto* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({1, 1, 0});
  holder->transform()->SetRotation(90);
  holder->transform()->SetLocalScale({4, 4, 1});

  // With true the world values win and the local ones follow from the holder: the offset (2, 3)
  // turned back by 90 degrees is (3, -2), divided by 4 it is (0.75, -0.5), and a local scale of
  // 0.5 gives the lossy 2.
  Transform* world = Instantiate(prefab, holder->transform(), true)->transform();
  EXPECT_EQ(world->parent(), holder->transform());
  EXPECT_NEAR(world->position().x, 3.0f, 1e-5);
  EXPECT_NEAR(world->position().y, 4.0f, 1e-5);
  EXPECT_NEAR(world->position().z, 2.0f, 1e-5);
  EXPECT_NEAR(world->rotation(), 30.0f, 1e-4);
  EXPECT_NEAR(world->lossyScale().x, 2.0f, 1e-5);

  // With false the template's numbers are taken as local ones, so the holder's position, turn and
  // scale apply on top of them.
  Transform* local = Instantiate(prefab, holder->transform(), false)->transform();
  EXPECT_EQ(local->localPosition(), (Vector3{3, 4, 2}));
  EXPECT_FLOAT_EQ(local->localRotation(), 30.0f);
  EXPECT_EQ(local->localScale(), (Vector3{2, 2, 1}));

  // No parent: the top level, at the template's own values.
  Transform* top = Instantiate(prefab, nullptr, true)->transform();
  EXPECT_EQ(top->parent(), nullptr);
  EXPECT_EQ(top->position(), (Vector3{3, 4, 2}));
}

TEST_F(SceneTest, DeadRefDereferenceAsserts) {
  auto* go = GameObject::Create("x");
  Ref<GameObject> ref = go;
  Destroy(go);
  Frame();
  // Going through the arrow of a dead Ref throws, whereas Get answers null and can be used as a
  // test.
  EXPECT_THROW((void)ref->name(), AssertionFailure);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneTest, ASceneBuilderThatThrowsIsLoggedAndTheNextFrameRuns) {
  int broken = SceneManager::AddScene("broken", [](Scene&) { throw std::runtime_error("bad scene data"); });
  auto* p = MakeProbe(journal, "p");
  bool asked = false;
  p->onUpdate = [&](Probe&) {
    // exchange returns false the first time and true afterwards, so the broken scene is asked for
    // once and the second frame asks for no load.
    if (!std::exchange(asked, true)) SceneManager::LoadScene(broken, LoadSceneMode::Additive);
  };
  {
    testing_support::ExpectErrors expected("bad scene data");
    Frame();
  }
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(p->count("Update"), 2);
}

}  // namespace

namespace {

// A boot scene that loads the game scene from inside its own load, as an app's first scene does.
struct NestedLoadCase {
  const char* name;
  // The point in the boot scene's load at which the game scene is asked for: a root's Awake, the
  // Awake of a child activated from that Awake, or the sceneLoaded event.
  enum { FromAwake, FromActivation, FromSceneLoaded } where;
};

class NestedLoadTest : public testing_support::EngineFixture, public testing::WithParamInterface<NestedLoadCase> {
 protected:
  Journal journal;
};

TEST_P(NestedLoadTest, WaitsUntilTheOuterLoadHasFinished) {
  int game = SceneManager::AddScene("game", [this](Scene&) { MakeProbe(journal, "game"); });
  const auto where = GetParam().where;
  int boot = SceneManager::AddScene("boot", [&, game](Scene&) {
    auto* p = MakeProbe(journal, "boot");
    if (where == NestedLoadCase::FromAwake) p->onAwake = [game](Probe&) { SceneManager::LoadScene(game); };
    if (where == NestedLoadCase::FromActivation) {
      // Two calls deep: the child is hidden in the builder, the parent's Awake shows it, and the
      // child's own Awake asks for the load. The request has to wait for the whole outer load, not
      // just for the activation that led to it.
      auto* child = MakeProbe(journal, "late", p->transform());
      child->gameObject()->SetActive(false);
      p->onAwake = [child](Probe&) { child->gameObject()->SetActive(true); };
      child->onAwake = [game](Probe&) { SceneManager::LoadScene(game); };
    }
  });
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode) {
    loaded.push_back(s.name());  // a freed scene here is a use-after-free under the sanitizers
    // The name check stops the handler from asking again when it hears of the game scene.
    if (where == NestedLoadCase::FromSceneLoaded && s.name() == "boot") SceneManager::LoadScene(game);
  });
  // Returns with both loads done: the boot scene has been announced, then replaced by the game
  // scene and destroyed once.
  SceneManager::LoadScene(boot);
  EXPECT_EQ(loaded, (std::vector<std::string>{"boot", "game"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "game");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "boot.OnDestroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.Awake"), 1);
  Frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.Start"), 1);
}

INSTANTIATE_TEST_SUITE_P(Where, NestedLoadTest,
                         testing::Values(NestedLoadCase{"FromAwake", NestedLoadCase::FromAwake},
                                         NestedLoadCase{"FromActivation", NestedLoadCase::FromActivation},
                                         NestedLoadCase{"FromSceneLoaded", NestedLoadCase::FromSceneLoaded}),
                         [](const testing::TestParamInfo<NestedLoadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SceneTest, SceneLoadedIsRaisedForAdditiveAndAsynchronousLoadsWithTheirMode) {
  int extra = SceneManager::AddScene("extra", [](Scene&) {});
  std::vector<std::pair<std::string, LoadSceneMode>> raised;
  SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode m) { raised.emplace_back(s.name(), m); });
  SceneManager::LoadScene(gameScene);
  SceneManager::LoadScene(extra, LoadSceneMode::Additive);
  auto op = SceneManager::LoadSceneAsync(extra, LoadSceneMode::Additive);
  bool doneWhenRaised = true;
  // Subscribed after the two synchronous loads, so the asynchronous one is the raise it hears.
  // Starting from true, the flag fails the test if the handler is never called.
  SceneManager::sceneLoaded().Subscribe([&](Scene&, LoadSceneMode) { doneWhenRaised = op->isDone(); });
  Frames(2);
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(doneWhenRaised) << "sceneLoaded comes before the operation reports done";
  using M = LoadSceneMode;
  EXPECT_EQ(raised, (std::vector<std::pair<std::string, M>>{
                        {"game", M::Single}, {"extra", M::Additive}, {"extra", M::Additive}}));
  EXPECT_EQ(SceneManager::sceneCount(), 3);
}

}  // namespace

namespace {

// A behaviour that asks for a synchronous reload from one of its own steps.
class Reloader : public Behaviour {
 public:
  enum class AskIn { Awake, OnEnable, OnDisable, Routine };
  Reloader(Journal& journal, int scene, AskIn askIn) : _journal(journal), _scene(scene), _askIn(askIn) {}
  // The part before the yield runs inside StartCoroutine, so the load is asked for during that
  // call.
  Routine AskFromARoutine() {
    Step("routine", AskIn::Routine);
    co_yield nullptr;
  }

 protected:
  void Awake() override { Step("Awake", AskIn::Awake); }
  void OnEnable() override { Step("OnEnable", AskIn::OnEnable); }
  void OnDisable() override { Step("OnDisable", AskIn::OnDisable); }
  void OnDestroy() override { _journal.push_back("OnDestroy"); }

 private:
  // Logs the step, and in the chosen one asks for the load once. The entry after LoadScene goes
  // through _journal, a member of this object, so it relies on the load being put off until the
  // step has returned. _asked keeps a repeated step from asking twice.
  void Step(const char* name, AskIn when) {
    _journal.push_back(name);
    if (when != _askIn || _asked) return;
    _asked = true;
    SceneManager::LoadScene(_scene);
    _journal.push_back(std::string(name) + " returned");
  }
  Journal& _journal;
  int _scene;
  AskIn _askIn;
  bool _asked = false;
};

// Outside a frame, whatever calls into the object: the reload waits until that call is over, so
// the object is not freed under the step that is running.
struct CallOutsideAFrameCase {
  const char* name;
  enum {
    AddComponent,
    Activation,
    Instantiate,
    InstantiateForAComponent,
    Reparenting,
    Enabling,
    Deactivation,
    RoutineStart
  } how;
  Reloader::AskIn askIn;
  Journal expected;
};
void PrintTo(const CallOutsideAFrameCase& c, std::ostream* os) { *os << c.name; }

class CallOutsideAFrameTest : public testing_support::EngineFixture,
                              public testing::WithParamInterface<CallOutsideAFrameCase> {
 protected:
  Journal journal;
};

TEST_P(CallOutsideAFrameTest, ALoadAskedForFromTheStepWaitsUntilTheCallHasFinished) {
  int builds = 0;
  // The builder makes no objects. The first load logs "built 1" before the journal is cleared, so
  // "built 2" marks the reload, and a root count of 0 afterwards shows that the objects made in
  // the old scene have gone.
  int scene = SceneManager::AddScene("a", [&](Scene&) { journal.push_back("built " + std::to_string(++builds)); });
  SceneManager::LoadScene(scene);
  const CallOutsideAFrameCase& c = GetParam();
  Prefab prefab("loader", [&] {
    auto* go = GameObject::Create("loader");
    go->AddComponent<Reloader>(journal, scene, c.askIn);
    return go;
  });
  GameObject* go = nullptr;
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto attach = [&](GameObject* on) { return on->AddComponent<Reloader>(journal, scene, c.askIn); };
  journal.clear();
  switch (c.how) {
    // On an active object Awake runs inside AddComponent. The pointer it returns is dropped, as
    // the component has been freed with its scene by then.
    case CallOutsideAFrameCase::AddComponent: attach(GameObject::Create("x")); break;
    case CallOutsideAFrameCase::Activation:
      go = GameObject::Create("x");
      // Inactive before the component is added, so Awake comes out of SetActive(true) instead of
      // AddComponent.
      go->SetActive(false);
      attach(go);
      go->SetActive(true);
      break;
    case CallOutsideAFrameCase::Instantiate: Instantiate(prefab); break;
    case CallOutsideAFrameCase::InstantiateForAComponent:
      // The clone has woken, asked for the load and been freed before Instantiate returns, so
      // there is no component to hand back.
      EXPECT_EQ(Instantiate<Reloader>(prefab), nullptr) << "gone with its scene";
      break;
    case CallOutsideAFrameCase::Reparenting:
      // Under an inactive parent the component does not wake; moving the object to the top level
      // activates it, and Awake runs inside SetParent.
      go = GameObject::Create("x", hidden->transform());
      attach(go);
      go->transform()->SetParent(nullptr);
      break;
    case CallOutsideAFrameCase::Enabling: {
      go = GameObject::Create("x");
      go->SetActive(false);
      Reloader* r = attach(go);
      // Disabled while its object is inactive, the component wakes in SetActive(true) without
      // OnEnable. That step is left for SetEnabled(true), and it is the one that asks.
      r->SetEnabled(false);
      go->SetActive(true);
      r->SetEnabled(true);
      break;
    }
    case CallOutsideAFrameCase::Deactivation:
      go = GameObject::Create("x");
      attach(go);
      // OnDisable runs here, and the unload that follows does not run it again: the expected list
      // has it once, then OnDestroy.
      go->SetActive(false);
      break;
    case CallOutsideAFrameCase::RoutineStart: {
      Reloader* r = attach(GameObject::Create("x"));
      // The routine is a member of r and uses its fields, so r has to exist until StartCoroutine
      // is through with it.
      r->StartCoroutine(r->AskFromARoutine());
      break;
    }
  }
  EXPECT_EQ(journal, c.expected);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
  Frame();
}

using Ask = Reloader::AskIn;
// In the Awake cases OnEnable still follows "Awake returned": the call that was under way
// completes its steps before the old scene is torn down and "built 2" is logged.
INSTANTIATE_TEST_SUITE_P(
    Engine, CallOutsideAFrameTest,
    testing::Values(
        CallOutsideAFrameCase{"AddComponent",
                              CallOutsideAFrameCase::AddComponent,
                              Ask::Awake,
                              {"Awake", "Awake returned", "OnEnable", "OnDisable", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{"Activation",
                              CallOutsideAFrameCase::Activation,
                              Ask::Awake,
                              {"Awake", "Awake returned", "OnEnable", "OnDisable", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{"Instantiate",
                              CallOutsideAFrameCase::Instantiate,
                              Ask::Awake,
                              {"Awake", "Awake returned", "OnEnable", "OnDisable", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{"InstantiateForAComponent",
                              CallOutsideAFrameCase::InstantiateForAComponent,
                              Ask::Awake,
                              {"Awake", "Awake returned", "OnEnable", "OnDisable", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{"Reparenting",
                              CallOutsideAFrameCase::Reparenting,
                              Ask::Awake,
                              {"Awake", "Awake returned", "OnEnable", "OnDisable", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{"Enabling",
                              CallOutsideAFrameCase::Enabling,
                              Ask::OnEnable,
                              {"Awake", "OnEnable", "OnEnable returned", "OnDisable", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{"Deactivation",
                              CallOutsideAFrameCase::Deactivation,
                              Ask::OnDisable,
                              {"Awake", "OnEnable", "OnDisable", "OnDisable returned", "OnDestroy", "built 2"}},
        CallOutsideAFrameCase{
            "RoutineStart",
            CallOutsideAFrameCase::RoutineStart,
            Ask::Routine,
            {"Awake", "OnEnable", "routine", "routine returned", "OnDisable", "OnDestroy", "built 2"}}),
    [](const testing::TestParamInfo<CallOutsideAFrameCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Uses an Engine in a block of its own instead of the fixture, so that the shutdown happens inside
// the test and can be checked afterwards. builds and journal are declared outside the block
// because the destroy step still writes to the journal while the engine goes down.
TEST(SceneShutdownTest, ALoadAskedForByADestroyStepWhileTheEngineGoesDownIsDropped) {
  Journal journal;
  int builds = 0;
  {
    Engine e;
    int scene = SceneManager::AddScene("a", [&](Scene&) {
      ++builds;
      auto* p = MakeProbe(journal, "p");
      // The index is captured by value: the outer local of the same name, declared after the
      // engine, has ended its life by the time this step runs in the engine's destructor.
      p->onDestroy = [scene = 0](Probe&) { SceneManager::LoadScene(scene); };
    });
    SceneManager::LoadScene(scene);
  }
  // A load carried out during the shutdown would have run the builder again and raised this to 2.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.OnDestroy"), 1);
}

}  // namespace
