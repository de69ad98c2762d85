#pragma once
// A pool declaration asset: a list of Pool declarations, read in order. Read-only at run time,
// except for the parents that ObjectPooler::Initialize fills in.
//
// As tuning data it is a JSON file; a declaration names its template, and the scene code that
// loads the asset hands over the templates by those names:
//
//   {"pools": [{"poolBehaviour": "ValueIndicator", "initCount": 10}]}
//
// The file names no parent: a parent is a scene object, so it is either created by Initialize or
// set by scene code on an asset built in code.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Quillmere/QMObjectPooler/Pool.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Prefab.h"

namespace Quillmere::QMObjectPooler {

class ObjectPoolsSO {
 public:
  // Templates by the names the declarations use.
  using Templates = std::map<std::string, engine::Prefab, std::less<>>;

  ObjectPoolsSO() = default;
  explicit ObjectPoolsSO(std::vector<Pool> pools) : _pools(std::move(pools)) {}

  // A missing file, bad JSON or a bad declaration (a template not in `templates`, a negative
  // count) throws engine::DataError naming the file and the field ("pools[1].poolBehaviour").
  static ObjectPoolsSO Load(const std::filesystem::path& file, const Templates& templates);
  static ObjectPoolsSO FromJson(const engine::JsonReader& document, const Templates& templates);

  // The declarations in list order, so that the asset itself can be walked: for (Pool& p : asset).
  std::vector<Pool>::iterator begin() { return _pools.begin(); }
  std::vector<Pool>::iterator end() { return _pools.end(); }
  std::vector<Pool>::const_iterator begin() const { return _pools.begin(); }
  std::vector<Pool>::const_iterator end() const { return _pools.end(); }

 private:
  std::vector<Pool> _pools;
};

}  // namespace Quillmere::QMObjectPooler
