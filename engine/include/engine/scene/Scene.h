#pragma once
// A loaded scene: its index among the registered scenes and its root objects.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
namespace detail {
class ObjectRegistry;
class SceneRegistry;
}  // namespace detail

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }  // -1 for the persistent scene
  bool isLoaded() const { return _loaded; }
  int rootCount() const { return static_cast<int>(_roots.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

  Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

 private:
  friend class detail::ObjectRegistry;
  friend class detail::SceneRegistry;
  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
