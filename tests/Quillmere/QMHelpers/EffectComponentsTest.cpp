// The small effect components: an object that ends with its animation state, a start event and a
// particle effect holder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/AnimationBehaviours/DestroyOnExit.h"
#include "Quillmere/QMHelpers/Component/ParticleSystemReference.h"
#include "Quillmere/QMHelpers/Component/StartEvents.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::AnimationBehaviours::DestroyOnExit;
using Quillmere::QMHelpers::Component::ParticleSystemReference;
using Quillmere::QMHelpers::Component::StartEvents;

namespace {

class EffectComponentsTest : public testing_support::EngineFixture {};

class Note : public StateMachineBehaviour {
 public:
  explicit Note(std::vector<std::string>& j) : _j(&j) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("enter " + s.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("exit " + s.name); }

 private:
  std::vector<std::string>* _j;
};

// The animator sits below the effect's root: the whole object that carries it goes, with its
// children, at the end of the frame in which the state is left, and the next state is not entered.
TEST_F(EffectComponentsTest, DestroyOnExitDestroysTheAnimatedObjectInsideTheExitCall) {
  std::vector<std::string> journal;
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 0.24f;
  auto controller = std::make_shared<AnimatorController>("Burst");
  int play = controller->AddState("Play", clip);
  int after = controller->AddState("After");
  controller->AddTransition(play, after).hasExitTime = true;
  controller->AddBehaviour(play, std::make_shared<DestroyOnExit>());
  controller->AddBehaviour(play, std::make_shared<Note>(journal));
  controller->AddBehaviour(after, std::make_shared<Note>(journal));

  auto* root = GameObject::Create("effect root");
  auto* animated = GameObject::Create("burst", root->transform());
  auto* child = GameObject::Create("spark", animated->transform());
  animated->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
  Ref<GameObject> burst = animated, spark = child, keep = root;
  Frames(14);
  EXPECT_TRUE(burst) << "0.24 s not yet over";
  Frame();
  EXPECT_FALSE(burst);
  EXPECT_FALSE(spark);
  EXPECT_TRUE(keep) << "only the object that carries the animator";
  EXPECT_EQ(journal, std::vector<std::string>{"enter Play"}) << "nothing runs after the exit that destroyed it";
}

TEST_F(EffectComponentsTest, StartEventsRunsItsHandlersOnceAtStart) {
  int calls = 0;
  auto* go = GameObject::Create("boot");
  auto* events = go->AddComponent<StartEvents>();
  events->onStart += [&] { ++calls; };
  EXPECT_EQ(calls, 0);
  Frames(3);
  EXPECT_EQ(calls, 1);
  // None wired: nothing to do, nothing fails.
  GameObject::Create("empty")->AddComponent<StartEvents>();
  Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(EffectComponentsTest, AParticleSystemReferenceGivesTheEffectSetInTheScene) {
  auto* effect = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
  auto* holder = GameObject::Create("holder")->AddComponent<ParticleSystemReference>(effect);
  EXPECT_EQ(holder->Particles().Get(), effect);
  EXPECT_FALSE(GameObject::Create("none")->AddComponent<ParticleSystemReference>()->Particles());
  Destroy(effect->gameObject());
  Frame();
  EXPECT_FALSE(holder->Particles()) << "tests dead once the effect is gone";
}

}  // namespace
