#pragma once
// Base of everything the engine owns (game objects and components) and the weak handle Ref<T>.
//
// An object tests alive until the destroy sweep that frees it; Ref<T> keeps only a small shared
// life block, so a handle held past the object's death reads as dead instead of dangling. The
// engine is single-threaded, so the block's count is a plain integer: copying a Ref costs an
// increment, not an atomic operation.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

class Object;

namespace detail {
class ObjectRegistry;
struct LifeBlock {
  Object* object = nullptr;   // cleared when the object is freed
  std::uint32_t holders = 1;  // the object itself and every Ref to it
  void Hold() { ++holders; }
  void Release() {
    if (--holders == 0) delete this;
  }
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Destroy was called (directly or on an ancestor); the engine makes no further calls into it.
  bool IsMarkedForDestroy() const { return _marked; }

 protected:
  explicit Object(std::string name = {});

 private:
  friend class detail::ObjectRegistry;
  friend class GameObject;
  template <typename T>
  friend class Ref;

  std::string _name;
  detail::LifeBlock* _life;  // held by the object until it is freed
  bool _marked = false;
};

// Weak, alive-checked handle. `if (ref)` is the alive test; `ref->` on a dead handle asserts.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) {        // NOLINT(google-explicit-constructor)
    if (object) {
      _life = static_cast<const Object*>(object)->_life;
      _life->Hold();
      _ptr = object;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : _life(other._life), _ptr(other._ptr) {  // NOLINT
    if (_life) _life->Hold();
  }
  Ref(const Ref& other) : _life(other._life), _ptr(other._ptr) {
    if (_life) _life->Hold();
  }
  Ref(Ref&& other) noexcept : _life(std::exchange(other._life, nullptr)), _ptr(std::exchange(other._ptr, nullptr)) {}
  Ref& operator=(const Ref& other) {
    if (other._life) other._life->Hold();
    if (_life) _life->Release();
    _life = other._life;
    _ptr = other._ptr;
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      if (_life) _life->Release();
      _life = std::exchange(other._life, nullptr);
      _ptr = std::exchange(other._ptr, nullptr);
    }
    return *this;
  }
  ~Ref() {
    if (_life) _life->Release();
  }

  explicit operator bool() const { return _life && _life->object != nullptr; }
  // The object while it lives, otherwise nullptr.
  T* Get() const { return *this ? _ptr : nullptr; }
  T* operator->() const {
    ENGINE_ASSERT(*this, "dereferenced a Ref to a destroyed object");
    return _ptr;
  }
  T& operator*() const { return *operator->(); }

  // Engine equality: the same live object, or both none / destroyed.
  template <typename U>
  bool operator==(const Ref<U>& other) const {
    bool alive = static_cast<bool>(*this);
    if (alive != static_cast<bool>(other)) return false;
    return !alive || _life == other._life;
  }
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  template <typename U>
  friend class Ref;
  detail::LifeBlock* _life = nullptr;
  T* _ptr = nullptr;
};

}  // namespace engine
