/*
 * Defines Scene's destructor and lists its roots as plain pointers, which leave ownership with the
 * scene.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (auto& r : _roots) out.push_back(r.get());
  return out;
}

}  // namespace engine
