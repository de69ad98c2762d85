/*
 * Runs the colony the player steers. Joystick events reach Move and MoveEnd, which shift the
 * physics body and set offset and heading, while Update switches the ants' mood by the distance to
 * the targets. Food is a second loop: CollectFood, the start routines and each lost ant call
 * CheckCollectFood, which trades food for ants at a price set by the number of visible ants.
 * OnWipe unhooks and locks the joystick and ends the game.
 */
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "Quillmere/QMHelpers/Methods/AsyncHelper.h"
#include "Quillmere/QMHelpers/Methods/CoroutineHelper.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::ColonySystem {
namespace {

using engine::Vector2;
using Managers::ConfigManager;
using Managers::GameManager;
using Quillmere::QMJoystick::Joystick;
using Quillmere::QMJoystick::JoystickManager;

constexpr Vector2 kDown{0.0f, -1.0f};

Joystick* SceneJoystick() {
  JoystickManager* manager = JoystickManager::Instance();
  return manager ? manager->Joystick() : nullptr;
}

// Truncated toward zero, held at the int range: an extrapolated table may exceed it.
int TruncateToInt(float value) {
  // Tested first because converting NaN to int is undefined, and clamp would pass it through.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp<double>(std::trunc(static_cast<double>(value)), INT_MIN, INT_MAX));
}

// The saved ant-count level's Value; a level the table has no entry for gives nothing.
int AntCountUpgrade() {
  ConfigManager* config = ConfigManager::Instance();
  if (!config) return 0;
  int level = Data::PlayerDataHandler::AntCountLevel();
  if (level < 0) return 0;
  std::optional<TuningData::UpgradeData> upgrade = config->AntCountUpgrades()[level];
  return upgrade ? TruncateToInt(upgrade->Value) : 0;
}

}  // namespace

bool PlayerColony::IsMoving() const {
  engine::Vector2 velocity = PhysicsBody() ? PhysicsBody()->velocity() : engine::Vector2{};
  engine::Vector2 turn = Heading() - engine::Vector2{0.0f, -1.0f};
  // Both limits are on squared lengths, so 1e-10 means a length of 1e-5. The second test catches a
  // drag that moves the body by position and leaves its velocity at 0.
  return velocity.x * velocity.x + velocity.y * velocity.y >= 1e-10f || turn.x * turn.x + turn.y * turn.y >= 1e-10f;
}

void PlayerColony::Start() { StartCoroutine(StartRoutine()); }

engine::Routine PlayerColony::StartRoutine() {
  SetHeading(kDown);
  if (Joystick* stick = SceneJoystick()) {
    engine::Ref<PlayerColony> self(this);
    _joystick = stick;
    _moveToken = stick->OnJoystickMove += [self](bool deadZone, Vector2 direction) {
      if (self) self->Move(deadZone, direction);
    };
    _hideToken = stick->OnJoystickHide += [self](bool deadZone, Vector2 direction) {
      if (self) self->MoveEnd(deadZone, direction);
    };
  }
  co_yield nullptr;
  if (Managers::CameraManager* camera = Managers::CameraManager::Instance())
    camera->Follow(transform(), camera->transform()->position().y - transform()->position().y);
  CheckCollectFood();
}

engine::Routine PlayerColony::InitializeAnts() {
  co_yield nullptr;
  co_yield nullptr;
  // With 3 initial ants, an upgrade of 12 and a limit of 10, ten ants hatch one by one and the
  // last AddAnt(5) adds only strength, for 15 in all.
  int count = Data::SaturatingMath::Add(InitialAntCount(), AntCountUpgrade());
  int visible = std::min(count, AntLimit());
  int rest = Data::SaturatingMath::Subtract(count, visible);
  for (int i = 0; i < visible; ++i) {
    AddAnt(1);
    engine::Routine wait =
        Quillmere::QMHelpers::Methods::CoroutineHelper::WaitForSeconds(engine::Random::Range(0.05f, 0.1f));
    co_yield std::move(wait);
    CheckCollectFood();
  }
  AddAnt(rest);
  CheckCollectFood();
}

void PlayerColony::Move(bool deadZone, Vector2 direction) {
  if (deadZone) {
    MoveEnd(deadZone, direction);
    return;
  }
  engine::Rigidbody2D* body = PhysicsBody();
  ENGINE_ASSERT(body, "PlayerColony: no physics body to move");
  LimitMovementInScreen(direction);
  float dt = engine::Time::deltaTime();
  // Sideways movement is half as fast again: at Speed 2 and a dt of 0.02, direction (1, -1) gives
  // a step of (0.06, -0.04).
  Vector2 step{direction.x * Speed() * 1.5f * dt, direction.y * Speed() * dt};
  body->SetPosition(body->position() + step);
  SetOffset(step + body->velocity());
  SetHeading(Offset() + kDown);
}

void PlayerColony::MoveEnd(bool, Vector2) {
  if (engine::Rigidbody2D* body = PhysicsBody()) body->SetGravityScale(0.0f);
  SetHeading(kDown);
}

void PlayerColony::LimitMovementInScreen(Vector2& direction) const {
  engine::Rigidbody2D* body = PhysicsBody();
  ENGINE_ASSERT(body, "PlayerColony: no physics body to keep in the screen");
  Vector2 at = body->position();
  // A width of 10 and an edge offset of 0.1 give 4.5. Beyond it only the outward part of the
  // direction is dropped, so the colony can still steer back.
  float half = Quillmere::QMScreenManager::ScreenManager::WorldWidth() * (1.0f - screenEdgeOffset) * 0.5f;
  if ((at.x > half && direction.x > 0.0f) || (at.x < -half && direction.x < 0.0f)) direction.x = 0.0f;
  Managers::CameraManager* camera = Managers::CameraManager::Instance();
  if (camera && at.y > camera->TopY() - 2.0f && direction.y > 0.0f) direction.y = -direction.y;
}

void PlayerColony::Update() {
  // One target in reach is enough. Repeating either call each frame costs little, as both return
  // early when the mood is unchanged.
  for (const auto& ref : Targets()) {
    Colony* other = ref.Get();
    if (other && Vector2::Distance(other->Center(), Center()) < AttackRadius()) {
      MakeAntsAggressive();
      return;
    }
  }
  MakeAntsPassive();
}

void PlayerColony::LateUpdate() {
  GameManager* game = GameManager::Instance();
  WayDrawer* trail = game ? game->WayDrawer() : nullptr;
  // Taken before the swarm step moves the indicator, so the trail gets the position the previous
  // step left.
  if (trail && PowerIndicator()) trail->TryAddPoint(PowerIndicator()->transform()->position());
  Colony::LateUpdate();
  if (game) game->UpdateStageProgress();
}

void PlayerColony::CollectFood(int foodValue) {
  collectedFood = Data::SaturatingMath::Add(collectedFood, foodValue);
  CheckCollectFood();
}

int PlayerColony::Need() const {
  ConfigManager* config = ConfigManager::Instance();
  // The price depends on visible ants, not strength, so it has to be read again after each gain or
  // loss.
  int visible = static_cast<int>(std::min<std::size_t>(Ants().Count(), INT_MAX));
  return config ? config->ProductionConfig()[visible] : 0;
}

engine::FireAndForget PlayerColony::CheckCollectFood() {
  if (!ConfigManager::Instance()) co_return;
  engine::Ref<PlayerColony> self(this);
  int need = Need();
  ShowFood(need);
  // A need of 0 or less would hatch an ant per wait for ever.
  while (need > 0 && collectedFood >= need) {
    // Paid before the wait, since other calls may run meanwhile and would otherwise spend the same
    // food. With 25 food and a need of 10, 15 remain while the ant hatches; if the need then reads
    // 12, another 12 go and 3 are left.
    collectedFood -= need;
    engine::Task<> wait = Quillmere::QMHelpers::Methods::AsyncHelper::WaitForSeconds(0.2f);
    co_await wait;
    if (!self) co_return;
    AddAnt(1);
    need = Need();
    ShowFood(need);
  }
}

void PlayerColony::ShowFood(int need) const {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  UI::AntSpawner* spawner = ui ? ui->antSpawner.Get() : nullptr;
  if (!spawner) return;
  if (engine::ProgressBar* bar = spawner->antFoodProgressBar.Get()) bar->AnimateTo(FoodProgress(need));
  if (engine::Text* text = spawner->antFoodText.Get())
    text->SetText(std::to_string(collectedFood) + "/" + std::to_string(need));
}

// Virtual, so losses from Colony::TakeDamage arrive here too. The food check follows the removal
// because the need is looked up by the reduced count. Wipe kills its ants directly and does not
// pass through here.
void PlayerColony::RemoveAnt(Ant* ant) {
  if (!ant) return;  // no ant, no loss to sound
  Colony::RemoveAnt(ant);
  CheckCollectFood();
  if (ConfigManager* config = ConfigManager::Instance()) {
    config->PlayImpactSound();
    config->DeathHaptic();
  }
}

void PlayerColony::OnWipe() {
  Colony::OnWipe();
  DetachJoystick();
  if (Joystick* stick = SceneJoystick()) stick->Lock();
  if (GameManager* game = GameManager::Instance()) game->EndGame(false);
}

void PlayerColony::OnDestroy() {
  DetachJoystick();
  Colony::OnDestroy();
}

// Unsubscribes from the stick stored at the start, not from whichever one the scene holds now.
// Clearing the reference makes a second call harmless, as when OnDestroy follows OnWipe.
void PlayerColony::DetachJoystick() {
  if (Joystick* stick = _joystick.Get()) {
    stick->OnJoystickMove -= _moveToken;
    stick->OnJoystickHide -= _hideToken;
  }
  _joystick = nullptr;
  _moveToken = 0;
  _hideToken = 0;
}

}  // namespace Tunnelwick::ColonySystem
