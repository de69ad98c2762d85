// Clip tracks on world objects (a floating label that rises and fades, an icon that grows), and
// the rest pose an animator puts back when it is switched off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimationTracksTest : public testing_support::EngineFixture {
 protected:
  // Builds Indicator > Label > Icon, with the animator on the top object. Curve paths are relative
  // to that object, which is why the icon is "Label/Icon".
  AnimationTracksTest() {
    root = GameObject::Create("Indicator");
    label = GameObject::Create("Label", root->transform())->AddComponent<TextMesh>();
    label->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    icon = GameObject::Create("Icon", label->transform())->AddComponent<SpriteRenderer>();
    icon->SetColor({0.2f, 0.4f, 0.6f, 0.8f});

    auto rise = std::make_shared<AnimationClip>();
    rise->name = "Rise";
    rise->length = 1.0f;
    // Linear takes start time, start value, end time and end value. Halfway through, at 0.5 s, the
    // five curves give y 1, label alpha 0.5, scale 1, icon alpha 0.5 and x 0.
    rise->curves.push_back({"Label", AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 2)});
    rise->curves.push_back({"Label", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0)});
    rise->curves.push_back({"Label/Icon", AnimatedProperty::Scale, AnimationCurve::Linear(0, 0.5f, 1, 1.5f)});
    rise->curves.push_back({"Label/Icon", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 1, 1)});
    rise->curves.push_back({"Label/Icon", AnimatedProperty::PositionX, AnimationCurve::Linear(0, -1, 1, 1)});
    controller = std::make_shared<AnimatorController>("Indicator");
    controller->AddTrigger("Rise");
    // "Idle" has no clip, so the objects keep their own values until the trigger fires.
    int idle = controller->AddState("Idle");
    int play = controller->AddState("Rise", rise);
    controller->AddCondition(controller->AddTransition(idle, play), AnimatorConditionMode::If, "Rise");
    animator = root->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
  }

  GameObject* root;
  TextMesh* label;
  SpriteRenderer* icon;
  std::shared_ptr<AnimatorController> controller;
  Animator* animator;
};

TEST_F(AnimationTracksTest, TracksMoveScaleAndFadeTextsAndSpritesKeepingTheirColours) {
  // The curve takes over y, so the 7 is lost, while x and z must survive.
  label->transform()->SetLocalPosition({0.25f, 7, 3});
  // The Scale track drives x and y, and the z of 4 shows that it leaves depth alone.
  icon->transform()->SetLocalScale({1, 1, 4});
  animator->SetTrigger("Rise");
  Frame();  // Idle, then Rise at time 0
  ASSERT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Rise");
  Frames(30);
  EXPECT_NEAR(label->transform()->localPosition().y, 1.0f, 1e-4f);
  EXPECT_EQ(label->transform()->localPosition().x, 0.25f) << "only the driven axis moves";
  EXPECT_EQ(label->transform()->localPosition().z, 3.0f);
  EXPECT_NEAR(label->color().a, 0.5f, 1e-4f);
  // Compared exactly: the alpha track must hand the other channels back unchanged.
  EXPECT_EQ(label->color().r, 1.0f);
  EXPECT_EQ(label->color().g, 0.5f);
  EXPECT_EQ(label->color().b, 0.25f);
  EXPECT_NEAR(icon->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(icon->transform()->localScale().y, 1.0f, 1e-4f);
  EXPECT_EQ(icon->transform()->localScale().z, 4.0f);
  EXPECT_NEAR(icon->transform()->localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(icon->color().a, 0.5f, 1e-4f);
  EXPECT_EQ(icon->color().b, 0.6f);
  // 70 frames since "Rise" began are about 1.17 s, past the clip's length of 1. It does not loop,
  // so the last values stay.
  Frames(40);
  EXPECT_NEAR(label->transform()->localPosition().y, 2.0f, 1e-4f) << "the end holds";
  EXPECT_NEAR(label->color().a, 0.0f, 1e-6f);
}

// A pooled object is put away mid-effect and shown again: it comes back as it was before the
// animator first drove it, not half faded.
TEST_F(AnimationTracksTest, SwitchedOffItPutsBackTheRestPoseUnlessTheStateIsKept) {
  struct Case {
    const char* name;
    bool keepState;
    bool restored;
  };
  // Runs in this order because the second case leaves the objects in the animated pose, which a
  // later case would have to undo.
  for (Case c : {Case{"Reset", false, true}, Case{"KeepState", true, false}}) {
    SCOPED_TRACE(c.name);
    animator->SetKeepAnimatorStateOnDisable(c.keepState);
    // The rest pose differs from the halfway pose in every value checked below, such as y 0.5
    // against 1 and alpha 0.9 against 0.5, so a check cannot pass for the wrong one.
    label->transform()->SetLocalPosition({0, 0.5f, 0});
    label->SetColor({1, 1, 1, 0.9f});
    icon->transform()->SetLocalScale({2, 3, 1});
    animator->SetTrigger("Rise");
    // One frame to enter "Rise" at time 0, then 30 frames, or 0.5 s, of playing.
    Frames(31);
    ASSERT_NEAR(label->color().a, 0.5f, 1e-4f);
    // The pose is put back within this call: the checks follow without a frame in between.
    root->SetActive(false);
    EXPECT_NEAR(label->transform()->localPosition().y, c.restored ? 0.5f : 1.0f, 1e-4f);
    EXPECT_NEAR(label->color().a, c.restored ? 0.9f : 0.5f, 1e-4f);
    EXPECT_NEAR(icon->transform()->localScale().x, c.restored ? 2.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(icon->transform()->localScale().y, c.restored ? 3.0f : 1.0f, 1e-4f);
    // The 0.8 is the icon's alpha from the constructor, as the loop does not set it at its head.
    EXPECT_NEAR(icon->color().a, c.restored ? 0.8f : 0.5f, 1e-4f);
    root->SetActive(true);
    Frame();
    // Resetting also forgets the current state, so the animator starts again in the default
    // "Idle". With the state kept it is still in "Rise".
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, c.restored ? "Idle" : "Rise");
    animator->Play("Idle");
    root->SetActive(false);
    root->SetActive(true);
    // The icon's colour is set here for the next case, since the other values are set at the head
    // of the loop.
    icon->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
  }
}

TEST_F(AnimationTracksTest, ADestroyedObjectIsNotPutBackAndANewControllerStartsFromTheRestPose) {
  animator->SetTrigger("Rise");
  Frames(31);
  // A new controller: the old one's pose is put back first.
  animator->SetRuntimeAnimatorController(controller);
  // Back to the alpha of 1 and y of 0 from before "Rise", where the halfway pose had 0.5 and 1.
  EXPECT_NEAR(label->color().a, 1.0f, 1e-4f);
  EXPECT_NEAR(label->transform()->localPosition().y, 0.0f, 1e-4f);

  animator->SetTrigger("Rise");
  Frames(31);
  Ref<GameObject> child = label->gameObject();
  // Destroying the label takes its child, the icon, with it. Both curve paths lie in this branch,
  // so the animator is left without targets.
  Destroy(label->gameObject());
  Frame();
  EXPECT_FALSE(child);
  Destroy(root);
  Frame();  // the sweep disables the animator over a hierarchy that is going: nothing is written
  // There is no value to compare: the test passes if the frames above run through.
  SUCCEED();
}

}  // namespace
