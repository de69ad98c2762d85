#pragma once
// The root of a UI tree, in camera space: its rectangle is the main camera's visible world
// rectangle, and its scale turns reference pixels into world units, so world objects and UI share
// one world space (a pickup can move from the world into the HUD keeping its position).
//
// The scaler matches a reference resolution (1080 x 1920): screen pixels per reference pixel are
// the screen's width over the reference width and its height over the reference height, blended
// in log space by matchWidthOrHeight (0 the width, 1 the height). Matching the height, as by
// default, makes a reference pixel a fixed share of the camera's fixed visible height.
//
// UpdateLayout places the root on the camera and every element under it in its parent's
// rectangle; the canvas does it in its creation step, which runs before those of the objects below
// it, so their rectangles have their sizes there; the EventSystem does it again before it
// hit-tests and the Renderer before it draws.
// The canvas belongs on a top-level object made with GameObject::CreateUI. A canvas below another
// one (a pop-up template cloned into the screen) is part of that one's tree: it neither moves nor
// scales its object and is drawn and hit in the outer canvas's hierarchy order. It registers with
// the Renderer and the EventSystem while enabled (with neither installed it is neither drawn nor
// hit).
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class EventSystem;
class RectTransform;
class Renderer;

class Canvas final : public Behaviour {
 public:
  ~Canvas() override;

  Vector2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 value) { _referenceResolution = value; }
  float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float value) { _match = value; }
  // Reference pixels per world unit of a sprite at its native size (Image::SetNativeSize).
  float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }
  // Canvases draw in this order (then in the order they were enabled); a later one lies above
  // and takes the hit first.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int value) { _sortingOrder = value; }

  // Screen pixels per reference pixel now (1 without a main camera).
  float scaleFactor() const;
  // The screen rectangle the canvas covers, in pixels: the main camera's view.
  Rect pixelRect() const;
  RectTransform* rectTransform() const;
  // No canvas on an object above this one.
  bool isRootCanvas() const;

  // Places the root on the main camera's view (without one it stays) and every element below it;
  // nothing for a canvas below another.
  void UpdateLayout();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  friend class EventSystem;
  Vector2 _referenceResolution{1080.0f, 1920.0f};
  float _match = 1.0f;
  float _referencePixelsPerUnit = 100.0f;
  int _sortingOrder = 0;
  detail::RenderSlot _renderSlot;
  EventSystem* _eventSystem = nullptr;  // while registered
  std::uint64_t _eventSerial = 0;       // the event system's enable-order tie-break
};

}  // namespace engine
