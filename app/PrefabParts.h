#pragma once
// The small set-ups every template of the scene is made of: a sprite, a label, a trigger box, a
// spray of particles, each a component on the given object with the scene's values.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace Tunnelwick::App {

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// A sprite renderer on `go` drawing `sprite` at sorting order `order`.
engine::SpriteRenderer* AddSprite(engine::GameObject* go, const SpritePtr& sprite, int order);
// A text of `size` world units a line.
engine::TextMesh* AddLabel(engine::GameObject* go, float size, engine::Color color, int order);
// A box that reports what enters it and stops nothing.
void AddTrigger(engine::GameObject* go, engine::Vector2 size);
// Sparks of `sprite` flying out from the object: `count` alive at once over `lifetime` seconds.
engine::ParticleSystem* AddParticles(engine::GameObject* go, const SpritePtr& sprite, engine::Color color, int count,
                                     float lifetime, float speed, float size, int order);

}  // namespace Tunnelwick::App
