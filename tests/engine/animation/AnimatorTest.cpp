#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

class Recorder : public StateMachineBehaviour {
 public:
  explicit Recorder(Journal& j) : _j(&j) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("enter " + s.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("exit " + s.name); }

 private:
  Journal* _j;
};

class EventSink : public Behaviour, public AnimationEventReceiver {
 public:
  explicit EventSink(Journal& j) : _j(&j) {}
  bool OnAnimationEvent(const AnimationEvent& e) override {
    _j->push_back(e.functionName + "@" + std::to_string(static_cast<int>(Time::frameCount())));
    return true;
  }

 private:
  Journal* _j;
};

// The ant's controller as the game uses it: Walk with a speed multiplier, Attack on a trigger,
// back to Walk when the attack has played through.
class AnimatorTest : public testing_support::EngineFixture {
 protected:
  AnimatorTest() {
    controller = std::make_shared<AnimatorController>("Ant");
    controller->AddFloat("SpeedPercentage", 1.0f);
    controller->AddTrigger("Attack");
    controller->AddBool("Dead");
    auto walkClip = std::make_shared<AnimationClip>(AnimationClip{"walk", 0.5f, true, {{0.26f, "Step", 0, 0, {}}}});
    auto attackClip = std::make_shared<AnimationClip>(AnimationClip{"attack", 0.1f, false, {{0.0f, "Bite", 0, 0, {}}}});
    walk = controller->AddState("Walk", walkClip);
    attack = controller->AddState("Attack", attackClip, 2.0f);
    dead = controller->AddState("Dead");
    controller->SetSpeedParameter(walk, "SpeedPercentage");
    controller->AddCondition(controller->AddTransition(walk, attack), AnimatorConditionMode::If, "Attack");
    auto& back = controller->AddTransition(attack, walk);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    controller->AddCondition(controller->AddAnyStateTransition(dead), AnimatorConditionMode::If, "Dead");
    auto recorder = std::make_shared<Recorder>(journal);
    for (int s : {walk, attack, dead}) controller->AddBehaviour(s, recorder);

    auto* go = GameObject::Create("ant");
    animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    go->AddComponent<EventSink>(journal);
  }

  std::string State() const { return animator->GetCurrentAnimatorStateInfo().name; }

  Journal journal;
  std::shared_ptr<AnimatorController> controller;
  Animator* animator = nullptr;
  int walk = 0, attack = 0, dead = 0;
};

TEST_F(AnimatorTest, EntersTheDefaultStateInTheFirstStep) {
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().stateIndex, -1);
  Frame();
  EXPECT_EQ(State(), "Walk");
  EXPECT_EQ(journal, Journal{"enter Walk"});
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionConsumesIt) {
  Frame();
  animator->Play("Dead");
  journal.clear();
  animator->SetTrigger("Attack");
  Frames(3);
  // Dead has no transition on the trigger: it stays set.
  EXPECT_TRUE(animator->GetBool("Attack"));
  animator->Play("Walk");
  journal.clear();
  Frame();
  EXPECT_EQ(State(), "Attack");
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_EQ((Journal{journal.begin(), journal.begin() + 2}), (Journal{"exit Walk", "enter Attack"}));

  // ResetTrigger withdraws a trigger nobody consumed.
  animator->Play("Walk");
  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  Frame();
  EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorTest, ExitTimeAndStateSpeedDecideWhenAStateEnds) {
  Frame();
  animator->SetTrigger("Attack");
  Frame();  // Walk -> Attack
  ASSERT_EQ(State(), "Attack");
  // 0.1 s at speed 2: 0.05 s of frames, so three frames of 1/60 s play it through.
  Frames(2);
  EXPECT_EQ(State(), "Attack");
  Frame();
  EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorTest, SpeedParameterScalesTimeAndPausingStopsIt) {
  Frame();
  animator->SetFloat("SpeedPercentage", 0.5f);
  Frames(6);
  // One frame at full speed, six at half: 4/60 s of a 0.5 s clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, (4.0f / 60.0f) / 0.5f, 1e-5f);
  Time::SetTimeScale(0);
  float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
  Frames(4);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
  animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Frame();
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAndEveryLoop) {
  // Walk loops every 0.5 s with its event at 0.26 s: frames 16, 46 and 76 pass it.
  Frames(80);
  Journal steps;
  for (auto& e : journal)
    if (e.rfind("Step", 0) == 0) steps.push_back(e);
  EXPECT_EQ(steps, (Journal{"Step@16", "Step@46", "Step@76"}));

  // An event at time 0 fires on entering the state.
  journal.clear();
  animator->SetTrigger("Attack");
  Frames(4);
  int bites = 0;
  for (auto& e : journal)
    if (e.rfind("Bite", 0) == 0) ++bites;
  EXPECT_EQ(bites, 1);
}

TEST_F(AnimatorTest, AnyStateTransitionWinsAndUnknownParametersWarnOnce) {
  Frame();
  animator->SetTrigger("Attack");
  animator->SetBool("Dead", true);
  Frame();
  EXPECT_EQ(State(), "Dead");
  EXPECT_TRUE(animator->GetBool("Attack"));

  animator->SetFloat("Speed", 1);
  animator->SetFloat("Speed", 2);
  animator->SetTrigger("SpeedPercentage");  // wrong type
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AnimatorTest, DisablingResetsUnlessTheStateIsKept) {
  Frame();
  animator->SetFloat("SpeedPercentage", 0.3f);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedPercentage"), 1.0f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().stateIndex, -1);

  animator->SetKeepAnimatorStateOnDisable(true);
  Frame();
  animator->Play("Dead");
  animator->gameObject()->SetActive(false);
  animator->gameObject()->SetActive(true);
  EXPECT_EQ(State(), "Dead");
}

TEST_F(AnimatorTest, ABehaviourThatDestroysTheObjectEndsTheStep) {
  class DestroyOnExit : public StateMachineBehaviour {
   public:
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { Destroy(a.gameObject()); }
  };
  controller->AddBehaviour(attack, std::make_shared<DestroyOnExit>());
  Ref<GameObject> go = animator->gameObject();
  Frame();
  animator->SetTrigger("Attack");
  Frames(5);
  EXPECT_FALSE(go);
  EXPECT_EQ(journal.back().rfind("exit Attack", 0), 0u);
}

// A pooled object put away when its state ends: the animator's step stops there, the next state is
// not entered on the sleeping object, other animators still step, and shown again it starts over.
TEST_F(AnimatorTest, ABehaviourThatDeactivatesTheObjectOnExitEndsTheStepSafely) {
  class DeactivateOnExit : public StateMachineBehaviour {
   public:
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.gameObject()->SetActive(false); }
  };
  controller->AddBehaviour(attack, std::make_shared<DeactivateOnExit>());
  auto* other = GameObject::Create("other")->AddComponent<Animator>();
  other->SetRuntimeAnimatorController(controller);
  GameObject* go = animator->gameObject();
  Frame();
  animator->SetTrigger("Attack");
  Frame();
  ASSERT_EQ(State(), "Attack");
  journal.clear();
  Frames(3);  // the attack plays through and its exit puts the object away
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(journal.back(), "exit Attack") << "Walk is not entered";
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().stateIndex, -1);
  float before = other->GetCurrentAnimatorStateInfo().normalizedTime;
  Frame();
  EXPECT_GT(other->GetCurrentAnimatorStateInfo().normalizedTime, before) << "the other animator still steps";

  journal.clear();
  go->SetActive(true);
  Frame();
  EXPECT_EQ(State(), "Walk");
  EXPECT_EQ(journal, Journal{"enter Walk"});

  // The same through Play, which leaves the state at once.
  animator->Play("Attack");
  journal.clear();
  animator->Play("Walk");
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(journal, (Journal{"exit Attack"}));
}

}  // namespace
