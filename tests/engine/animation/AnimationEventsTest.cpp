// Clip events reach the components of the animated object that answer their function name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Answers "Hit" with its parameters, and "Step" plainly.
class Hitter : public Behaviour, public AnimationEventReceiver {
 public:
  // The handlers capture this, so they are valid only as long as the component lives.
  explicit Hitter(Journal& j, std::string tag) : _j(&j), _tag(std::move(tag)) {
    BindAnimationEvent("Hit", [this](const AnimationEvent& e) {
      _j->push_back(_tag + ".Hit " + std::to_string(e.intParameter) + " " + e.stringParameter);
      // Runs after the entry is written, so the hit stays in the journal even when the callback
      // destroys or deactivates the object.
      if (onHit) onHit();
    });
    BindAnimationEvent("Step", [this] { _j->push_back(_tag + ".Step"); });
  }
  std::function<void()> onHit;

 private:
  Journal* _j;
  std::string _tag;
};

class AnimationEventsTest : public testing_support::EngineFixture {
 protected:
  AnimationEventsTest() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Swing";
    clip->length = 0.5f;
    clip->loop = true;
    // "Hit" and "Shout" share the time 0.1, and Hitter has no handler for "Shout".
    clip->events = {{0.1f, "Hit", 0, 7, "left"}, {0.1f, "Shout", 0, 0, {}}, {0.2f, "Step", 0, 0, {}}};
    controller = std::make_shared<AnimatorController>("Swing");
    controller->AddState("Swing", clip);
    Build();
  }

  // Makes a fresh fighter around the shared controller and repoints the members at it. A test that
  // destroys the fighter calls this again. "a" is added before "b", and events reach them in that
  // order.
  void Build() {
    go = GameObject::Create("fighter");
    animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    first = go->AddComponent<Hitter>(journal, "a");
    second = go->AddComponent<Hitter>(journal, "b");
  }

  Journal journal;
  std::shared_ptr<AnimatorController> controller;
  GameObject* go;
  Animator* animator;
  Hitter* first;
  Hitter* second;
};

TEST_F(AnimationEventsTest, EachEventReachesTheReceiversOfItsNameAndAnUnansweredOneWarnsOnce) {
  // The first frame enters the state at time 0, so 13 frames play 12/60 s and just reach "Step".
  Frames(13);  // 0.2 s
  EXPECT_EQ(journal, (Journal{"a.Hit 7 left", "b.Hit 7 left", "a.Step", "b.Step"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Shout' of clip 'Swing' has no receiver"));
  journal.clear();
  second->SetEnabled(false);
  // 30 frames are one full loop of 0.5 s, from 0.2 to 0.2 again, so "Hit" and "Step" come round
  // once more.
  Frames(30);  // the next loop: a disabled receiver hears nothing, the warning is not repeated
  EXPECT_EQ(journal, (Journal{"a.Hit 7 left", "a.Step"}));
  // "Shout" has gone unanswered twice by now, with one warning in total.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AnimationEventsTest, AReceiverThatDestroysOrDeactivatesTheObjectEndsTheEvents) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> act;
  };
  for (const Case& c : {Case{"Destroy", [](GameObject* g) { Destroy(g); }},
                        Case{"Deactivate", [](GameObject* g) { g->SetActive(false); }}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    // Turns false once the object is destroyed, which tells the two cases apart below.
    Ref<GameObject> alive = go;
    first->onHit = [this, &c] { c.act(go); };
    Frames(13);
    EXPECT_EQ(journal, Journal{"a.Hit 7 left"}) << "neither the second receiver nor a later event is called";
    // Only the deactivated fighter is still alive here. Its callback is removed before it is
    // destroyed like the other.
    if (alive) {
      go->SetActive(true);
      first->onHit = nullptr;
      Destroy(go);
    }
    // Lets the pending destruction finish. After it the reference must be empty in both cases.
    Frame();
    EXPECT_FALSE(alive);
    Build();
  }
}

TEST_F(AnimationEventsTest, BindingAgainReplacesAndAnEmptyHandlerUnbinds) {
  class Rebinder : public Behaviour, public AnimationEventReceiver {
   public:
    explicit Rebinder(Journal& j) {
      // A name holds one handler, so the second "Hit" takes the place of the first. The lambdas
      // capture what j refers to, the test's journal, and stay valid after the constructor
      // returns.
      BindAnimationEvent("Hit", [&j] { j.push_back("old"); });
      BindAnimationEvent("Hit", [&j] { j.push_back("new"); });
      BindAnimationEvent("Step", [&j] { j.push_back("step"); });
      // An empty function removes the binding. Were it stored and called, it would throw
      // std::bad_function_call.
      BindAnimationEvent("Step", std::function<void()>{});
    }
  };
  AnimationEvent hit{0, "Hit", 0, 0, {}}, step{0, "Step", 0, 0, {}};
  auto* r = GameObject::Create("r")->AddComponent<Rebinder>(journal);
  // The events are handed over directly, without a clip. The result says whether a handler
  // answered.
  EXPECT_TRUE(r->OnAnimationEvent(hit));
  EXPECT_FALSE(r->OnAnimationEvent(step));
  EXPECT_EQ(journal, Journal{"new"});
}

}  // namespace
