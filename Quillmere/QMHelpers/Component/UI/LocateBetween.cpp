/*
 * Writes the mean of the two containers' anchored y to the element's own anchored y and keeps its
 * x. The values are combined as they stand, so all three need the same vertical reference for the
 * result to be the visual middle.
 */
#include "Quillmere/QMHelpers/Component/UI/LocateBetween.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Quillmere::QMHelpers::Component::UI {
namespace {

// A container marked for destruction in this frame is as good as gone.
bool Present(const engine::Ref<engine::RectTransform>& container) {
  return container && !container->IsMarkedForDestroy();
}

}  // namespace

void LocateBetween::Start() {
  _uiRect = dynamic_cast<engine::RectTransform*>(transform());
  AlignContainers();
}

void LocateBetween::AlignContainers() {
  if (!Present(UpperContainer) || !Present(LowerContainer)) {
    engine::Log::Warning("One or more containers are not assigned.");
    return;
  }
  if (!_uiRect) return;
  // Containers at 300 and -100 put the element at 100.
  float y = (UpperContainer->anchoredPosition().y + LowerContainer->anchoredPosition().y) * 0.5f;
  _uiRect->SetAnchoredPosition({_uiRect->anchoredPosition().x, y});
}

}  // namespace Quillmere::QMHelpers::Component::UI
