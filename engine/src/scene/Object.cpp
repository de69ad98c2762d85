#include "engine/scene/Object.h"

namespace engine {

Object::Object(std::string name) : _name(std::move(name)), _life(std::make_shared<detail::LifeBlock>()) {
  _life->object = this;
}

Object::~Object() { _life->object = nullptr; }

}  // namespace engine
