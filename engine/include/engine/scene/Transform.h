#pragma once
// Position, z rotation (degrees) and scale of a GameObject, relative to its parent.
// World values are composed on demand from the parent chain.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) { _localPosition = p; }
  float localRotation() const { return _localRotation; }  // degrees about z
  void SetLocalRotation(float degrees) { _localRotation = degrees; }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;  // world, degrees
  void SetRotation(float degrees);
  Vector3 lossyScale() const;  // product of the chain's scales
  // Local position (0, 0, 0) and rotation 0 together; scale untouched.
  void ResetLocal() {
    _localPosition = {};
    _localRotation = 0.0f;
  }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector2 up() const;                                                 // world direction of local +y
  Vector2 right() const;                                              // world direction of local +x
  void Translate(Vector3 delta) { SetPosition(position() + delta); }  // in world space

  Transform* parent() const;
  Transform* root() const;
  // Re-parents (nullptr: top level of the object's scene). worldPositionStays keeps the world
  // position, rotation and scale; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  // A direct child by name, or nullptr.
  Transform* Find(const std::string& name) const;
  bool IsChildOf(const Transform* ancestor) const;

 private:
  Vector3 _localPosition{};
  float _localRotation = 0.0f;
  Vector3 _localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
