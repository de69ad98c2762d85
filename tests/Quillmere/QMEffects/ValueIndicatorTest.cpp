// The floating value text through its pool, on the shipped template.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicator.h"
#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicatorTemplate.h"
#include "engine/assets/AssetRoot.h"
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/Quillmere/QMObjectPooler/PoolFixture.h"

using namespace engine;
using Quillmere::QMEffects::ValueIndicator::Scripts::ValueIndicator;
using Quillmere::QMEffects::ValueIndicator::Scripts::ValueIndicatorTemplate;
using Effect = ValueIndicator::Effect;

namespace {

// Hosts the frame counts of the pool returners, as a scene's camera does.
class Host : public Behaviour {};

// Brings up a display, a renderer that records its draws, one camera, and a pool holding a single
// indicator built from the shipped template. With one copy in the pool, a test that returns it
// gets the same object back, while a test that holds two makes the pool grow.
class ValueIndicatorTest : public testing_support::PoolFixture {
 protected:
  ValueIndicatorTest() {
    // 1080 x 1920 pixels over a camera of orthographic size 9.6 at the origin: 100 pixels a unit.
    engine().Install(std::make_unique<Display>(Vector2Int{1080, 1920}));
    // The raw pointer is taken before the device moves into the renderer, which then owns it; it
    // may be read only as long as the engine keeps that renderer.
    auto device = std::make_unique<RecordingRenderDevice>();
    recorder = device.get();
    engine().Install(std::make_unique<Renderer>(std::move(device)));
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->SetOrthographicSize(9.6f);
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Host>();
    templ = ValueIndicatorTemplate::Load(ValueIndicatorTemplate::ShippedFile(AssetRoot::Find()));
    MakePooler({{nullptr, templ, 1}});
  }

  // True only when the indicator is both queued and inactive, so one that is queued but still
  // shown counts as not returned.
  bool Waits(const ValueIndicator* v) const {
    for (const auto& r : QueueOf<ValueIndicator>())
      if (r.Get() == v) return !v->gameObject()->activeSelf();
    return false;
  }
  static std::string State(const ValueIndicator* v) { return v->animator->GetCurrentAnimatorStateInfo().name; }
  static Vector3 LabelPosition(const ValueIndicator* v) { return v->label->transform()->localPosition(); }
  static Vector3 LabelScale(const ValueIndicator* v) { return v->label->transform()->localScale(); }

  Prefab templ;
  RecordingRenderDevice* recorder = nullptr;
};

void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// The holder stands at x = 10 with scale 3. Had Set written a local position, x = 1 would land at
// 10 + 3 * 1 = 13 instead of 1. The scale is written locally, so 2 stays 2 although the world
// scale is 6.
TEST_F(ValueIndicatorTest, SetPlacesSizesAndWritesTheLabelAndNoneLeavesTheStateAlone) {
  struct Case {
    const char* name;
    std::optional<Color> color;
    Color shown;
  };
  const Color earlier{1.0f, 0.2f, 0.2f, 1.0f};
  const Color gold{1.0f, 0.8f, 0.1f, 0.9f};
  for (const Case& c : {Case{"WithAColour", gold, gold}, Case{"WithoutAColourTheOldOneStays", std::nullopt, earlier}}) {
    SCOPED_TRACE(c.name);
    auto* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    holder->transform()->SetLocalScale({3, 3, 3});
    ValueIndicator* v = ValueIndicator::GetFromPool(holder->transform());
    ASSERT_NE(v, nullptr);
    // A colour other than the template's white has to be there first, otherwise leaving it alone
    // and resetting it would look the same.
    v->label->SetColor(earlier);
    v->Set("+12", {1, 2, 0}, 2.0f, c.color, Effect::None, 0.5f);
    EXPECT_NEAR(v->transform()->position().x, 1.0f, 1e-5f) << "a world position, under a moved parent";
    EXPECT_NEAR(v->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_EQ(v->transform()->localScale(), (Vector3{2, 2, 2})) << "local, whatever the parent's scale";
    EXPECT_EQ(v->label->text(), "+12");
    ExpectColor(v->label->color(), c.shown);
    EXPECT_EQ(v->animator->speed(), 0.5f) << "the speed is set also without an effect";
    // The rise takes 60 frames at speed 1, so at speed 0.5 these 120 frames would span a whole
    // one; the indicator must have stayed idle through all of them.
    Frames(120);
    EXPECT_EQ(State(v), "Idle");
    EXPECT_FALSE(Waits(v)) << "no effect, no return";
    ExpectColor(v->label->color(), c.shown);
    // Without an effect nothing returns the indicator, so the test does it, before destroying the
    // holder it sits under and before the next case asks the pool again.
    v->AddToPool();
    Destroy(holder);
    Frame();
  }
}

// Each effect plays on the label, gives the indicator back when it ends, and the same indicator
// comes out again at its default state with its old colour; a trigger fired right after taking it
// starts the effect at the animator's next step.
TEST_F(ValueIndicatorTest, EachEffectPlaysAndGivesTheIndicatorBack) {
  struct Midway {
    int frames;  // after the frame that enters the effect
    float y, scale, alpha;
  };
  struct Case {
    const char* name;
    Effect effect;
    float speed;
    Midway midway;
    int framesToEnd;
  };
  // Frames pass at 60 a second. The rise lasts 1 s, so frame 30 is its middle, and double speed
  // halves the counts to 15 and 30. The growth takes 0.6 s of a 1.2 s state: at frame 18, or 0.3
  // s, the scale is 0.2 + 0.8 * 0.5 = 0.6 and the alpha 0.5.
  const Case cases[] = {
      {"MoveUpAndFadeOut", Effect::MoveUpAndFadeOut, 1.0f, {30, 0.75f, 1.0f, 0.5f}, 60},
      {"ScaleUpAndFadeIn", Effect::ScaleUpAndFadeIn, 1.0f, {18, 0.0f, 0.6f, 0.5f}, 72},
      {"MoveUpAndFadeOutAtDoubleSpeed", Effect::MoveUpAndFadeOut, 2.0f, {15, 0.75f, 1.0f, 0.5f}, 30},
  };
  const Color teal{0.1f, 0.7f, 0.6f, 1.0f};
  ValueIndicator* first = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueIndicator* v = ValueIndicator::GetFromPool();
    ASSERT_NE(v, nullptr);
    if (!first) first = v;
    EXPECT_EQ(v, first) << "one copy, taken again";
    EXPECT_EQ(LabelPosition(v).y, 0.0f) << "at rest";
    EXPECT_EQ(LabelScale(v).x, 1.0f);
    // The first round finds the template's white and sets teal. Later rounds pass no colour, so
    // teal must still be there after an effect has changed the alpha and the indicator has been
    // through the pool.
    ExpectColor(v->label->color(), &c == &cases[0] ? Color::white() : teal);
    v->Set("+3", {0, 0, 0}, 1.0f, &c == &cases[0] ? std::optional<Color>(teal) : std::nullopt, c.effect, c.speed);
    Frame();
    EXPECT_EQ(State(v), ValueIndicator::TriggerOf(c.effect));
    Frames(c.midway.frames);
    EXPECT_NEAR(LabelPosition(v).y, c.midway.y, 1e-3f);
    EXPECT_NEAR(LabelScale(v).x, c.midway.scale, 1e-3f);
    EXPECT_NEAR(LabelScale(v).y, c.midway.scale, 1e-3f);
    EXPECT_NEAR(v->label->color().a, c.midway.alpha, 1e-3f);
    EXPECT_NEAR(v->label->color().g, teal.g, 1e-6f) << "the fade keeps the colour";
    // Stops two frames before the end, then steps four to pass it: in the first case 30 + 28 = 58
    // frames and then 62, around an end at 60. The margin keeps the check from depending on the
    // exact frame of the return.
    Frames(c.framesToEnd - c.midway.frames - 2);
    EXPECT_FALSE(Waits(v)) << "still playing";
    Frames(4);
    EXPECT_TRUE(Waits(v)) << "given back when the effect's state ends";
    EXPECT_EQ(State(v), "") << "the animator starts over when it is shown again";
    // Teal has alpha 1, so this also shows that the faded alpha was put back.
    ExpectColor(v->label->color(), teal);
  }
  EXPECT_EQ(Waiting<ValueIndicator>(), 1u);
}

// Half a second into each effect, as drawn: the rising text half way up and half faded, the
// growing one on its place, larger and more opaque.
TEST_F(ValueIndicatorTest, IndicatorsMidwayThroughTheirEffectsAreDrawnAsTheEffectsSay) {
  ValueIndicator* rising = ValueIndicator::GetFromPool();
  ValueIndicator* growing = ValueIndicator::GetFromPool();
  ASSERT_NE(rising, growing) << "the pool grows by one";
  rising->Set("+5", {-2, 0, 0}, 1.0f, Color{1, 1, 0, 1}, Effect::MoveUpAndFadeOut);
  growing->Set("x2", {2, 1, 0}, 2.0f, std::nullopt, Effect::ScaleUpAndFadeIn);
  // One frame to enter the effects, then 30 frames, or 0.5 s, of play.
  Frames(31);
  auto texts = recorder->lastFrame().texts();
  ASSERT_EQ(texts.size(), 2u);
  const TextDraw& up = texts[0].text == "+5" ? texts[0] : texts[1];
  const TextDraw& in = texts[0].text == "+5" ? texts[1] : texts[0];
  EXPECT_NEAR(up.center.x, 540 - 200, 1e-2f);
  EXPECT_NEAR(up.center.y, 960 + 75, 1e-1f) << "0.75 units up";
  EXPECT_NEAR(up.color.a, 0.5f, 1e-3f);
  EXPECT_EQ(up.color.b, 0.0f);
  EXPECT_NEAR(up.lineHeight, 50, 1e-2f);
  EXPECT_NEAR(in.center.x, 540 + 200, 1e-2f);
  EXPECT_NEAR(in.center.y, 960 + 100, 1e-1f);
  float grown = 0.2f + 0.8f * (0.5f / 0.6f);
  EXPECT_NEAR(in.lineHeight, 0.5f * 2 * grown * 100, 1e-1f) << "font size times the indicator's and the effect's scale";
  EXPECT_NEAR(in.color.a, 0.5f / 0.6f, 1e-3f);
}

// Built by hand rather than taken from the pool, so that the label and the animator can be left
// null in turn. No frame runs here, so a fired trigger stays set and can be read with GetBool.
TEST_F(ValueIndicatorTest, WithoutALabelOrAnAnimatorTheOtherStepsStillRun) {
  auto* go = GameObject::Create("bare");
  auto* v = go->AddComponent<ValueIndicator>();
  auto* label = GameObject::Create("Label", go->transform())->AddComponent<TextMesh>();
  auto* animator = go->AddComponent<Animator>();
  // The controller is borrowed from the template so that the animator knows the trigger names.
  animator->SetRuntimeAnimatorController(templ.TemplateComponent<Animator>()->runtimeAnimatorController());

  v->animator = animator;
  v->Set("7", {4, 5, 0}, 3.0f, Color::black(), Effect::MoveUpAndFadeOut, 2.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "bare: no label, \"7\" is not shown"));
  EXPECT_EQ(v->transform()->position(), (Vector3{4, 5, 0}));
  EXPECT_EQ(v->transform()->localScale(), (Vector3{3, 3, 3}));
  EXPECT_TRUE(animator->GetBool("MoveUpAndFadeOut"));
  EXPECT_EQ(animator->speed(), 2.0f);

  log.Clear();
  // The local pointer still reaches the component, so the test can see that it was left untouched:
  // its speed stays 2 and does not become 0.25.
  v->animator = nullptr;
  v->label = label;
  v->Set("8", {1, 1, 0}, 1.0f, Color::black(), Effect::ScaleUpAndFadeIn, 0.25f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "bare: no animator"));
  EXPECT_EQ(label->text(), "8");
  ExpectColor(label->color(), Color::black());
  EXPECT_FALSE(animator->GetBool("ScaleUpAndFadeIn"));
  EXPECT_EQ(animator->speed(), 2.0f);

  log.Clear();
  v->animator = animator;
  // With the speed left out, 1 is used, and it replaces the earlier 2 even though the effect is
  // refused.
  v->Set("9", {1, 1, 0}, 1.0f, std::nullopt, static_cast<Effect>(7));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "effect 7 is not one it knows"));
  EXPECT_EQ(animator->speed(), 1.0f);
}

TEST_F(ValueIndicatorTest, ATemplatesLabelMayHaveAnOutline) {
  EXPECT_EQ(ValueIndicator::GetFromPool()->label->outlineWidth(), 0.0f) << "the shipped one has none";
  std::ifstream in(ValueIndicatorTemplate::ShippedFile(AssetRoot::Find()));
  std::stringstream shipped;
  shipped << in.rdbuf();
  std::string text = shipped.str();
  const std::string from = R"("fontSize": 0.5)";
  auto at = text.find(from);
  // Stops here if the shipped text no longer has this wording, since replacing at npos would throw
  // out_of_range.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), R"("fontSize": 0.5, "outlineWidth": 0.04, "outlineColor": [0.1, 0, 0, 1])");
  GameObject* copy = Instantiate(ValueIndicatorTemplate::FromJson(JsonReader::Parse(text, "ValueIndicator.json")));
  auto* label = copy->GetComponent<ValueIndicator>()->label.Get();
  EXPECT_EQ(label->outlineWidth(), 0.04f);
  ExpectColor(label->outlineColor(), {0.1f, 0, 0, 1});
}

TEST_F(ValueIndicatorTest, ATemplateWithABadFieldIsRefusedByName) {
  std::ifstream in(ValueIndicatorTemplate::ShippedFile(AssetRoot::Find()));
  std::stringstream shipped;
  shipped << in.rdbuf();
  struct Case {
    const char* name;
    std::string from, to;
    const char* field;
  };
  // Each case swaps one piece of the shipped text, at the first place where it occurs, and names
  // the field expected in the error. The outline is bounded on both sides: -0.1 is below zero, and
  // 0.6 is more than the font size of 0.5.
  const Case cases[] = {
      {"NoFontSize", R"("fontSize": 0.5)", R"("fontSize": 0)", "label.fontSize"},
      {"UnknownBehaviour", R"("type": "AddToPoolOnExit")", R"("type": "AddToPool")",
       "animator.states[1].behaviours[0].type"},
      {"ColourOutOfRange", "[1, 1, 1, 1]", "[1, 2, 1, 1]", "label.color[1]"},
      {"NegativeOutline", R"("fontSize": 0.5)", R"("fontSize": 0.5, "outlineWidth": -0.1)", "label.outlineWidth"},
      {"OutlineWiderThanTheLine", R"("fontSize": 0.5)", R"("fontSize": 0.5, "outlineWidth": 0.6)",
       "label.outlineWidth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = shipped.str();
    auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    try {
      ValueIndicatorTemplate::FromJson(JsonReader::Parse(text, "ValueIndicator.json"));
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.field(), c.field) << e.what();
    }
  }
}

}  // namespace
