/*
 * Takes managers built on the singleton base through scene loads and frames, and checks which
 * instance survives and which engine calls reach it. The managers report through Note into a
 * journal owned by the running test, so whole call sequences can be compared. Without DontDestroy
 * the manager that wakes last takes over; with it the first one stays and later copies are
 * destroyed. A scene is registered as a function that runs again on each load and so makes fresh
 * copies. Tests step a Frame before they look for objects that should have been destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::Base::Singleton;

namespace {

// Points at the running test's journal and is null outside a test; Note then drops the line
// instead of writing to a vector that is gone.
std::vector<std::string>* g_journal = nullptr;
void Note(const std::string& s) {
  if (g_journal) g_journal->push_back(s);
}

// Leaves DontDestroy as the base has it, so it goes away with its scene.
class LocalManager : public Singleton<LocalManager> {
 public:
  std::string tag;
  explicit LocalManager(std::string t = "") : tag(std::move(t)) {}

 protected:
  void OnAwake() override { Note("OnAwake " + tag); }
};

// The counters live in the instance, so they also show that a survivor is the same object and was
// not rebuilt by a reload.
class PersistentManager : public Singleton<PersistentManager> {
 public:
  std::string tag;
  int sceneChanges = 0;
  int updates = 0;
  explicit PersistentManager(std::string t = "") : tag(std::move(t)) {}

 protected:
  bool DontDestroy() const override { return true; }
  void OnAwake() override { Note("OnAwake " + tag); }
  void OnSceneChange() override {
    ++sceneChanges;
    Note("OnSceneChange " + tag);
  }
  void Update() override { ++updates; }
};

// Notes every engine call it gets, by tag.
class WatchedPersistent : public Singleton<WatchedPersistent> {
 public:
  std::string tag;
  explicit WatchedPersistent(std::string t = "") : tag(std::move(t)) {}

 protected:
  bool DontDestroy() const override { return true; }
  void OnAwake() override { Note("OnAwake " + tag); }
  void OnSceneChange() override { Note("OnSceneChange " + tag); }
  void Start() override { Note("Start " + tag); }
  void Update() override { Note("Update " + tag); }
  void LateUpdate() override { Note("LateUpdate " + tag); }
};

class SingletonTest : public testing_support::EngineFixture {
 protected:
  std::vector<std::string> journal;
  void SetUp() override { g_journal = &journal; }
  // The engine side comes down first, while the journal is still there, because managers may still
  // call Note during teardown. Only then is the pointer cleared.
  void TearDown() override {
    EngineFixture::TearDown();
    g_journal = nullptr;
  }
};

TEST_F(SingletonTest, LaterSceneLocalDuplicateWins) {
  int scene = SceneManager::AddScene("s", [](Scene&) {
    GameObject::Create("first")->AddComponent<LocalManager>("first");
    GameObject::Create("second")->AddComponent<LocalManager>("second");
  });
  SceneManager::LoadScene(scene);
  // Both wake during the load, in creation order, and Instance names the second at once. The
  // object of the first is looked for only after the next frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnAwake first", "OnAwake second"}));
  EXPECT_EQ(LocalManager::Instance()->tag, "second");
  Frame();
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "second");
}

TEST_F(SingletonTest, FirstPersistentInstanceStaysAndHearsReloads) {
  int scene = SceneManager::AddScene("s", [](Scene&) {
    GameObject::Create("a")->AddComponent<PersistentManager>("a");
    GameObject::Create("b")->AddComponent<PersistentManager>("b");
  });
  SceneManager::LoadScene(scene);
  // The duplicate b writes nothing, not even OnAwake. The survivor hears of the very load that
  // created it, so it must be listening before that load is announced.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnAwake a", "OnSceneChange a"}));
  PersistentManager* survivor = PersistentManager::Instance();
  ASSERT_EQ(survivor->tag, "a");
  Frame();
  journal.clear();
  SceneManager::LoadScene(scene);  // the fresh copies destroy themselves
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"OnSceneChange a"}));
  EXPECT_EQ(PersistentManager::Instance(), survivor);
  // One scene change for each of the two loads and one update for each of the two frames: the
  // survivor's counts run on across the reload.
  EXPECT_EQ(survivor->sceneChanges, 2);
  EXPECT_EQ(survivor->updates, 2);
  // The survivor lives outside the active scene and both fresh copies are gone, so no roots are
  // left.
  EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

TEST_F(SingletonTest, InstanceReadBeforeTheCreationStepFindsTheManager) {
  LocalManager* seen = nullptr;
  // The reader is created before the manager, so its Awake asks for an instance that has not woken
  // yet. Instance then has to find the component in the scene.
  struct Reader : Behaviour {
    LocalManager** out;
    explicit Reader(LocalManager** o) : out(o) {}
    void Awake() override { *out = LocalManager::Instance(); }
  };
  int scene = SceneManager::AddScene("s", [&](Scene&) {
    GameObject::Create("reader")->AddComponent<Reader>(&seen);
    GameObject::Create("manager")->AddComponent<LocalManager>("m");
  });
  SceneManager::LoadScene(scene);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->tag, "m");
  // A single line shows that being found early neither skips OnAwake nor makes it run twice.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnAwake m"}));
  EXPECT_EQ(LocalManager::Instance(), seen);
}

TEST_F(SingletonTest, InactiveManagerIsFoundOnlyOnceActivated) {
  auto* go = GameObject::Create("m");
  // Switching the object off before adding the component holds back its creation step. The null
  // answer to the first Instance call must not be remembered, since the call after activation has
  // to find the manager.
  go->SetActive(false);
  go->AddComponent<LocalManager>("m");
  EXPECT_EQ(LocalManager::Instance(), nullptr);
  go->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"OnAwake m"}));
  ASSERT_NE(LocalManager::Instance(), nullptr);
}

TEST_F(SingletonTest, PersistentManagerUnderAParentMovesToTheTopLevel) {
  auto* parent = GameObject::Create("rig");
  parent->transform()->SetPosition({3, -2, 0});
  auto* go = GameObject::Create("m", parent->transform());
  go->transform()->SetLocalPosition({1, 1, 0});
  go->AddComponent<PersistentManager>("m");
  EXPECT_EQ(go->transform()->parent(), nullptr);
  // The move keeps the world position: the parent's (3, -2, 0) plus the local (1, 1, 0) gives (4,
  // -1, 0).
  EXPECT_EQ(go->transform()->position(), (Vector3{4, -1, 0}));
  EXPECT_EQ(go->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, AfterAReloadTheSceneLocalInstanceIsTheNewOne) {
  int scene = SceneManager::AddScene("s", [](Scene&) { GameObject::Create("m")->AddComponent<LocalManager>("m"); });
  SceneManager::LoadScene(scene);
  Ref<LocalManager> old = LocalManager::Instance();
  SceneManager::LoadScene(scene);
  // No frame runs in between, so the load itself must have ended the old instance. A Ref tests
  // false once its object is destroyed.
  EXPECT_FALSE(old);
  ASSERT_NE(LocalManager::Instance(), nullptr);
  EXPECT_TRUE(Ref<LocalManager>(LocalManager::Instance()));
}

TEST_F(SingletonTest, DestroyedPersistentManagerNoLongerHearsLoads) {
  int scene = SceneManager::AddScene("s", [](Scene&) {});
  auto* m = GameObject::Create("m")->AddComponent<PersistentManager>("m");
  // Taken while the manager is still subscribed, so its destruction must lower the count by
  // exactly one. A handler left behind would be called for an object that is gone.
  std::size_t handlers = SceneManager::sceneLoaded().size();
  Destroy(m->gameObject());
  Frame();
  EXPECT_EQ(SceneManager::sceneLoaded().size(), handlers - 1);
  journal.clear();
  SceneManager::LoadScene(scene);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(PersistentManager::Instance(), nullptr);
}

// The manager is found before its own creation step runs. That step must then recognise itself as
// the instance, and not as a duplicate to destroy, and still do the rest of its work.
TEST_F(SingletonTest, PersistentManagerReadBeforeItsCreationStepSurvivesASceneLoad) {
  struct Reader : Behaviour {
    WatchedPersistent** out;
    explicit Reader(WatchedPersistent** o) : out(o) {}
    void Awake() override { *out = WatchedPersistent::Instance(); }
  };
  WatchedPersistent* seen = nullptr;
  int scene = SceneManager::AddScene("s", [&](Scene&) {
    GameObject::Create("reader")->AddComponent<Reader>(&seen);
    GameObject::Create("manager")->AddComponent<WatchedPersistent>("m");
  });
  SceneManager::LoadScene(scene);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->tag, "m");
  EXPECT_EQ(journal, (std::vector<std::string>{"OnAwake m", "OnSceneChange m"}))
      << "its creation step still woke it once";
  Ref<WatchedPersistent> survivor = seen;
  EXPECT_EQ(survivor->gameObject()->scene()->name(), "DontDestroyOnLoad") << "the persistence steps still ran";
  Frame();

  journal.clear();
  // Cleared so that the check below cannot pass on the pointer from the first load.
  seen = nullptr;
  SceneManager::LoadScene(scene);
  Frame();
  ASSERT_TRUE(survivor);
  EXPECT_EQ(seen, survivor.Get()) << "the new scene's reader finds the survivor";
  EXPECT_EQ(WatchedPersistent::Instance(), survivor.Get());
  // Start is absent because it ran in the first load's frame. The fresh copy has the same tag, m,
  // so a call to it would show as an extra line here.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnSceneChange m", "Update m", "LateUpdate m"}));
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u) << "the scene's fresh copy is gone";
  EXPECT_EQ(roots[0]->name(), "reader");
}

TEST_F(SingletonTest, APersistentDuplicateNeverStartsOrSteps) {
  int load = 0;
  int scene = SceneManager::AddScene("s", [&](Scene&) {
    // The load number goes into the tags, so the survivor first1 can be told from first2, which
    // the second load makes in the same way.
    ++load;
    GameObject::Create("first")->AddComponent<WatchedPersistent>("first" + std::to_string(load));
    GameObject::Create("second")->AddComponent<WatchedPersistent>("second" + std::to_string(load));
  });
  SceneManager::LoadScene(scene);
  Frames(2);
  SceneManager::LoadScene(scene);  // both fresh copies are duplicates of the survivor
  Frames(2);
  std::vector<std::string> others;
  // Lines end with a space and the tag, so this keeps those from second1, first2 and second2.
  for (const std::string& line : journal)
    if (!line.ends_with(" first1")) others.push_back(line);
  EXPECT_TRUE(others.empty()) << "a duplicate got a call: " << testing::PrintToString(others);
  auto count = [&](const char* line) { return std::count(journal.begin(), journal.end(), line); };
  EXPECT_EQ(count("OnAwake first1"), 1);
  EXPECT_EQ(count("Start first1"), 1);
  // Two loads with two frames after each give four updates. Start and OnAwake stay at one, and
  // OnSceneChange counts the two loads.
  EXPECT_EQ(count("Update first1"), 4);
  EXPECT_EQ(count("LateUpdate first1"), 4);
  EXPECT_EQ(count("OnSceneChange first1"), 2);
  EXPECT_EQ(WatchedPersistent::Instance()->tag, "first1");
  EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

}  // namespace
