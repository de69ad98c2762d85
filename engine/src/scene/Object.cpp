/*
 * Ties each object to a LifeBlock whose pointer is nulled on destruction.
 */
#include "engine/scene/Object.h"

namespace engine {

Object::Object(std::string name) : _name(std::move(name)), _life(new detail::LifeBlock) { _life->object = this; }

Object::~Object() {
  _life->object = nullptr;
  _life->Release();
}

}  // namespace engine
