#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Goes from parent to child, so a child is updated after the rect it sits in. Objects without a
// RectTransform are passed over, but their children are still visited.
void PlaceBelow(GameObject* go) {
  for (auto& child : go->children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->ForceUpdateRectTransforms();
    PlaceBelow(child.get());
  }
}

}  // namespace

// Repeats the work of OnDisable, so neither the renderer nor the event system is left with a
// pointer to a destroyed canvas.
Canvas::~Canvas() {
  Renderer::Leave(this);
  if (_eventSystem) _eventSystem->Unregister(this);
}

void Canvas::Awake() { UpdateLayout(); }

void Canvas::OnEnable() {
  Engine& e = gameObject()->engine();
  Renderer::Join(this);
  if (!_eventSystem)
    if (auto* events = e.Find<EventSystem>()) events->Register(this);
}

void Canvas::OnDisable() {
  Renderer::Leave(this);
  if (_eventSystem) _eventSystem->Unregister(this);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
  for (GameObject* go = gameObject()->parentObject(); go; go = go->parentObject())
    if (go->GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFactor() const {
  const Camera* camera = Camera::main();
  // Written as negated comparisons so that NaN is refused as well as zero and negative sizes.
  if (!camera || !(_referenceResolution.x > 0.0f) || !(_referenceResolution.y > 0.0f)) return 1.0f;
  float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
  if (!(w > 0.0f) || !(h > 0.0f)) return 1.0f;
  // Blended in log space, so that halving the width and doubling the height cancel out at 0.5.
  float logWidth = std::log2(w / _referenceResolution.x);
  float logHeight = std::log2(h / _referenceResolution.y);
  // A match of 0 follows the width and 1 the height. At half the reference width and twice its
  // height the logs are -1 and 1, so 0.5 gives a scale of 1.
  return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

Rect Canvas::pixelRect() const {
  const Camera* camera = Camera::main();
  if (!camera) return {0.0f, 0.0f, _referenceResolution.x, _referenceResolution.y};
  return {0.0f, 0.0f, static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
}

void Canvas::UpdateLayout() {
  RectTransform* root = rectTransform();
  if (!root || !isRootCanvas()) return;
  if (const Camera* camera = Camera::main()) {
    Rect view = camera->VisibleWorldRect();
    Rect pixels = pixelRect();
    float scale = scaleFactor();
    // 1920 by 1080 pixels at scale 2 make 960 by 540. If the view is 10 units high, one reference
    // pixel is 10 / 540 units.
    Vector2 size{pixels.width / scale, pixels.height / scale};  // reference pixels
    float unitsPerReferencePixel = size.y > 0.0f ? view.height / size.y : 0.0f;
    Vector3 s = root->localScale();
    if (s.x != unitsPerReferencePixel || s.y != unitsPerReferencePixel)
      root->SetLocalScale({unitsPerReferencePixel, unitsPerReferencePixel, s.z});
    root->SetSizeDelta(size);
    Vector2 pivot = root->pivot();
    Vector3 at = root->position();
    // The pivot point has to land at the same fraction of the view: x from -8, width 16 and pivot
    // 0.5 give 0. Depth is kept.
    Vector3 wanted{view.x + pivot.x * view.width, view.y + pivot.y * view.height, at.z};
    if (at.x != wanted.x || at.y != wanted.y) root->SetPosition(wanted);
  }
  // Also runs without a camera, when the root keeps its present size and place.
  PlaceBelow(gameObject());
}

}  // namespace engine
