/*
 * Checks an object pool from its declarations to its tear-down: copies are made up front, handed
 * out, given back and queued again. Each test declares its pools from templates, then looks at the
 * queue for a class and at a journal in which the copies note their lifecycle steps. Queues are
 * keyed by class and served in the order of waiting, and a class with an empty queue gets a fresh
 * clone of its template. Much of the rest concerns awkward moments, such as no pooler, a pooler
 * not yet initialized, copies that died, copies given back twice, and a pooler destroyed in the
 * same frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "Quillmere/QMObjectPooler/ObjectPooler.h"
#include "tests/Quillmere/QMObjectPooler/PoolFixture.h"

using namespace engine;
using PoolSamples::Coin;
using PoolSamples::Gem;
using PoolSamples::GoldCoin;
using Quillmere::QMObjectPooler::PoolingBehaviour;

namespace {

// An empty component whose only task is to run the coroutines of the delayed Add.
class Host : public Behaviour {};

class ObjectPoolerTest : public testing_support::PoolFixture {
 protected:
  Transform* PoolParentOf(const char* name) {
    // Looks for the pool's parent by name among the children of the pooler. A missing one is
    // reported without ending the test, so the result may be null.
    Transform* t = pooler->transform()->Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
};

TEST_F(ObjectPoolerTest, InitializeMakesTheDeclaredCopiesInactiveUnderAParentNamedAfterTheClass) {
  GameObject* poolerObject = GameObject::Create("holder of the pooler");
  // The offset of (10, 0, 0) makes the pool parent's placement visible: with the holder at the
  // origin, a parent kept in the world and one kept in local terms would both read (0, 0, 0).
  poolerObject->transform()->SetPosition({10, 0, 0});
  Prefab coin = Template<Coin>("coin", {2, 3, 0}, 45);
  // The last argument holds back the initialization, so the pooler can be placed under its holder
  // first and the state before Initialize() can be checked.
  MakePooler({{nullptr, coin, 3}, {nullptr, Template<Gem>("gem"), 0}}, false);
  pooler->transform()->SetParent(poolerObject->transform(), false);
  EXPECT_FALSE(pooler->IsInitialized());
  pooler->Initialize();

  EXPECT_TRUE(pooler->IsInitialized());
  EXPECT_EQ(pooler->PoolDictionary.size(), 2u);
  EXPECT_EQ(Waiting<Gem>(), 0u);
  ASSERT_EQ(Waiting<Coin>(), 3u);
  Transform* parent = PoolParentOf("Coin Pool");
  EXPECT_NE(PoolParentOf("Gem Pool"), nullptr);
  EXPECT_EQ(parent->position(), (Vector3{0, 0, 0})) << "made at the origin, kept in the world";
  // The reference is taken from the asset itself, not from a copy, so the check below sees what
  // Initialize() wrote back into the declaration.
  Pool& declaration = *asset->begin();
  EXPECT_EQ(declaration.parent.Get(), parent->gameObject()) << "written into the asset";
  for (const auto& copy : QueueOf<Coin>()) {
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), parent);
    EXPECT_EQ(copy->transform()->position(), (Vector3{2, 3, 0})) << "the template's world placement";
    EXPECT_FLOAT_EQ(copy->transform()->rotation(), 45.0f);
  }
  // An active template's clones wake under the parent before they are put to sleep.
  EXPECT_EQ(Steps("coin"), (Journal{"Awake", "OnEnable", "OnDisable", "Awake", "OnEnable", "OnDisable", "Awake",
                                    "OnEnable", "OnDisable"}));
  EXPECT_EQ(QueueOf<Coin>().front()->GetComponent<Coin>()->parentAtEnable, parent);

  pooler->Initialize();
  EXPECT_EQ(Waiting<Coin>(), 3u) << "a second Initialize does nothing";
  EXPECT_EQ(parent->childCount(), 3);
}

TEST_F(ObjectPoolerTest, ADeclarationThatCannotBeBuiltIsLoggedAndTheOthersAreBuilt) {
  Prefab bare("bare", [] { return GameObject::Create("bare"); });
  {
    // Of the four declarations two can't be built: the second Coin, because the class already has
    // a pool, and the bare template, because nothing on it can be pooled. The Gem declaration
    // comes last, so its two copies show that the building went on after both errors.
    testing_support::ExpectErrors expected(
        std::vector<std::string>{"PoolSamples::Coin already has a pool", "'bare' carries no PoolingBehaviour"});
    MakePooler({{nullptr, Template<Coin>("coin"), 1},
                {nullptr, Template<Coin>("another coin"), 2},
                {nullptr, bare, 1},
                {nullptr, Template<Gem>("gem"), 2}});
  }
  EXPECT_TRUE(pooler->IsInitialized());
  EXPECT_EQ(Waiting<Coin>(), 1u);
  EXPECT_EQ(Waiting<Gem>(), 2u);
  EXPECT_EQ(Steps("another coin").size(), 0u) << "no copies of a declaration that is left out";
  pooler->Initialize();  // not retried: no second error
  EXPECT_EQ(Waiting<Gem>(), 2u);
}

TEST_F(ObjectPoolerTest, GetActivatesTheLongestWaitingCopyWhereItWaitsThenPlacesIt) {
  MakePooler({{nullptr, Template<Coin>("coin", {2, 3, 0}, 45), 2}});
  Transform* poolParent = PoolParentOf("Coin Pool");
  // The front of the queue is remembered before the Get, so the test can tell the longest waiting
  // copy from the other one, which looks the same.
  Ref<Coin> first = QueueOf<Coin>().front().Get()->GetComponent<Coin>();
  auto* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({5, 5, 0});
  holder->transform()->SetLocalScale({3, 3, 1});
  // Drops the steps the copies went through while the pool was built, so the journal below starts
  // with the taking.
  journal.clear();

  Coin* coin = Coin::GetFromPool(holder->transform());
  ASSERT_EQ(coin, first.Get());
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  // parentAtEnable holds the parent seen in OnEnable. It is still the pool's parent, so code in
  // OnEnable can't rely on the new one; OnGetFromPool comes later.
  EXPECT_EQ(coin->parentAtEnable, poolParent) << "enabled before it moves";
  EXPECT_EQ(coin->transform()->parent(), holder->transform());
  EXPECT_EQ(coin->transform()->localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(coin->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(journal, (Journal{"coin.OnEnable", "coin.OnGetFromPool"}));
  EXPECT_EQ(Waiting<Coin>(), 1u);
  // Start hasn't run for a copy that was put to sleep while the pool was built. It comes in the
  // first frame after the copy is activated, thus after OnGetFromPool.
  Frame();
  EXPECT_EQ(Steps("coin"), (Journal{"OnEnable", "OnGetFromPool", "Start"}));
}

// Position and scale are reset either way; only the rotation follows worldPositionStays.
struct PlacementCase {
  const char* name;
  // Passed on as the second argument of Get. When true, the copy keeps its rotation in the world;
  // when false, it keeps its rotation relative to the parent.
  bool worldPositionStays;
  float worldRotation;
};

class GetPlacement : public testing_support::PoolFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(GetPlacement, ResetsPositionAndScaleAndKeepsTheRotationAsAsked) {
  MakePooler({{nullptr, Template<Coin>("coin", {2, 3, 0}, 45), 1}});
  auto* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({5, 5, 0});
  holder->transform()->SetRotation(30);
  holder->transform()->SetLocalScale({2, 2, 1});
  Coin* coin = ObjectPooler::Get<Coin>(holder->transform(), GetParam().worldPositionStays);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->transform()->localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(coin->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_NEAR(coin->transform()->rotation(), GetParam().worldRotation, 1e-4);
}

// The template is turned by 45 degrees and the holder by 30. Keeping the local value gives 30 + 45
// = 75 in the world. Keeping the world value leaves 45, which is 15 relative to the holder.
INSTANTIATE_TEST_SUITE_P(ObjectPooler, GetPlacement,
                         ::testing::Values(PlacementCase{"KeepingLocalValues", false, 75.0f},
                                           PlacementCase{"KeepingWorldValues", true, 45.0f}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ObjectPoolerTest, AnEmptyQueueClonesTheTemplateAtTheTopLevelAndGrowsByWhatCameBack) {
  MakePooler({{nullptr, Template<Coin>("coin", {2, 3, 0}), 0}});
  EXPECT_EQ(Waiting<Coin>(), 0u);
  Coin* a = ObjectPooler::Get<Coin>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parentAtEnable, nullptr) << "woke at the top level";
  EXPECT_EQ(Steps("coin"), (Journal{"Awake", "OnEnable", "OnGetFromPool"}));
  Coin* b = ObjectPooler::Get<Coin>();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Both clones were made outside the pool, yet they are queued like built copies. The pool
  // declared with 0 copies so grows to the 2 that were in use together, and hands them out again
  // in the order of their return.
  a->AddToPool();
  b->AddToPool();
  EXPECT_EQ(Waiting<Coin>(), 2u);
  EXPECT_EQ(ObjectPooler::Get<Coin>(), a) << "the one that has waited longest";
  EXPECT_EQ(ObjectPooler::Get<Coin>(), b);
}

TEST_F(ObjectPoolerTest, AddDeactivatesAndQueuesUnderThePoolParentKeepingTheWorldPlacement) {
  MakePooler({{nullptr, Template<Coin>("coin"), 1}});
  auto* holder = GameObject::Create("holder");
  Coin* coin = ObjectPooler::Get<Coin>(holder->transform());
  // Moved and turned while under the holder, so the check on the world placement would notice a
  // copy that was reset or shifted on its way back to the pool's parent.
  coin->transform()->SetPosition({7, 8, 0});
  coin->transform()->SetRotation(20);
  journal.clear();
  ObjectPooler::Add(coin);
  // OnAddToPool comes before OnDisable, so that hook still runs on an active object.
  EXPECT_EQ(journal, (Journal{"coin.OnAddToPool", "coin.OnDisable"}));
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_EQ(coin->transform()->parent(), PoolParentOf("Coin Pool"));
  EXPECT_EQ(coin->transform()->position(), (Vector3{7, 8, 0}));
  EXPECT_FLOAT_EQ(coin->transform()->rotation(), 20.0f);
  EXPECT_EQ(Waiting<Coin>(), 1u);
}

TEST_F(ObjectPoolerTest, QueuesAreKeyedByTheExactClassAndParentsFoundByItFirst) {
  // The derived class is declared first: with an is-a match alone it would serve Coin too.
  MakePooler({{nullptr, Template<GoldCoin>("gold"), 1}, {nullptr, Template<Coin>("coin"), 0}});
  EXPECT_EQ(Waiting<GoldCoin>(), 1u);
  EXPECT_EQ(Waiting<Coin>(), 0u);

  Coin* plain = ObjectPooler::Get<Coin>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(typeid(*plain), typeid(Coin)) << "an empty Coin queue clones the Coin template";
  plain->AddToPool();
  EXPECT_EQ(plain->transform()->parent(), PoolParentOf("Coin Pool"));

  // The gold copy leaves the GoldCoin queue here but goes back through the base it inherits from
  // Coin. It ends in Coin's queue beside the plain one, which makes 2 there and 0 in its own.
  GoldCoin* gold = ObjectPooler::Get<GoldCoin>();
  ASSERT_NE(gold, nullptr);
  gold->AddToPool();  // PoolingBehaviour<Coin>: Coin's queue
  EXPECT_EQ(Waiting<Coin>(), 2u);
  EXPECT_EQ(Waiting<GoldCoin>(), 0u);
  EXPECT_EQ(gold->transform()->parent(), PoolParentOf("Coin Pool"));
}

TEST_F(ObjectPoolerTest, WithoutAQueueGetReturnsNoneSilentlyAndAddDestroysAfterOnAddToPool) {
  MakePooler({{nullptr, Template<Coin>("coin"), 1}});
  // Neither class was declared, so the answer is null. There is no fallback from GoldCoin to the
  // Coin queue, and no warning, so callers have to check the result.
  EXPECT_EQ(ObjectPooler::Get<Gem>(), nullptr);
  EXPECT_EQ(ObjectPooler::Get<GoldCoin>(), nullptr) << "a subclass has no queue of its own";
  EXPECT_TRUE(log.lines().empty());

  auto* gem = GameObject::Create("gem")->AddComponent<Gem>();
  // A Ref to the object, not a plain pointer, because it is read again after the object has been
  // destroyed.
  Ref<GameObject> gemObject = gem->gameObject();
  gem->AddToPool();
  EXPECT_TRUE(gemObject) << "destroyed at the end of the frame";
  Frame();
  EXPECT_FALSE(gemObject);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ObjectPoolerTest, ACopyGivenBackTwiceIsQueuedOnceAndNeverHandedToTwoUsers) {
  MakePooler({{nullptr, Template<Coin>("coin"), 0}});
  Coin* coin = ObjectPooler::Get<Coin>();
  coin->AddToPool();
  journal.clear();
  coin->AddToPool();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already waiting in its pool"));
  EXPECT_TRUE(journal.empty()) << "no second OnAddToPool";
  EXPECT_EQ(Waiting<Coin>(), 1u);
  Coin* first = ObjectPooler::Get<Coin>();
  // The single queued entry went to the first call, so the second has to clone. Had the copy been
  // queued twice, both calls would have returned the same object.
  Coin* second = ObjectPooler::Get<Coin>();
  EXPECT_EQ(first, coin);
  EXPECT_NE(second, coin);
}

TEST_F(ObjectPoolerTest, ACopyThatDiedWhileWaitingIsSkipped) {
  MakePooler({{nullptr, Template<Coin>("coin"), 3}});
  Ref<Coin> freed = QueueOf<Coin>()[0]->GetComponent<Coin>();
  Ref<Coin> doomed = QueueOf<Coin>()[1]->GetComponent<Coin>();
  Ref<Coin> alive = QueueOf<Coin>()[2]->GetComponent<Coin>();
  // The first copy is fully gone after the frame, while the second is only marked when Get runs.
  // Both kinds of dead entry must be passed over in a single call, and they leave the queue on the
  // way: only the third copy is returned and 0 remain.
  Destroy(freed->gameObject());
  Frame();
  Destroy(doomed->gameObject());  // marked, freed only at the end of this frame
  EXPECT_EQ(ObjectPooler::Get<Coin>(), alive.Get());
  EXPECT_EQ(Waiting<Coin>(), 0u);
}

TEST_F(ObjectPoolerTest, AddOfADestroyedObjectDoesNothingAndLogsNothing) {
  MakePooler({{nullptr, Template<Coin>("coin"), 0}});
  Ref<Coin> coin = ObjectPooler::Get<Coin>();
  Destroy(coin->gameObject());
  // The object still exists here and its pointer is valid, but it is already marked for
  // destruction. After the frame the Ref stands for an object that is gone, and the last call
  // passes a plain null. None of the three may queue anything or run OnAddToPool.
  ObjectPooler::Add(coin.Get());  // marked
  Frame();
  ObjectPooler::Add(coin);  // freed
  ObjectPooler::Add<Coin>(nullptr);
  EXPECT_EQ(Waiting<Coin>(), 0u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "coin.OnAddToPool"), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ObjectPoolerTest, WithoutAPoolerEveryOperationWarnsAndDoesNothing) {
  auto* coin = GameObject::Create("coin")->AddComponent<Coin>(&journal);
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  journal.clear();
  EXPECT_EQ(ObjectPooler::Get<Coin>(), nullptr);
  ObjectPooler::Add(coin);
  host->StartCoroutine(ObjectPooler::Add(coin, 0.1f));
  // Ten frames are about 0.17 s, longer than the delay of 0.1 s, so the delayed Add has had its
  // turn and its warning is the third.
  Frames(10);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is no Instance of ObjectPooler"));
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "coin.OnAddToPool"), 0);
}

TEST_F(ObjectPoolerTest, BeforeInitializeGetAndAddWarnAndActAsIfThereWereNoQueue) {
  MakePooler({{nullptr, Template<Coin>("coin"), 1}}, false);
  auto* coin = GameObject::Create("loose coin")->AddComponent<Coin>(&journal);
  Ref<GameObject> coinObject = coin->gameObject();
  // One warning comes from this Get and one from the Add below. The loose coin then meets the same
  // fate as an object without a queue: OnAddToPool runs and it is destroyed at the end of the
  // frame.
  EXPECT_EQ(ObjectPooler::Get<Coin>(), nullptr);
  ObjectPooler::Add(coin);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not initialized"));
  EXPECT_EQ(Steps("loose coin").back(), "OnAddToPool");
  Frame();
  EXPECT_FALSE(coinObject);
}

TEST_F(ObjectPoolerTest, GetPoolRaisesTheMissingClassWhenTheDeclarationsChangedAfterInitialize) {
  MakePooler({{nullptr, Template<Coin>("coin"), 0}});
  // The Coin queue still exists but is empty, so Get must clone and looks for the template among
  // the declarations. With those removed it throws a logic_error that names the class. With a
  // waiting copy the declarations might not be needed, so the pool is declared with 0.
  pooler->PoolsCollection.clear();
  try {
    ObjectPooler::Get<Coin>();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "There is no PoolSamples::Coin in pool");
  }
}

TEST_F(ObjectPoolerTest, AnObjectThatIsNotTheClassOfItsOwnBaseStaysWhereItIs) {
  // Claims Coin as its pooled class without deriving from it, which the template can't prevent at
  // compile time. Giving it back must not put it in Coin's queue, where a later Get would hand it
  // out as a Coin.
  class Impostor : public PoolingBehaviour<Coin> {};
  MakePooler({{nullptr, Template<Coin>("coin"), 0}});
  auto* impostor = GameObject::Create("impostor")->AddComponent<Impostor>();
  impostor->AddToPool();
  EXPECT_TRUE(impostor->gameObject()->activeSelf());
  EXPECT_EQ(Waiting<Coin>(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ObjectPoolerTest, ADelayedAddGivesBackAfterGameTimeUnlessTheCopyWasTakenAgain) {
  MakePooler({{nullptr, Template<Coin>("coin"), 0}});
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  Coin* coin = ObjectPooler::Get<Coin>();
  // Half a second is 30 frames of 1/60 s. The 60 paused frames add nothing, the copy is still out
  // after 29 running ones, and two more leave room for rounding at the boundary.
  host->StartCoroutine(ObjectPooler::Add(coin, 0.5f));
  Time::SetTimeScale(0.0f);
  Frames(60);
  EXPECT_TRUE(coin->gameObject()->activeSelf()) << "paused";
  Time::SetTimeScale(1.0f);
  Frames(29);
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  Frames(2);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_EQ(Waiting<Coin>(), 1u);

  // Given back early and taken out again: the old timer leaves the new taking alone.
  coin = ObjectPooler::Get<Coin>();
  host->StartCoroutine(ObjectPooler::Add(coin, 0.5f));
  // The copy goes back and out again while the timer runs. It is the same object and active again,
  // so the timer can't judge by those two facts; it has to notice that this is a new taking. The
  // 40 frames that follow outlast its 30.
  coin->AddToPool();
  ASSERT_EQ(ObjectPooler::Get<Coin>(), coin);
  Frames(40);
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace

namespace {

// A pooled copy given back by the destroy step of another object while the pooler goes too.
class Shell : public PoolingBehaviour<Shell> {
 public:
  // The journal is only pointed to and is written to from OnDestroy, so it must still exist when
  // the shell is torn down.
  explicit Shell(PoolSamples::Journal* journal) : _journal(journal) {}

 protected:
  void OnDisable() override { _journal->push_back("shell.OnDisable"); }
  void OnDestroy() override { _journal->push_back("shell.OnDestroy"); }

 private:
  PoolSamples::Journal* _journal;
};

class GivesBackOnDestroy : public Behaviour {
 public:
  Ref<Shell> shell;

 protected:
  void OnDestroy() override {
    // The Ref is tested first, since the shell may already be gone when this runs. AddToPool is
    // then called in the middle of a tear-down, which is the moment under test.
    if (shell) shell->AddToPool();
  }
};

struct GiveBackCase {
  const char* name;
  // True when the giver and the pooler go with their scene, false when both are destroyed one by
  // one in a running scene.
  bool byUnload;
};
void PrintTo(const GiveBackCase& c, std::ostream* os) { *os << c.name; }

class GivenBackWhileThePoolGoesTest : public testing_support::PoolFixture,
                                      public testing::WithParamInterface<GiveBackCase> {};

TEST_P(GivenBackWhileThePoolGoesTest, TheCopyIsDestroyedWithItsSteps) {
  GivesBackOnDestroy* giver = nullptr;
  int scene = SceneManager::AddScene("s", [&](Scene&) {
    if (pooler) return;
    MakePooler({{nullptr, Template<Shell>("shell"), 1}});
    giver = GameObject::Create("giver")->AddComponent<GivesBackOnDestroy>();
  });
  int empty = SceneManager::AddScene("empty", [](Scene&) {});
  SceneManager::LoadScene(scene);
  Ref<Shell> shell = ObjectPooler::Get<Shell>();
  ASSERT_TRUE(shell);
  giver->shell = shell;
  // Moves the shell out of the scene, so the unload doesn't take it along by itself. If it is gone
  // afterwards, giving it back to the vanishing pool is what destroyed it.
  if (GetParam().byUnload) DontDestroyOnLoad(shell->gameObject());
  Frame();
  journal.clear();
  if (GetParam().byUnload) {
    SceneManager::LoadScene(empty);
  } else {
    // The pooler is marked before the giver, so it is already on its way out when the giver's
    // OnDestroy gives the shell back at the end of the frame.
    Destroy(pooler->gameObject());
    Destroy(giver->gameObject());
    Frame();
  }
  EXPECT_FALSE(shell);
  // Each step must appear once and in this order: the shell is neither left waiting under a dead
  // pool nor destroyed without being disabled first.
  EXPECT_EQ(journal, (Journal{"shell.OnDisable", "shell.OnDestroy"}));
}

INSTANTIATE_TEST_SUITE_P(ObjectPooler, GivenBackWhileThePoolGoesTest,
                         testing::Values(GiveBackCase{"InTheSweep", false}, GiveBackCase{"InAnUnload", true}),
                         [](const testing::TestParamInfo<GiveBackCase>& info) { return std::string(info.param.name); });

}  // namespace
