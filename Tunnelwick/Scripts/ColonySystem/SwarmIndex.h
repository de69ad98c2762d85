#pragma once
// A uniform grid over one colony's ants for the duration of one swarm step, giving the same
// answers as walking every ant, in the same order:
// - Nearest: the living member nearest to a point; of equal distances the one first in the
//   set's order (what a strict less-than walk in that order finds).
// - Candidates: the members that may lie within a radius, in the set's order; the caller applies
//   its own exact distance test, so the terms it sums and the random draws it makes are the
//   walk's, in the walk's order.
// Distances are computed exactly as the walk computes them. Members only leave the set during a
// step, so the order taken at Build stays the set's order; an addition makes the index stale.
// The set and Ant::Kill report departures and deaths, so queries need not visit the ants.
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace Tunnelwick::ColonySystem {

class Ant;
class AntSet;

class SwarmIndex {
 public:
  struct Candidate {
    Ant* ant;
    engine::Vector2 position;
  };

  // Takes the members' current positions; `serial` names the swarm step it is built for.
  void Build(const AntSet& ants, std::uint64_t serial);
  // Valid for this step and still matching the set (nothing was added since Build).
  bool Current(const AntSet& ants, std::uint64_t serial) const;
  // A member moved during its own colony's step.
  void Moved(const Ant* ant, engine::Vector2 position);
  // The set lost a member, or an ant was killed: later queries of this step skip it.
  void Left(const Ant* ant);
  void Killed(const Ant* ant);

  // Null when no living member exists; `distance` is set when one is found.
  Ant* Nearest(engine::Vector2 point, float& distance, std::uint32_t& order) const;
  // Members other than `skip` within `radius` of `point` or near it, in the set's order.
  void Candidates(engine::Vector2 point, float radius, const Ant* skip, std::vector<Candidate>& out) const;

 private:
  struct Entry {
    Ant* ant;
    engine::Vector2 position;
    std::int32_t cell;
    std::uint32_t slot;  // position in its cell's list
    bool member;         // still in the set
    bool dead;           // killed
  };
  // A cell lists its entries with their positions, so a scan stays in one array.
  struct Item {
    float x, y;
    std::uint32_t entry;
  };
  Entry* Find(const Ant* ant);
  int CellX(float x) const;
  int CellY(float y) const;
  void Insert(std::uint32_t entry, std::int32_t cell);
  void Erase(std::uint32_t entry, std::int32_t cell);

  const AntSet* _set = nullptr;
  std::uint64_t _serial = 0;
  unsigned long long _additions = 0;
  std::vector<Entry> _entries;  // in the set's order at Build
  std::vector<std::vector<Item>> _cells;
  float _minX = 0, _minY = 0, _cellSize = 1;
  int _columns = 0, _rows = 0;
  // One bit per entry: a query marks its candidates, then reads them back in order.
  mutable std::vector<std::uint64_t> _marks;
};

}  // namespace Tunnelwick::ColonySystem
