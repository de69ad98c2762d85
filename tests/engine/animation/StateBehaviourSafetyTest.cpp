// State behaviours that end the animated object's part inside their own call: destroying it,
// deactivating it (with or without keeping the animator's state) or disabling the animator, on
// enter, update and exit. The step ends there: no later behaviour of the list is called, no state
// is entered, nothing is read from the object afterwards (run under the sanitizers).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;
enum class Hook { Enter, Update, Exit };

class Recorder : public StateMachineBehaviour {
 public:
  explicit Recorder(Journal& j) : _j(&j) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("enter " + s.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("update " + s.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { _j->push_back("exit " + s.name); }

 private:
  Journal* _j;
};

class Actor : public StateMachineBehaviour {
 public:
  Actor(Hook hook, std::function<void(Animator&)> act) : _hook(hook), _act(std::move(act)) {}
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { Run(Hook::Enter, a); }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override { Run(Hook::Update, a); }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { Run(Hook::Exit, a); }

 private:
  void Run(Hook hook, Animator& a) {
    if (hook == _hook) _act(a);
  }
  Hook _hook;
  std::function<void(Animator&)> _act;
};

struct Action {
  const char* name;
  std::function<void(Animator&)> act;
  bool keepState;
};

struct Case {
  const char* name;
  Hook hook;
  const char* actsIn;  // the state whose behaviour acts, before the recorder
  Journal journal;     // what the recorder saw in the frame that acted
};

class StateBehaviourSafetyTest : public testing_support::EngineFixture {};

TEST_F(StateBehaviourSafetyTest, ABehaviourEndingTheObjectsPartEndsTheStepThere) {
  const Action actions[] = {
      {"Destroy", [](Animator& a) { Destroy(a.gameObject()); }, false},
      {"Deactivate", [](Animator& a) { a.gameObject()->SetActive(false); }, false},
      {"DeactivateKeepingState", [](Animator& a) { a.gameObject()->SetActive(false); }, true},
      {"DisableAnimator", [](Animator& a) { a.SetEnabled(false); }, false},
      {"DestroyAnimatorOnly", [](Animator& a) { Destroy(&a); }, false},
  };
  const Case cases[] = {
      {"OnEnter", Hook::Enter, "B", {"update A", "exit A"}},
      {"OnUpdate", Hook::Update, "A", {}},
      {"OnExit", Hook::Exit, "A", {"update A"}},
  };
  for (const Action& action : actions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(action.name) + " " + c.name);
      Journal journal;
      auto controller = std::make_shared<AnimatorController>("Safety");
      controller->AddTrigger("Go");
      int a = controller->AddState("A");
      int b = controller->AddState("B");
      controller->AddCondition(controller->AddTransition(a, b), AnimatorConditionMode::If, "Go");
      controller->AddTransition(b, a).hasExitTime = true;
      bool armed = false;
      auto act = [&](Animator& animator) {
        if (armed) action.act(animator);
      };
      int acting = std::string(c.actsIn) == "A" ? a : b;
      controller->AddBehaviour(acting, std::make_shared<Actor>(c.hook, act));
      auto recorder = std::make_shared<Recorder>(journal);
      controller->AddBehaviour(a, recorder);
      controller->AddBehaviour(b, recorder);

      auto* go = GameObject::Create("animated");
      auto* animator = go->AddComponent<Animator>();
      animator->SetKeepAnimatorStateOnDisable(action.keepState);
      animator->SetRuntimeAnimatorController(controller);
      Ref<GameObject> alive = go;
      Ref<Animator> animatorAlive = animator;
      Frame();
      ASSERT_EQ(animator->GetCurrentAnimatorStateInfo().name, "A");
      journal.clear();
      armed = true;
      animator->SetTrigger("Go");
      Frame();
      EXPECT_EQ(journal, c.journal);
      armed = false;
      journal.clear();
      Frames(3);
      EXPECT_EQ(journal, Journal{}) << "the animator no longer steps";
      if (animatorAlive) {
        EXPECT_FALSE(animator->isActiveAndEnabled());
      }
      if (animatorAlive && !action.keepState) {
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().stateIndex, -1);
      }
      Destroy(alive);
      Frame();
    }
  }
}

// Play leaves and enters at once, inside the caller's call: a behaviour that destroys the object
// on exit keeps the next state from being entered there too.
TEST_F(StateBehaviourSafetyTest, PlayStopsWhenTheExitCallDestroysTheObject) {
  Journal journal;
  auto controller = std::make_shared<AnimatorController>("Safety");
  int a = controller->AddState("A");
  int b = controller->AddState("B");
  controller->AddBehaviour(a, std::make_shared<Actor>(Hook::Exit, [](Animator& x) { Destroy(x.gameObject()); }));
  auto recorder = std::make_shared<Recorder>(journal);
  controller->AddBehaviour(a, recorder);
  controller->AddBehaviour(b, recorder);
  auto* animator = GameObject::Create("animated")->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(controller);
  Frame();
  journal.clear();
  animator->Play("B");
  EXPECT_EQ(journal, Journal{});
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "A");
}

}  // namespace
