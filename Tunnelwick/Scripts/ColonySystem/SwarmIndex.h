#pragma once
// One colony's ants as one swarm step sees them: their positions and flags in a contiguous
// array in the set's order, taken once per step, and a uniform grid over them. It gives the same
// answers as walking every ant, in the same order:
// - Nearest: the living member nearest to a point; of equal distances the one first in the
//   set's order (what a strict less-than walk in that order finds).
// - AddSeparation: the separation terms of the members within a radius, summed in the set's
//   order with the walk's arithmetic, so the sum is bit for bit the walk's, random draws included.
// Members only leave the set during a step, so the order taken at Build stays the set's order; an
// addition makes the index stale. The set, Ant::Kill and Ant::Move report departures, deaths and
// moves, so queries never visit the ants themselves.
//
// The grid is compressed: the items of all cells in one array, cell by cell, so the cells of one
// row of a query are one contiguous span. An ant that steps a little out of its cell stays in its
// slot and queries widen by that much; one that goes farther leaves its slot empty and joins the
// overflow items at the end, which every query scans. A separation sum marks the entries that may
// count, computes their terms several at a time, then adds them in the set's order. The nearest
// search starts from a guess and searches rows outward while they can hold a nearer ant. No query
// allocates: every buffer is sized at Build.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/AntSet.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Tunnelwick::ColonySystem {

class Ant;

class SwarmIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // What one ant's separation reads: its tuning and its current velocity.
  struct Separation {
    float radius = 0.0f;
    float maxSpeed = 0.0f;
    float force = 0.0f;
    engine::Vector2 velocity{};
  };
  // The separation rule for one neighbour, as the plain walk applies it.
  static void AddSeparationTerm(engine::Vector2 self, engine::Vector2 neighbour, const Separation& s,
                                engine::Vector2& acceleration);
  // Its term; false (and no term) when the neighbour is out of range.
  static bool SeparationTerm(engine::Vector2 self, engine::Vector2 neighbour, const Separation& s,
                             engine::Vector2& term);

  // Takes the members' current positions. `step` and `serial` name the swarm step it is for.
  void Build(const AntSet& ants, const void* step, std::uint64_t serial);
  bool BuiltFor(const void* step, std::uint64_t serial) const { return _step == step && _serial == serial; }
  // Built for that step and still matching the set (nothing was added since Build).
  bool Current(const AntSet& ants, const void* step, std::uint64_t serial) const {
    return _set == &ants && BuiltFor(step, serial) && _additions == ants.additions();
  }

  // A member's entry (its position in the set's order at Build), or kNone.
  std::uint32_t EntryOf(const Ant* ant) const;
  // Where an entry's ant is, as of Build and the moves reported since.
  engine::Vector3 Position(std::uint32_t entry) const { return _entries[entry].position; }

  // A member moved during its own colony's step.
  void Moved(const Ant* ant, engine::Vector3 position);
  // The set lost a member, or an ant was killed: later queries of this step skip it (a killed
  // member still pushes its neighbours away, as the walk has it).
  void Left(const Ant* ant);
  void Killed(const Ant* ant);

  // The sum of the members' (x, y) positions, added in the set's order.
  engine::Vector2 MemberPositionSum() const;

  // Null when no living member exists; otherwise `distance` and `entry` are set. `hint`, an entry
  // likely to be near (or kNone), only speeds the search up.
  Ant* Nearest(engine::Vector2 point, float& distance, std::uint32_t& entry, std::uint32_t hint = kNone) const;
  // Adds to `acceleration` the terms of the members other than entry `skip` within `s.radius` of
  // `point`, in the set's order.
  void AddSeparation(engine::Vector2 point, const Separation& s, std::uint32_t skip,
                     engine::Vector2& acceleration) const;

 private:
  struct Entry {
    Ant* ant;
    engine::Vector3 position;
    std::uint32_t item;  // its slot in the item arrays
    std::int32_t cell;   // -1 in the overflow
    bool member;         // still in the set
    bool dead;           // killed
  };
  struct Span {
    std::uint32_t begin, end;  // items
  };
  // Per row and per band of rows, a box around the items' positions (never shrunk during a step),
  // so that the nearest search passes over rows that cannot hold a winner.
  struct Box {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    void Add(float x, float y) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  };

  int ClampedX(float x) const;
  int ClampedY(float y) const;
  void Vacate(std::uint32_t item);
  void AppendOverflow(std::uint32_t entry);
  // Takes a living member's position if nearer than the best so far (or as near and earlier in the
  // set); true if taken.
  bool Consider(engine::Vector2 at, std::uint32_t entry, engine::Vector2 point, float& best,
                std::uint32_t& bestEntry) const;
  // A query's circle, and how much wider the grid's rounding and drift make it.
  struct Reach {
    engine::Vector2 point;
    float reach, reach2;
    float yPad, xPad;
  };
  Reach ReachOf(engine::Vector2 point, float reach) const;
  // The items of a row that may lie within the reach of the point (none if the row lies beyond).
  Span RowSpan(int row, const Reach& r) const;
  // Marks the entries of the spans' items that may lie within `limit` of the point, `skip` excepted.
  void Mark(const Span* spans, std::size_t count, engine::Vector2 point, float limit, std::uint32_t skip) const;

  const AntSet* _set = nullptr;
  const void* _step = nullptr;
  std::uint64_t _serial = 0;
  unsigned long long _additions = 0;
  std::vector<Entry> _entries;            // in the set's order at Build
  std::vector<engine::Vector2> _entryAt;  // their positions again, packed
  std::vector<std::uint32_t> _fill;       // scratch of Build

  // Items: the grid's cells one after another, then the overflow. An empty slot has entry kNone
  // and a position that is not a number, so no distance test takes it.
  std::vector<float> _itemX, _itemY;
  std::vector<std::uint32_t> _itemEntry;
  std::size_t _gridItems = 0;             // items before the overflow
  std::size_t _itemCount = 0;             // grid and overflow; the arrays run on, padded
  std::vector<std::uint32_t> _cellStart;  // per cell, its first item; one more at the end
  std::vector<Box> _rowBoxes, _bandBoxes;
  Box _box;  // around all grid items
  float _minX = 0, _minY = 0;
  float _cellSize = 1;                // the height of a row
  float _cellWidth = 1;               // the width of a column
  float _perRow = 1, _perColumn = 1;  // their inverses
  int _columns = 0, _rows = 0;
  float _slack = 0;                // how far rounding may put an item outside its cell
  float _driftX = 0, _driftY = 0;  // how far moves took items out of their cells, at most

  // Scratch of the separation sum: one bit per entry that may count; the positions of those
  // entries in the set's order, their terms, and those of them on the query point (padded).
  mutable std::vector<std::uint64_t> _marks;
  mutable std::vector<engine::Vector2> _candidates;
  mutable std::vector<float> _termX, _termY;
  mutable std::vector<std::uint32_t> _onPoint;
};

}  // namespace Tunnelwick::ColonySystem
