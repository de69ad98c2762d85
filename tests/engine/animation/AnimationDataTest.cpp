// Animator controllers read from JSON data: what the data says is what plays, and a bad field is
// named.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationData.h"
#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Adds step on each exit, so the total shows both that the number was read from the data and how
// often the state was left.
class Counting : public StateMachineBehaviour {
 public:
  explicit Counting(int step) : step(step) {}
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { exits += step; }
  int step;
  int exits = 0;
};

// "Shown" comes first and so has index 0, while the default state is "Idle" at index 1. The
// transition in "Shown" names "Idle" before the text defines it.
constexpr const char* kPopup = R"({
  "name": "Popup",
  "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Rate", "type": "Float", "default": 2}],
  "defaultState": "Idle",
  "states": [
    {"name": "Shown", "speedParameter": "Rate", "behaviours": [{"type": "Counting", "step": 3}],
     "clip": {"name": "Fade", "length": 1,
              "curves": [{"path": "Label", "property": "Alpha", "keys": [[0, 0], [0.5, 1], [1, 0.5]]},
                         {"property": "ScaleY", "keys": [[0, 1, 0, 0], [1, 2, 0, 0]]}],
              "events": [{"time": 0.25, "functionName": "Half", "int": 4}]},
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Idle"}
  ],
  "anyStateTransitions": [{"to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]}]
})";

class AnimationDataTest : public testing_support::EngineFixture {
 protected:
  // Maps a behaviour's "type" in the data to the function that builds it. This one also keeps the
  // new object in counting, so a test can look at it after the controller has taken it.
  AnimationData::BehaviourReaders readers{{"Counting", [this](const JsonReader& node) {
                                             counting = std::make_shared<Counting>(node["step"].Int());
                                             return counting;
                                           }}};
  std::shared_ptr<Counting> counting;
};

TEST_F(AnimationDataTest, AControllerPlaysAsItsDataSays) {
  auto controller = AnimationData::ReadController(JsonReader::Parse(kPopup, "popup.json"), readers);
  // An assertion that ends the test, because state 0 is used by index below.
  ASSERT_EQ(controller->states().size(), 2u);
  EXPECT_EQ(controller->state(controller->defaultState()).name, "Idle");
  const AnimationClip& clip = *controller->state(0).clip;
  EXPECT_EQ(clip.name, "Fade");
  ASSERT_EQ(clip.events.size(), 1u);
  EXPECT_EQ(clip.events[0].intParameter, 4);
  // Keys without tangents run straight from key to key.
  EXPECT_NEAR(clip.curves[0].curve.Evaluate(0.25f), 0.5f, 1e-5f);
  // Halfway between the keys (0.5, 1) and (1, 0.5), which gives 0.75.
  EXPECT_NEAR(clip.curves[0].curve.Evaluate(0.75f), 0.75f, 1e-5f);
  EXPECT_TRUE(clip.curves[1].path.empty());
  EXPECT_NEAR(clip.curves[1].curve.Evaluate(0.5f), 1.5f, 1e-5f) << "given tangents are kept (ease)";

  auto* go = GameObject::Create("popup");
  auto* animator = go->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(controller);
  Frame();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
  animator->SetTrigger("Show");
  Frame();
  ASSERT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Shown");
  // "Rate" is not set here, so its default of 2 from the data applies. 30 frames are 0.5 s, which
  // is the whole clip at that speed, and exit time 1 leads back to "Idle".
  Frames(30);  // at speed 2, one second of clip is half a second of frames
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
  // One exit with a step of 3.
  EXPECT_EQ(counting->exits, 3);
  // No component on the popup answers "Half", so the event at 0.25 ends in a warning that names it
  // and its clip.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Half' of clip 'Fade' has no receiver"));
}

TEST_F(AnimationDataTest, ABadFieldIsNamed) {
  struct Case {
    const char* name;
    std::string from, to;
    const char* field;
  };
  // Each case swaps one piece of kPopup for a bad one and gives the path the error must carry,
  // with indices counted from 0. "KeysOutOfOrder" moves the second key to time 0, equal to the
  // first, so equal times are refused as well, and the path ends at the key's time, keys[1][0].
  // "SpeedFromATrigger" names a parameter that exists but has the wrong type.
  const Case cases[] = {
      {"UnknownProperty", R"("property": "Alpha")", R"("property": "Colour")", "states[0].clip.curves[0].property"},
      {"KeysOutOfOrder", "[0.5, 1]", "[0, 1]", "states[0].clip.curves[0].keys[1][0]"},
      {"UnknownBehaviour", R"("type": "Counting")", R"("type": "Missing")", "states[0].behaviours[0].type"},
      {"TransitionToNowhere", R"("to": "Idle")", R"("to": "Gone")", "states[0].transitions[0].to"},
      {"ConditionOnNothing", R"("parameter": "Show")", R"("parameter": "Hide")",
       "anyStateTransitions[0].conditions[0].parameter"},
      {"SpeedFromATrigger", R"("speedParameter": "Rate")", R"("speedParameter": "Show")", "states[0].speedParameter"},
      {"ZeroLength", R"("length": 1)", R"("length": 0)", "states[0].clip.length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = kPopup;
    auto at = text.find(c.from);
    // An edit to kPopup that removes a pattern stops the test here. Without this check, replace
    // would throw std::out_of_range at npos.
    ASSERT_NE(at, std::string::npos);
    // Changes the first match only, so a pattern must occur first at the place its field path
    // names.
    text.replace(at, c.from.size(), c.to);
    try {
      AnimationData::ReadController(JsonReader::Parse(text, "popup.json"), readers);
      // Reached when the bad data was accepted. It records a failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.field(), c.field) << e.what();
    }
  }
}

}  // namespace
