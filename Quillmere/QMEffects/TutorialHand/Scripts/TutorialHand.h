#pragma once
// The kit's pointing hand for tutorials: one hand per scene, shown, placed, turned and scaled
// through static operations, and gestures written as frame-stepped routines (a tap pulse, a
// press, a release, a glide, tapping over a button until it is pressed, press-drag-release).
//
// The sprite sits on a child of the hand: Show and Hide switch that child, so the hand's own
// routines keep running while it is hidden. A factory only builds its routine; run it nested in
// the caller's routine (the caller owns it) or through PlayAnimation (the hand owns it).
//
// Without a hand in the scene every operation logs a warning and does nothing; its routines end
// at once. It does not follow a button that moves after the hand was placed over it.
#include <functional>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/timing/Routine.h"

namespace engine {
class Button;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Quillmere::QMEffects::TutorialHand::Scripts {

class TutorialHand : public QMHelpers::Base::Singleton<TutorialHand> {
 public:
  using Condition = std::function<bool()>;

  // Set in the scene: the visible hand, on a child object of the hand.
  engine::Ref<engine::SpriteRenderer> spriteView;
  // Uniform scale at the bottom of a tap (curve value 1); the rest size is 1.
  float tapScale = 0.9f;
  // Set in the scene: a tap over normalised time 0..1, 0 the rest size and 1 the full press.
  engine::AnimationCurve tapCurve;

  // The last uniform scale that SetScale applied.
  float Scale() const { return _scale; }

  static void Show();
  static void Hide();
  static void SetPosition(engine::Vector3 position);
  // Absolute, about the view axis.
  static void SetRotation(float degrees);
  static void SetScale(float scale);
  // Local position zero and rotation 0; the scale stays.
  static void Reset();
  // Stops the last one, hides the hand, then starts `anim` on the hand and returns its handle.
  static engine::Coroutine PlayAnimation(engine::Routine anim);
  // Stops the routine PlayAnimation started last (harmless once it has ended), then hides.
  static void StopAnimation();

  // One pulse over `duration` seconds of game time; ends early in the first step in which
  // `condition` (when given) is false. The last scale applied stays.
  static engine::Routine Tap(float duration = 0.5f, Condition condition = nullptr);
  // The same on real time: it keeps pulsing while the game is paused.
  static engine::Routine TapUnscaled(float duration = 0.5f, Condition condition = nullptr);
  // The first half of the curve (the press), over `duration`.
  static engine::Routine TapHold(float duration = 0.5f, Condition condition = nullptr);
  // The second half of the curve (the release), over `duration`.
  static engine::Routine TapRelease(float duration = 0.5f, Condition condition = nullptr);
  // Glides to `target` at `speed` * 10 world units per second of game time.
  static engine::Routine Move(engine::Vector3 target, float speed, Condition condition = nullptr);
  // Shows the hand at the button's world position + offset and pulses there, `duration` seconds
  // a pulse, until the button is clicked (the click still does the button's own work) or
  // destroyed; then hides it. A pulse of no time waits a frame instead of spinning.
  static engine::Routine AskToTap(engine::Button* button, engine::Vector3 offset, float duration = 1.0f);
  // Press at `start`, glide to `end` (read after the press), release; again while `condition`
  // holds, which it also tests inside each gesture. Hides the hand when it ends. A round of no
  // time waits a frame instead of spinning.
  static engine::Routine TapMoveAndRelease(engine::Transform* start, engine::Transform* end, float speed,
                                           Condition condition, float tapDuration = 0.5f);

 protected:
  void Awake() override;

 private:
  enum class Phase { Whole, Press, Release };
  // The hand, or nullptr with a warning naming `operation`.
  static TutorialHand* Hand(const char* operation);
  static engine::Routine Pulse(float duration, Condition condition, Phase phase, bool unscaled, const char* operation);

  void SetShown(bool shown);
  void ApplyScale(float scale);

  float _scale = 1.0f;
  engine::Coroutine _animationRoutine;
};

}  // namespace Quillmere::QMEffects::TutorialHand::Scripts
