#pragma once
// A 2D body moved by setting its position. The physics step integrates only what it is given:
// a dynamic body falls with gravity times its gravity scale, its velocity is damped by `drag`,
// and any non-static body with a velocity moves by it. Nothing resolves collisions.
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Behaviour {
 public:
  // World position of the object (x, y); setting it moves the transform at once, keeping z.
  Vector2 position() const;
  void SetPosition(Vector2 value);

  // Units per second.
  Vector2 velocity() const { return _velocity; }
  void SetVelocity(Vector2 value) { _velocity = value; }
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float value) { _gravityScale = value; }
  // Linear damping: each step multiplies the velocity by 1 / (1 + dt * drag).
  float drag() const { return _drag; }
  void SetDrag(float value) { _drag = value; }
  RigidbodyType2D bodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D value) { _bodyType = value; }

  ~Rigidbody2D() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  Vector2 _velocity{};
  float _gravityScale = 1.0f;
  float _drag = 0.0f;
  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  PhysicsWorld2D* _world = nullptr;  // while registered
};

}  // namespace engine
