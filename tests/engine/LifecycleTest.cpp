/*
 * Drives objects through creation, frames and destruction and compares the steps they report with
 * exact lists. Probes write "name.Step" into the fixture's journal, and their callbacks let a test
 * act from inside a step. Outside a frame, creating or showing an object runs Awake and OnEnable
 * at once, while Start waits for the next frame. Destroy merely marks an object; a sweep later in
 * the frame, or the unload of its scene, runs OnDisable and OnDestroy and frees it. Several tests
 * therefore run a frame and clear the journal before the part they examine.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeProbe;
using testing_support::Probe;

namespace {

class LifecycleTest : public testing_support::EngineFixture {
 protected:
  Journal journal;
  // Keeps the order of the journal and cuts the name off: "copy.Start" with tag "copy" gives
  // "Start". The dot is part of the match, so tag "p" does not pick up "parent.Awake".
  std::vector<std::string> Steps(const std::string& tag) {
    std::vector<std::string> out;
    for (auto& e : journal)
      if (e.rfind(tag + ".", 0) == 0) out.push_back(e.substr(tag.size() + 1));
    return out;
  }
};

TEST_F(LifecycleTest, SceneBuildCreatesAllObjectsBeforeAnyCreationStep) {
  int index = SceneManager::AddScene("game", [&](Scene&) {
    auto* a = MakeProbe(journal, "a");
    // Set inside the builder and still in time, because Awake is held back until the builder has
    // returned.
    a->onAwake = [&](Probe&) { journal.push_back(FindObjectOfType<Probe>() ? "found" : "missing"); };
    MakeProbe(journal, "b");
    journal.push_back("built");
  });
  SceneManager::LoadScene(index);
  EXPECT_EQ(journal, (Journal{"built", "a.Awake", "found", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  auto* go = GameObject::Create("sleeper");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>(journal, "p");
  Frames(2);
  EXPECT_TRUE(journal.empty());
  go->SetActive(true);
  EXPECT_EQ(Steps("p"), (std::vector<std::string>{"Awake", "OnEnable"}));
  Frame();
  go->SetActive(false);
  go->SetActive(true);
  Frame();
  EXPECT_EQ(Steps("p"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable",
                                                  "OnEnable", "Update", "LateUpdate"}));
  EXPECT_EQ(p->count("Awake"), 1);
}

TEST_F(LifecycleTest, ObjectShownDuringUpdateStartsBeforeTheFrameGoesOn) {
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>(journal, "h");
  auto* clicker = MakeProbe(journal, "c");
  Frame();
  journal.clear();
  // h wakes in the middle of the Update pass and gets no Update in this frame, yet its Start still
  // comes before its LateUpdate.
  clicker->onUpdate = [&](Probe&) { hidden->SetActive(true); };
  Frame();
  EXPECT_EQ(journal, (Journal{"c.Update", "h.Awake", "h.OnEnable", "h.Start", "h.LateUpdate", "c.LateUpdate"}));
}

// The cycle of a pooled copy: cloned under a holder, put away inactive, taken out again and again.
TEST_F(LifecycleTest, ACloneWakesInsideInstantiateAndStartsOncePerLifetime) {
  Transform* parentAtAwake = nullptr;
  // Running this function wakes nothing by itself: after Instantiate the journal holds one Awake,
  // which ran with the holder already set as parent.
  Prefab prefab("copy", [&] {
    auto* p = MakeProbe(journal, "copy");
    p->onAwake = [&](Probe& self) { parentAtAwake = self.transform()->parent(); };
    return p->gameObject();
  });
  auto* holder = GameObject::Create("holder");
  GameObject* copy = Instantiate(prefab, holder->transform(), true);
  EXPECT_EQ(Steps("copy"), (std::vector<std::string>{"Awake", "OnEnable"})) << "inside Instantiate";
  EXPECT_EQ(parentAtAwake, holder->transform());
  // Put away before its first frame, the copy has not started, and the two idle frames do not
  // start it either. The Start is still owed and comes in the first frame after it is taken out.
  copy->SetActive(false);
  Frames(2);
  EXPECT_EQ(Steps("copy"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));

  journal.clear();
  copy->transform()->SetParent(nullptr, true);  // inactive: no calls
  EXPECT_TRUE(journal.empty());
  copy->SetActive(true);
  Frame();
  copy->SetActive(false);
  copy->transform()->SetParent(holder->transform(), true);
  copy->SetActive(true);
  Frame();
  EXPECT_EQ(Steps("copy"), (std::vector<std::string>{"OnEnable", "Start", "Update", "LateUpdate", "OnDisable",
                                                     "OnEnable", "Update", "LateUpdate"}));

  // Under an inactive holder a clone wakes only when the holder is shown.
  journal.clear();
  // Hiding the holder disables the first copy, and the new clone stays silent. Showing it enables
  // the first copy again and then wakes the second, which is why OnEnable precedes Awake in the
  // last list.
  holder->SetActive(false);
  Instantiate(prefab, holder->transform(), true);
  EXPECT_EQ(Steps("copy"), (std::vector<std::string>{"OnDisable"})) << "only the first copy, put to sleep";
  holder->SetActive(true);
  EXPECT_EQ(Steps("copy"), (std::vector<std::string>{"OnDisable", "OnEnable", "Awake", "OnEnable"}));
}

// Every way of being destroyed mid-frame: no engine call after the mark, alive until the sweep.
enum class DestroyWhere { OtherUpdate, OwnUpdate, Routine, EventRaise, Twice };

class DestroyTiming : public LifecycleTest, public ::testing::WithParamInterface<DestroyWhere> {};

// Runs up to the yield when started and calls fn when resumed in the next frame. fn is taken by
// value so that it lives in the coroutine's frame; a reference could point at an argument gone by
// then.
Routine CallNextFrame(std::function<void()> fn) {
  co_yield nullptr;
  fn();
}

// The parameter chooses the route by which mark is reached in the second frame. The expected steps
// differ just by whether the victim's Update had come before the mark.
TEST_P(DestroyTiming, NoCallsAfterMarkAndDeadAfterSweep) {
  auto* killer = MakeProbe(journal, "killer");
  auto* victim = MakeProbe(journal, "victim");
  // A Ref turns false when its object is freed, so it can be tested after the sweep, when the bare
  // victim pointer may no longer be used.
  Ref<Probe> ref = victim;
  Signal<> raised;
  bool checkedAlive = false;
  auto mark = [&] {
    Destroy(victim->gameObject());
    checkedAlive = static_cast<bool>(ref);
  };
  raised.Subscribe([&] { mark(); });
  Frame();
  journal.clear();
  switch (GetParam()) {
    // The killer was created first and updates first, so the victim is marked before its own turn
    // and its Update is skipped.
    case DestroyWhere::OtherUpdate: killer->onUpdate = [&](Probe&) { mark(); }; break;
    case DestroyWhere::OwnUpdate: victim->onUpdate = [&](Probe&) { mark(); }; break;
    // Started outside a frame, the routine stops at its yield here and calls mark in the next
    // frame, after the Update pass but ahead of the late one: the victim logs Update and no
    // LateUpdate.
    case DestroyWhere::Routine: killer->StartCoroutine(CallNextFrame(mark)); break;
    case DestroyWhere::EventRaise: killer->onUpdate = [&](Probe&) { raised.Raise(); }; break;
    case DestroyWhere::Twice:
      killer->onUpdate = [&](Probe&) {
        mark();
        Destroy(victim->gameObject());
      };
      break;
  }
  Frame();
  EXPECT_TRUE(checkedAlive) << "still alive when just marked";
  EXPECT_FALSE(ref);
  auto steps = Steps("victim");
  if (GetParam() == DestroyWhere::OwnUpdate)
    EXPECT_EQ(steps, (std::vector<std::string>{"Update", "OnDisable", "OnDestroy"}));
  else if (GetParam() == DestroyWhere::Routine)
    EXPECT_EQ(steps, (std::vector<std::string>{"Update", "OnDisable", "OnDestroy"}));
  else EXPECT_EQ(steps, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
  // This callback would go on calling Destroy through the victim pointer, which dangles after the
  // sweep.
  killer->onUpdate = nullptr;
  Frames(2);
  EXPECT_EQ(Steps("victim").size(), steps.size());
}

// Supplies the printed value as well as the test's name suffix, so the strings must be distinct
// and made of letters, digits or underscores, as GoogleTest requires.
const char* NameOf(DestroyWhere where) {
  switch (where) {
    case DestroyWhere::OtherUpdate: return "OtherUpdate";
    case DestroyWhere::OwnUpdate: return "OwnUpdate";
    case DestroyWhere::Routine: return "Routine";
    case DestroyWhere::EventRaise: return "EventRaise";
    case DestroyWhere::Twice: return "Twice";
  }
  return "Unknown";
}
void PrintTo(DestroyWhere where, std::ostream* os) { *os << NameOf(where); }

INSTANTIATE_TEST_SUITE_P(Engine, DestroyTiming,
                         ::testing::Values(DestroyWhere::OtherUpdate, DestroyWhere::OwnUpdate, DestroyWhere::Routine,
                                           DestroyWhere::EventRaise, DestroyWhere::Twice),
                         [](const ::testing::TestParamInfo<DestroyWhere>& info) {
                           return std::string(NameOf(info.param));
                         });

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
  auto* parent = MakeProbe(journal, "parent");
  auto* child = MakeProbe(journal, "child", parent->transform());
  Ref<Probe> childRef = child;
  Frame();
  journal.clear();
  Destroy(parent->gameObject());
  Frame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(journal, (Journal{"parent.OnDisable", "parent.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyStepThatDestroysAnotherObjectIsHonouredInTheSameSweep) {
  auto* a = MakeProbe(journal, "a");
  auto* b = MakeProbe(journal, "b");
  Ref<Probe> refB = b;
  // b is marked while the sweep is already running, and the single frame below must still take it.
  a->onDestroy = [&](Probe&) { Destroy(b->gameObject()); };
  Destroy(a->gameObject());
  Frame();
  EXPECT_FALSE(refB);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  auto* p = MakeProbe(journal, "p");
  Ref<Probe> ref = p;
  // Sixty paused frames leave the countdown untouched. After that the half second has to run out
  // between the 29th and the 31st running frame; the gap keeps rounding in the summed time from
  // deciding the result.
  Destroy(p->gameObject(), 0.5f);
  Time::SetTimeScale(0.0f);
  Frames(60);
  EXPECT_TRUE(ref) << "paused game time does not advance";
  Time::SetTimeScale(1.0f);
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto* p = MakeProbe(journal, "p");
  GameObject* go = p->gameObject();
  Ref<GameObject> goRef = go;
  Ref<Probe> pRef = p;
  Destroy(p);
  Frame();
  EXPECT_TRUE(goRef);
  EXPECT_FALSE(pRef);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, DisabledBehaviourStartsOnlyWhenEnabled) {
  auto* p = MakeProbe(journal, "p");
  // The probe was awake and enabled as soon as it was made, so disabling adds OnDisable. The Start
  // still owed comes once it is enabled, in the same frame as its first Update.
  p->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Steps("p"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
  p->SetEnabled(true);
  Frame();
  EXPECT_EQ(p->count("Start"), 1);
  EXPECT_EQ(p->count("Update"), 1);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  auto* bad = MakeProbe(journal, "bad");
  MakeProbe(journal, "good");
  bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  {
    testing_support::ExpectErrors expected("boom");
    Frame();
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.LateUpdate"), 1);
}

TEST_F(LifecycleTest, TimeAdvancesByScaledAndUnscaledDelta) {
  Time::SetTimeScale(0.5f);
  // Three frames at half speed make 1.5 frame lengths of game time and 3 of real time.
  Frames(3);
  EXPECT_EQ(Time::frameCount(), 3u);
  EXPECT_FLOAT_EQ(Time::deltaTime(), kFrame * 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
  EXPECT_NEAR(Time::time(), 1.5f * kFrame, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 3 * kFrame, 1e-6);
  // A stall counts as the longest accepted frame in game time only.
  Frame(10.0f);
  // The cap is applied before the scale, so the stall gives half the maximum, while the unscaled
  // delta keeps the full 10 seconds.
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime() * 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 10.0f);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ObjectsCreatedByDestroyStepsDuringAnUnloadGoToo) {
  int scene = SceneManager::AddScene("s", [this](Scene&) {
    auto* p = MakeProbe(journal, "dying");
    // The second load unloads the first scene, and this step makes a new object in the midst of
    // that. It must go with the old scene: one destroy step logged and one root left, the probe of
    // the fresh build.
    p->onDestroy = [this](Probe&) { MakeProbe(journal, "spawned"); };
  });
  SceneManager::LoadScene(scene);
  SceneManager::LoadScene(scene);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "spawned.OnDestroy"), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

}  // namespace

namespace {

// An object that enters a subtree being destroyed, from the destroy step of another object,
// takes its disable and destroy steps, after those already running, before it is freed with it.
struct JoinCase {
  const char* name;
  // enters is the way p gets under a; by is what destroys a, either the sweep in a frame or the
  // unload of the scene.
  enum { Reparented, Created, Instantiated } enters;
  enum { Sweep, Unload } by;
  Journal expected;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinTheDestroyTest : public LifecycleTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTheDestroyTest, TheNewcomerTakesItsStepsBeforeItIsFreed) {
  const JoinCase& c = GetParam();
  Prefab prefab("p", [&] { return MakeProbe(journal, "p")->gameObject(); });
  Probe *a = nullptr, *b = nullptr, *p = nullptr;
  Ref<GameObject> newcomer;
  int scene = SceneManager::AddScene("s", [&](Scene&) {
    if (a) return;  // the reload is empty
    a = MakeProbe(journal, "a");
    b = MakeProbe(journal, "b");
  });
  int empty = SceneManager::AddScene("empty", [](Scene&) {});
  SceneManager::LoadScene(scene);
  if (c.enters == JoinCase::Reparented) {
    p = MakeProbe(journal, "p");
    newcomer = p->gameObject();
    // For the unload case p has to stand outside the scene, or it would be destroyed in its own
    // right rather than for having joined a.
    if (c.by == JoinCase::Unload) DontDestroyOnLoad(p->gameObject());
  }
  // Runs when a has already taken its OnDisable and OnDestroy, so p joins a parent whose steps are
  // over but which is not yet freed.
  b->onDestroy = [&](Probe&) {
    switch (c.enters) {
      case JoinCase::Reparented: p->transform()->SetParent(a->transform()); break;
      case JoinCase::Created: newcomer = MakeProbe(journal, "p", a->transform())->gameObject(); break;
      case JoinCase::Instantiated: newcomer = Instantiate(prefab, a->transform()); break;
    }
  };
  Frame();
  journal.clear();
  // Both are marked before the frame, so neither logs an Update in it. An unmarked p does, which
  // is why the reparented case expects its two update steps at the front.
  if (c.by == JoinCase::Sweep) {
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Frame();
  } else {
    SceneManager::LoadScene(empty);
  }
  EXPECT_EQ(journal, c.expected);
  EXPECT_FALSE(newcomer);
  Frame();
  EXPECT_EQ(journal, c.expected) << "nothing after";
}

const Journal kBefore{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"};
// Copies the shared prefix and appends: Then({"p.OnDisable", "p.OnDestroy"}) is the four steps of
// a and b followed by these two.
Journal Then(std::initializer_list<const char*> more) {
  Journal j = kBefore;
  j.insert(j.end(), more.begin(), more.end());
  return j;
}

INSTANTIATE_TEST_SUITE_P(Engine, JoinTheDestroyTest,
                         testing::Values(JoinCase{"ReparentedInTheSweep",
                                                  JoinCase::Reparented,
                                                  JoinCase::Sweep,
                                                  {"p.Update", "p.LateUpdate", "a.OnDisable", "a.OnDestroy",
                                                   "b.OnDisable", "b.OnDestroy", "p.OnDisable", "p.OnDestroy"}},
                                         JoinCase{"ReparentedInAnUnload", JoinCase::Reparented, JoinCase::Unload,
                                                  Then({"p.OnDisable", "p.OnDestroy"})},
                                         JoinCase{"CreatedInTheSweep", JoinCase::Created, JoinCase::Sweep,
                                                  Then({"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"})},
                                         JoinCase{"CreatedInAnUnload", JoinCase::Created, JoinCase::Unload,
                                                  Then({"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"})},
                                         // Placed under its destroyed parent before its creation step: it never wakes.
                                         JoinCase{"InstantiatedInTheSweep", JoinCase::Instantiated, JoinCase::Sweep,
                                                  kBefore}),
                         [](const testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

// A child taken out from under a destroyed parent stays destroyed: it goes in the sweep with its
// steps rather than being kept, marked and never called again.
TEST_F(LifecycleTest, AChildMovedOutFromUnderADestroyedParentGoesInTheSweep) {
  auto* parent = MakeProbe(journal, "parent");
  auto* child = MakeProbe(journal, "child", parent->transform());
  Ref<Probe> childRef = child;
  Frame();
  journal.clear();
  Destroy(parent->gameObject());
  // The child reaches the top level after the mark and before the sweep; the expected order is the
  // same as if it had stayed.
  child->transform()->SetParent(nullptr);
  Frame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(journal, (Journal{"parent.OnDisable", "parent.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
}

}  // namespace

namespace {

// Objects freed while they wait for their start step (their scene replaced before any frame)
// leave the others waiting in their order.
TEST_F(LifecycleTest, StartsKeepTheirOrderWhenOthersWaitingAreFreed) {
  int scene = SceneManager::AddScene("s", [this](Scene&) { MakeProbe(journal, "gone"); });
  int next = SceneManager::AddScene("next", [this](Scene&) { MakeProbe(journal, "built"); });
  SceneManager::LoadScene(scene);
  DontDestroyOnLoad(MakeProbe(journal, "first")->gameObject());
  MakeProbe(journal, "alsoGone");
  DontDestroyOnLoad(MakeProbe(journal, "second")->gameObject());
  // Outside a frame the load happens at once, freeing "gone" and "alsoGone" while four probes wait
  // for Start. "first" and "second" keep their places, "built" joins behind them and "last" comes
  // at the end.
  SceneManager::LoadScene(next);
  MakeProbe(journal, "last");
  journal.clear();
  Frame();
  Journal starts;
  for (auto& e : journal)
    if (e.ends_with(".Start")) starts.push_back(e);
  EXPECT_EQ(starts, (Journal{"first.Start", "second.Start", "built.Start", "last.Start"}));
}

}  // namespace
