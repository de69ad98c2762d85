#pragma once
// The visible ants of a colony: a set in insertion order. Removal keeps the order of the others,
// so iteration order is stable and a member can be drawn by position without copying the set.
// Membership is by object: each ant records its slot, so Contains and Remove take O(1) to find it.
#include <cstddef>
#include <vector>

#include "engine/scene/Object.h"

namespace Tunnelwick::ColonySystem {

class Ant;
class SwarmIndex;

class AntSet {
 public:
  // `index` is the owning colony's spatial index, told of every member that leaves.
  explicit AntSet(SwarmIndex* index = nullptr) : _index(index) {}
  AntSet(const AntSet&) = delete;
  AntSet& operator=(const AntSet&) = delete;
  ~AntSet();

  std::size_t Count() const { return _items.size(); }
  bool Contains(const Ant* ant) const;
  // False when the ant is null or already a member (of this set or another).
  bool Add(Ant* ant);
  // False when the ant is not a member.
  bool Remove(Ant* ant);
  void Clear();

  // The member at a position in iteration order; null only if its object was destroyed while it
  // was still a member.
  Ant* operator[](std::size_t index) const { return _items[index].Get(); }
  const std::vector<engine::Ref<Ant>>& items() const { return _items; }
  // Copy of the members in order, for loops whose body may change the set.
  std::vector<engine::Ref<Ant>> Snapshot() const { return _items; }

  // Drops members whose objects were destroyed while they were members (the colony's invariant is
  // that none are); true if any were.
  bool PruneDestroyed();

  // Bumped by every change of membership; additions only by adding.
  unsigned long long version() const { return _version; }
  unsigned long long additions() const { return _additions; }

 private:
  std::vector<engine::Ref<Ant>> _items;
  SwarmIndex* _index;
  unsigned long long _version = 0;
  unsigned long long _additions = 0;
};

}  // namespace Tunnelwick::ColonySystem
