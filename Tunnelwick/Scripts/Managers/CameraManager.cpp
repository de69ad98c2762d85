/*
 * Scrolls the view down after a target and lays background tiles ahead of it. LateUpdate stores
 * the band's edges, BackgroundStep compares them with the tiles, and FollowStep moves the view
 * last, so a move reaches the edges and tiles one frame later. Start measures the tile height that
 * BackgroundStep relies on; a height of 0 stops the tiles but not the following.
 */
#include "Tunnelwick/Scripts/Managers/CameraManager.h"

#include <string>

#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::Managers {

using Quillmere::QMScreenManager::ScreenManager;

void CameraManager::Follow(engine::Ref<engine::Transform> target, float offset) {
  _followTarget = std::move(target);
  _followOffset = offset;
}

void CameraManager::Start() {
  engine::GameObject* tile = backgroundRef ? backgroundRef.Template() : nullptr;
  engine::SpriteRenderer* renderer = tile ? tile->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
  _backgroundHeight = renderer ? renderer->bounds().height : 0.0f;
  // A tile of no height would be laid again at the same place in every frame.
  if (!(_backgroundHeight > 0.0f)) {
    // The negated test also lets NaN in here, so an unusable measure becomes the 0 that
    // BackgroundStep checks for.
    _backgroundHeight = 0.0f;
    engine::Log::Error("CameraManager: background tile '" + (backgroundRef ? backgroundRef.name() : std::string()) +
                       "' has no sprite to measure; no background tiles are laid");
  }
}

void CameraManager::LateUpdate() {
  float visibleHeight = ScreenManager::WorldHeight();
  float y = transform()->position().y;
  _topY = y + visibleHeight / 2.0f;
  _bottomY = y - visibleHeight / 2.0f;
  BackgroundStep(y, visibleHeight);
  FollowStep(y);
}

void CameraManager::BackgroundStep(float y, float visibleHeight) {
  // With tiles 10 high and the last at -20, nothing happens until the bottom edge reaches -20;
  // then one is laid at -30.
  if (_backgroundHeight <= 0.0f || _bottomY > _lastBackgroundY) return;
  _lastBackgroundY -= _backgroundHeight;
  engine::GameObject* tile = engine::Instantiate(backgroundRef, engine::Vector3{0.0f, _lastBackgroundY, 0.0f});
  tile->transform()->SetParent(backgroundParent.Get(), true);
  // Pushed before the clean-up below, which thus has a live tile to stop at and does not run the
  // deque empty.
  _backgrounds.push_back(tile);

  _topY = y + visibleHeight / 2.0f;
  // A tile destroyed by other code (its parent went) is no longer ours to drop.
  while (!_backgrounds.front()) _backgrounds.pop_front();
  engine::GameObject* oldest = _backgrounds.front().Get();
  if (_topY < oldest->transform()->position().y - _backgroundHeight / 2.0f) {
    _backgrounds.pop_front();
    engine::Destroy(oldest);
  }
}

// With offset 5, a view at 4 and a target at 0, the follow line is 5, so the view only creeps
// down, and only while the colony moves. Once the target is at -2 the line is 3 and the view snaps
// to it.
void CameraManager::FollowStep(float y) {
  if (!_followTarget) return;
  float desired = _followTarget->position().y + _followOffset;
  engine::Vector3 view = transform()->position();
  if (y < desired && IsPlayerColonyMoving()) {
    view.y -= kCreepSpeed * engine::Time::deltaTime();
    transform()->SetPosition(view);
  } else if (desired < y) {
    view.y = desired;
    transform()->SetPosition(view);
  }
}

bool CameraManager::IsPlayerColonyMoving() {
  GameManager* game = GameManager::Instance();
  ColonySystem::PlayerColony* colony = game ? game->PlayerColony() : nullptr;
  return colony && colony->IsMoving();
}

}  // namespace Tunnelwick::Managers
