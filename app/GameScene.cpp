#include "app/GameScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

namespace Tunnelwick::App {
namespace {

using engine::JsonReader;
using SpritePtr = std::shared_ptr<const engine::Sprite>;

SpritePtr ReadSprite(const JsonReader& node, float pixelsPerUnit, const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->texture = node["texture"].String();
  if (sprite->texture.empty()) node["texture"].Fail("a sprite needs a texture");
  JsonReader size = node["size"];
  if (size.Size() != 2) size.Fail("expected [width, height] in pixels");
  int w = size[0].Int(), h = size[1].Int();
  if (w <= 0 || h <= 0) size.Fail("a sprite's size must be positive");
  sprite->rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

float Positive(const JsonReader& node) {
  float v = node.Float();
  if (!(v > 0.0f)) node.Fail("must be more than 0");
  return v;
}

engine::SpriteRenderer* AddSprite(engine::GameObject* go, const SpritePtr& sprite, int order) {
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(order);
  return renderer;
}

}  // namespace

struct GameScene::Values {
  float orthographicSize;
  engine::Color background;
  SpritePtr topTile, tile;
  int backgroundOrder;
  SpritePtr ring, knob;
  engine::Vector2Int referenceScreen;
  float referenceRadius, deadZone, multiplier;
  bool dynamic;
  int joystickOrder;
};

GameScene::GameScene(const std::filesystem::path& assetRoot) {
  JsonReader doc = JsonReader::Load(assetRoot / kFile);
  auto v = std::make_shared<Values>();
  JsonReader camera = doc["camera"];
  v->orthographicSize = Positive(camera["orthographicSize"]);
  JsonReader colour = camera["backgroundColor"];
  if (colour.Size() != 3) colour.Fail("expected [r, g, b], each 0 to 1");
  v->background = {colour[0].Float(), colour[1].Float(), colour[2].Float()};

  JsonReader background = doc["background"];
  float ppu = Positive(background["pixelsPerUnit"]);
  v->topTile = ReadSprite(background["top"], ppu, "SoilTop");
  v->tile = ReadSprite(background["tile"], ppu, "Soil");
  v->backgroundOrder = background["sortingOrder"].Int();

  JsonReader joystick = doc["joystick"];
  float stickPpu = Positive(joystick["pixelsPerUnit"]);
  v->ring = ReadSprite(joystick["ring"], stickPpu, "JoystickRing");
  v->knob = ReadSprite(joystick["knob"], stickPpu, "JoystickKnob");
  JsonReader screen = joystick["referenceScreen"];
  if (screen.Size() != 2) screen.Fail("expected [width, height] in pixels");
  v->referenceScreen = {screen[0].Int(), screen[1].Int()};
  if (v->referenceScreen.x <= 0 || v->referenceScreen.y <= 0) screen.Fail("the reference screen must have a size");
  v->referenceRadius = Positive(joystick["referenceRadius"]);
  v->deadZone = joystick["deadZone"].Float();
  if (v->deadZone < 0.0f || v->deadZone > 1.0f) joystick["deadZone"].Fail("must be between 0 and 1");
  v->multiplier = joystick["multiplier"].Float();
  v->dynamic = joystick["dynamic"].Bool();
  v->joystickOrder = joystick["sortingOrder"].Int();
  _values = std::move(v);
}

GameScene::~GameScene() = default;
GameScene::GameScene(GameScene&&) noexcept = default;
GameScene& GameScene::operator=(GameScene&&) noexcept = default;

void GameScene::Build(engine::Scene&) const {
  using namespace engine;
  const Values& v = *_values;

  // The rig's position is the view's; the camera sits on it, looking down the z axis.
  GameObject* rig = GameObject::Create("Camera Rig");
  auto* cameraManager = rig->AddComponent<Managers::CameraManager>();
  GameObject* cameraObject = GameObject::Create("Main Camera", rig->transform());
  cameraObject->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(v.orthographicSize);
  camera->SetBackgroundColor(v.background);

  GameObject* managers = GameObject::Create("Managers");
  managers->AddComponent<Quillmere::QMScreenManager::ScreenManager>()->SetMainCamera(camera);

  // The scene's own tiles: the surface at the top and one soil tile below it. The manager lays
  // the rest as the view moves down and never drops these.
  GameObject* background = GameObject::Create("Background");
  float tileHeight = v.tile->size().y;
  GameObject* top = GameObject::Create("Surface", background->transform());
  AddSprite(top, v.topTile, v.backgroundOrder);
  GameObject* first = GameObject::Create("Soil", background->transform());
  first->transform()->SetPosition({0.0f, -tileHeight, 0.0f});
  AddSprite(first, v.tile, v.backgroundOrder);
  cameraManager->backgroundParent = background->transform();
  SpritePtr tile = v.tile;
  int order = v.backgroundOrder;
  cameraManager->backgroundRef = Prefab("Soil", [tile, order] {
    GameObject* go = GameObject::Create("Soil");
    AddSprite(go, tile, order);
    return go;
  });
  cameraManager->SetLastBackgroundY(-tileHeight);

  // The stick at scale 1 (its head is placed in its local space): the ring, the dead-zone disc
  // and the knob are children.
  GameObject* stick = GameObject::Create("Joystick");
  GameObject* ring = GameObject::Create("Ring", stick->transform());
  AddSprite(ring, v.ring, v.joystickOrder);
  GameObject* center = GameObject::Create("Center", stick->transform());
  GameObject* head = GameObject::Create("Head", stick->transform());
  AddSprite(head, v.knob, v.joystickOrder + 1);
  auto* joystick = stick->AddComponent<Quillmere::QMJoystick::Joystick>();
  joystick->referenceScreen = v.referenceScreen;
  joystick->referenceRadius = v.referenceRadius;
  joystick->deadZone = v.deadZone;
  joystick->multiplier = v.multiplier;
  joystick->head = head->transform();
  joystick->center = center->transform();
  // The ring shows the stick's radius on the reference screen, the way the joystick computes it.
  float worldHeight = 2.0f * v.orthographicSize;
  float worldWidth = worldHeight * static_cast<float>(v.referenceScreen.x) / static_cast<float>(v.referenceScreen.y);
  float radius = v.referenceRadius * std::min(worldWidth, worldHeight) /
                 static_cast<float>(std::min(v.referenceScreen.x, v.referenceScreen.y));
  ring->transform()->SetLocalScale(Vector3::one() * (2.0f * radius / v.ring->size().x));

  auto* joystickManager = managers->AddComponent<Quillmere::QMJoystick::JoystickManager>();
  joystickManager->SetJoystick(joystick);
  joystickManager->SetIsDynamicJoystick(v.dynamic);
}

}  // namespace Tunnelwick::App
