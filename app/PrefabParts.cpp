/*
 * Each helper adds one component to an object the caller has already made and fills in its values;
 * nothing here checks for an existing component, so a second call adds another.
 */
#include "app/PrefabParts.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::App {

engine::SpriteRenderer* AddSprite(engine::GameObject* go, const SpritePtr& sprite, int order) {
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(order);
  return renderer;
}

// Sets no string. The element builders keep the returned pointer in their own component, which is
// how the text can be reached later.
engine::TextMesh* AddLabel(engine::GameObject* go, float size, engine::Color color, int order) {
  auto* text = go->AddComponent<engine::TextMesh>();
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetSortingOrder(order);
  return text;
}

void AddTrigger(engine::GameObject* go, engine::Vector2 size) {
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(true);
}

// `lifetime`, `speed` and `size` are neighbouring floats, so swapped arguments still compile; keep
// to this order at the call.
engine::ParticleSystem* AddParticles(engine::GameObject* go, const SpritePtr& sprite, engine::Color color, int count,
                                     float lifetime, float speed, float size, int order) {
  auto* particles = go->AddComponent<engine::ParticleSystem>();
  particles->SetParticleCount(count);
  particles->SetStartLifetime(lifetime);
  particles->SetStartSpeed(speed);
  particles->SetStartSize(size);
  particles->SetStartColor(color);
  particles->SetSprite(sprite);
  particles->SetSortingOrder(order);
  return particles;
}

}  // namespace Tunnelwick::App
