/*
 * Builds a pool declaration asset from JSON: Load reads the file and FromJson resolves each
 * entry's template name through the caller's map.
 */
#include "Quillmere/QMObjectPooler/ObjectPoolsSO.h"

#include <string>

namespace Quillmere::QMObjectPooler {

ObjectPoolsSO ObjectPoolsSO::Load(const std::filesystem::path& file, const Templates& templates) {
  return FromJson(engine::JsonReader::Load(file), templates);
}

ObjectPoolsSO ObjectPoolsSO::FromJson(const engine::JsonReader& document, const Templates& templates) {
  std::vector<Pool> pools;
  engine::JsonReader list = document["pools"];
  std::size_t count = list.Size();
  for (std::size_t i = 0; i < count; ++i) {
    engine::JsonReader entry = list[i];
    Pool pool;
    engine::JsonReader name = entry["poolBehaviour"];
    auto found = templates.find(name.String());
    // Fail has to throw here and below: the next lines dereference found, which must not be the
    // end iterator.
    if (found == templates.end()) name.Fail("no template named '" + name.String() + "' is registered");
    if (!found->second) name.Fail("the template '" + name.String() + "' is empty");
    pool.poolBehaviour = found->second;
    engine::JsonReader initCount = entry["initCount"];
    pool.initCount = initCount.Int();
    if (pool.initCount < 0) initCount.Fail("must not be negative, not " + std::to_string(pool.initCount));
    pools.push_back(std::move(pool));
  }
  // Reached only when every entry has passed, so one bad declaration yields no asset rather than a
  // shortened one.
  return ObjectPoolsSO(std::move(pools));
}

}  // namespace Quillmere::QMObjectPooler
