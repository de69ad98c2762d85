/*
 * Switches one marker's picture and its tick between the passed, open and boss looks.
 */
#include "Tunnelwick/Scripts/UI/StageProgressCheckpoint.h"

namespace Tunnelwick::UI {

engine::RectTransform* StageProgressCheckpoint::UIRect() const {
  // Null if the marker's transform is not a UI rectangle.
  return dynamic_cast<engine::RectTransform*>(transform());
}

void StageProgressCheckpoint::SetComplete(bool complete) {
  image->SetSprite(complete ? activeSprite : defaultSprite);
  completeMark->SetActive(complete);
}

void StageProgressCheckpoint::SetBoss() {
  image->SetSprite(bossSprite);
  // Comes after the picture, whose size it takes.
  image->SetNativeSize();
  completeMark->SetActive(false);
}

// Changes the picture only; the tick stays as SetComplete left it.
void StageProgressCheckpoint::SetActive(bool active) { image->SetSprite(active ? activeSprite : defaultSprite); }

}  // namespace Tunnelwick::UI
