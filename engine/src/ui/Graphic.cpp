/*
 * Lets a graphic find its RectTransform, null when the object has another transform, and the
 * nearest Canvas at or above its object.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  for (GameObject* go = gameObject(); go; go = go->parentObject())
    if (auto* c = go->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace engine
