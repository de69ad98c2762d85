#include "app/GameScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Quillmere/QMEffects/TutorialHand/Scripts/TutorialHand.h"
#include "Quillmere/QMHelpers/Component/ValueByScreenRatio.h"
#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"
#include "Tunnelwick/Scripts/LarkspireWaitAgent.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/TutorialManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "app/ColonyTemplates.h"
#include "app/GameHud.h"
#include "app/GamePrefabs.h"
#include "app/PrefabParts.h"
#include "app/SceneData.h"
#include "app/SortingOrders.h"
#include "engine/assets/JsonReader.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

namespace Tunnelwick::App {
namespace {

using engine::GameObject;
using engine::Vector3;

// The rig's position is the view's; the camera sits on it, looking down the z axis.
struct CameraRig {
  Managers::CameraManager* manager;
  engine::Camera* camera;
};

CameraRig BuildCamera(const SceneData& v) {
  GameObject* rig = GameObject::Create("Camera Rig");
  auto* cameraManager = rig->AddComponent<Managers::CameraManager>();
  GameObject* cameraObject = GameObject::Create("Main Camera", rig->transform());
  cameraObject->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(v.camera.orthographicSize);
  camera->SetBackgroundColor(v.camera.backgroundColor);
  // The screen's shape sets the view's height. On the camera, which is made first, so it starts
  // and takes each new shape before the screen manager announces the world's size.
  auto* shape = cameraObject->AddComponent<Quillmere::QMHelpers::Component::ValueByScreenRatio>();
  shape->wideValue = v.screenRatio.wideValue;
  shape->normalValue = v.screenRatio.normalValue;
  shape->longValue = v.screenRatio.longValue;
  shape->longestValue = v.screenRatio.longestValue;
  if (v.screenRatio.listener == ScreenRatioValues::kHandleScreenRatio)
    shape->ratioChangeEvent.AddListener(
        [](float ratio) { Quillmere::QMScreenManager::ScreenManager::HandleScreenRatio(ratio); });
  return {cameraManager, camera};
}

// The screen, configuration and tutorial managers on one object, which the later steps add to.
GameObject* BuildManagers(const SceneData& v, engine::Camera* camera, const Level::Stage& tutorialStage) {
  GameObject* managers = GameObject::Create("Managers");
  managers->AddComponent<Quillmere::QMScreenManager::ScreenManager>()->SetMainCamera(camera);
  auto* config = managers->AddComponent<Managers::ConfigManager>();
  config->SetTuningTables(*v.tables);
  config->LoadSounds(*v.sounds, v.assetRoot);
  managers->AddComponent<Managers::TutorialManager>()->SetTutorialStage(tutorialStage);
  return managers;
}

// The scene's own tiles: one soil tile at the top and one below it, with the surface piece over
// the first, shown only at a stage's first wave. The manager lays the rest as the view moves down
// and never drops these. Returns the surface piece.
GameObject* BuildBackground(const BackgroundValues& v, Managers::CameraManager* cameraManager) {
  GameObject* background = GameObject::Create("Background");
  float tileHeight = v.tile->size().y;
  GameObject* first = GameObject::Create("Soil", background->transform());
  AddSprite(first, v.tile, v.sortingOrder);
  GameObject* top = GameObject::Create("Surface", background->transform());
  AddSprite(top, v.top, v.sortingOrder + 1);
  GameObject* second = GameObject::Create("Soil", background->transform());
  second->transform()->SetPosition({0.0f, -tileHeight, 0.0f});
  AddSprite(second, v.tile, v.sortingOrder);
  cameraManager->backgroundParent = background->transform();
  SpritePtr tile = v.tile;
  int order = v.sortingOrder;
  cameraManager->backgroundRef = engine::Prefab("Soil", [tile, order] {
    GameObject* go = GameObject::Create("Soil");
    AddSprite(go, tile, order);
    return go;
  });
  cameraManager->SetLastBackgroundY(-tileHeight);
  return top;
}

// The stick at scale 1 (its head is placed in its local space): the ring, the dead-zone disc and
// the knob are children.
void BuildJoystick(const JoystickValues& v, float orthographicSize, GameObject* managers) {
  GameObject* stick = GameObject::Create("Joystick");
  GameObject* ring = GameObject::Create("Ring", stick->transform());
  AddSprite(ring, v.ring, v.sortingOrder)->SetColor(v.color);
  GameObject* center = GameObject::Create("Center", stick->transform());
  GameObject* head = GameObject::Create("Head", stick->transform());
  AddSprite(head, v.knob, v.sortingOrder + 1)->SetColor(v.color);
  auto* joystick = stick->AddComponent<Quillmere::QMJoystick::Joystick>();
  joystick->referenceScreen = v.referenceScreen;
  joystick->referenceRadius = v.referenceRadius;
  joystick->deadZone = v.deadZone;
  joystick->multiplier = v.multiplier;
  joystick->head = head->transform();
  joystick->center = center->transform();
  // The ring shows the stick's radius on the reference screen, the way the joystick computes it.
  float worldHeight = 2.0f * orthographicSize;
  float worldWidth = worldHeight * static_cast<float>(v.referenceScreen.x) / static_cast<float>(v.referenceScreen.y);
  float radius = v.referenceRadius * std::min(worldWidth, worldHeight) /
                 static_cast<float>(std::min(v.referenceScreen.x, v.referenceScreen.y));
  ring->transform()->SetLocalScale(Vector3::one() * (2.0f * radius / v.ring->size().x));

  auto* joystickManager = managers->AddComponent<Quillmere::QMJoystick::JoystickManager>();
  joystickManager->SetJoystick(joystick);
  joystickManager->SetIsDynamicJoystick(v.dynamic);
}

// The run: its spawn point, the trail, the stages and the templates it clones.
void BuildRun(const SceneData& v, const GamePrefabs& prefabs, const std::vector<Level::Stage>& stages,
              GameObject* topBackground, GameObject* managers) {
  GameObject* spawn = GameObject::Create("Player Spawn Point");
  spawn->transform()->SetPosition({v.player.spawnPoint.x, v.player.spawnPoint.y, 0.0f});
  GameObject* trailObject = GameObject::Create("Trail");
  auto* line = trailObject->AddComponent<engine::LineRenderer>();
  line->SetStartWidth(v.trail.width);
  line->SetEndWidth(v.trail.width);
  line->SetColor(v.trail.color);
  line->SetSortingOrder(v.trail.sortingOrder);
  auto* trail = trailObject->AddComponent<ColonySystem::WayDrawer>();
  trail->pointDistance = v.trail.pointDistance;
  trail->lineView = line;

  auto* game = managers->AddComponent<Managers::GameManager>();
  game->stages = stages;
  game->topBackground = topBackground;
  game->checkpointRef = prefabs.Checkpoint();
  game->playerColonyRef = prefabs.PlayerColony();
  game->SetWayDrawer(trail);
  game->SetPlayerSpawnPoint(spawn->transform());
}

// The canvas with the screens; the waiting screen holds the game until the publisher is ready.
// The tutorials point at the main screen's own buttons, so the press the hand asks for also does
// the button's work, and at the shop's first entry; they begin once the waiting screen has gone.
void BuildHud(const SceneData& v, GameObject* managers) {
  GameHud::Parts hud = GameHud::Build(v);
  managers->AddComponent<LarkspireWaitAgent>()->waitingScreen = hud.waitingScreen;
  auto* tutorial = managers->GetComponent<Managers::TutorialManager>();
  tutorial->startButton = hud.ui->startButton;
  tutorial->upgradeButton = hud.ui->upgradeButton;
  tutorial->tutorialUpgradeButton = hud.ui->upgradeButtons.front();
  tutorial->loadingScreen = hud.waitingScreen;
}

// The tutorials' hand: its origin is the fingertip, so it turns and pulses about the point it
// shows; its sprite on a child, drawn above the UI.
void BuildTutorialHand(const HandValues& v) {
  GameObject* handObject = GameObject::Create("Tutorial Hand");
  handObject->SetActive(false);
  GameObject* handSprite = GameObject::Create("Sprite", handObject->transform());
  const engine::Sprite& sprite = *v.sprite;
  float ppu = sprite.pixelsPerUnit;
  handSprite->transform()->SetLocalPosition({(sprite.rect.width * sprite.pivot.x - v.tip.x) / ppu,
                                             (v.tip.y - sprite.rect.height * (1.0f - sprite.pivot.y)) / ppu, 0.0f});
  auto* handView = AddSprite(handSprite, v.sprite, 0);
  handView->SetSortingLayerName(std::string(kAboveUILayer));
  auto* hand = handObject->AddComponent<Quillmere::QMEffects::TutorialHand::Scripts::TutorialHand>();
  hand->spriteView = handView;
  hand->tapScale = v.tapScale;
  hand->tapCurve = v.tapCurve;
  handObject->SetActive(true);
}

}  // namespace

// Filled in one step by the constructor and read-only afterwards, because the scene holds it
// through a pointer to const.
struct GameScene::State {
  std::shared_ptr<const SceneData> data;
  GamePrefabs prefabs;
  Level::Stage tutorial;
  std::vector<Level::Stage> stages;
};

// The data comes first because the templates and stages are made from it, and the stages are
// finished before the templates are moved into the state. If loading throws, no GameScene comes
// into being.
GameScene::GameScene(const std::filesystem::path& assetRoot) {
  std::shared_ptr<const SceneData> data = SceneData::Load(assetRoot);
  GamePrefabs prefabs(data);
  Level::Stage tutorial = prefabs.MakeStage(data->tutorial);
  std::vector<Level::Stage> stages;
  for (const StageDef& def : data->stages) stages.push_back(prefabs.MakeStage(def));
  _state = std::make_shared<const State>(State{data, std::move(prefabs), std::move(tutorial), std::move(stages)});
}

GameScene::~GameScene() = default;
// Moving leaves the source with an empty state pointer. Build dereferences that pointer unchecked,
// so it may not be called on a moved-from scene.
GameScene::GameScene(GameScene&&) noexcept = default;
GameScene& GameScene::operator=(GameScene&&) noexcept = default;

void GameScene::Build(engine::Scene&) const {
  const SceneData& v = *_state->data;
  engine::Physics2D::SetLayerName(kAntLayer, "Ant");
  engine::Physics2D::IgnoreLayerCollision(kAntLayer, kAntLayer);
  CameraRig rig = BuildCamera(v);
  GameObject* managers = BuildManagers(v, rig.camera, _state->tutorial);
  GameObject* surface = BuildBackground(v.background, rig.manager);
  BuildJoystick(v.joystick, v.camera.orthographicSize, managers);
  BuildRun(v, _state->prefabs, _state->stages, surface, managers);
  BuildHud(v, managers);
  BuildTutorialHand(v.hand);
}

}  // namespace Tunnelwick::App
