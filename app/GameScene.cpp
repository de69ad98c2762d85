#include "app/GameScene.h"

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Tunnelwick::App {

void GameScene::Build(engine::Scene&) {
  using namespace engine;
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(kOrthographicSize);
  camera->SetBackgroundColor(kSoilColor);

  auto soil = std::make_shared<Sprite>();
  soil->name = "Soil";
  soil->texture = kSoilTile;
  soil->rect = {0.0f, 0.0f, static_cast<float>(kSoilTileSize.x), static_cast<float>(kSoilTileSize.y)};
  soil->pixelsPerUnit = kPixelsPerUnit;

  // Three across cover a window up to three reference screens wide; the renderer drops those
  // outside the view.
  GameObject* background = GameObject::Create("Background");
  float tileWidth = soil->size().x;
  for (int column = -1; column <= 1; ++column) {
    GameObject* tile = GameObject::Create("Soil " + std::to_string(column + 2), background->transform());
    tile->transform()->SetPosition({static_cast<float>(column) * tileWidth, 0.0f, 0.0f});
    auto* renderer = tile->AddComponent<SpriteRenderer>();
    renderer->SetSprite(soil);
    renderer->SetSortingOrder(-100);
  }
}

}  // namespace Tunnelwick::App
