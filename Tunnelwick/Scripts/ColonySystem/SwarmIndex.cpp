#include "Tunnelwick/Scripts/ColonySystem/SwarmIndex.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/AntSet.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::ColonySystem {
namespace {

constexpr int kMaxCellsPerAxis = 128;
constexpr float kMinCellSize = 0.25f;
constexpr float kAntsPerCell = 2.0f;

}  // namespace

void SwarmIndex::Build(const AntSet& ants, std::uint64_t serial) {
  _set = &ants;
  _serial = serial;
  _additions = ants.additions();
  _entries.clear();
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const auto& ref : ants.items()) {
    Ant* ant = ref.Get();
    if (!ant) continue;
    engine::Vector2 p = ant->transform()->position();
    ant->_indexSlot = static_cast<std::uint32_t>(_entries.size());
    _entries.push_back({ant, p, -1, 0, true, ant->IsDeath()});
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  for (auto& c : _cells) c.clear();
  if (_entries.empty()) {
    _columns = _rows = 0;
    return;
  }
  float width = std::max(maxX - minX, 0.0f), height = std::max(maxY - minY, 0.0f);
  float size = std::sqrt(std::max(width * height, 1e-6f) * kAntsPerCell / static_cast<float>(_entries.size()));
  size = std::max({size, kMinCellSize, width / kMaxCellsPerAxis, height / kMaxCellsPerAxis});
  if (!std::isfinite(size)) size = FLT_MAX / 4;
  _minX = minX, _minY = minY, _cellSize = size;
  _columns = std::clamp(static_cast<int>(width / size) + 1, 1, kMaxCellsPerAxis);
  _rows = std::clamp(static_cast<int>(height / size) + 1, 1, kMaxCellsPerAxis);
  std::size_t count = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
  if (_cells.size() < count) _cells.resize(count);
  for (std::uint32_t i = 0; i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    Insert(i, CellY(e.position.y) * _columns + CellX(e.position.x));
  }
}

bool SwarmIndex::Current(const AntSet& ants, std::uint64_t serial) const {
  return _set == &ants && _serial == serial && _additions == ants.additions();
}

int SwarmIndex::CellX(float x) const {
  float c = std::floor((x - _minX) / _cellSize);
  // Positions beyond the grid (or not numbers at all) go to its edge cells.
  return !(c > 0.0f) ? 0 : (c >= static_cast<float>(_columns - 1) ? _columns - 1 : static_cast<int>(c));
}

int SwarmIndex::CellY(float y) const {
  float c = std::floor((y - _minY) / _cellSize);
  return !(c > 0.0f) ? 0 : (c >= static_cast<float>(_rows - 1) ? _rows - 1 : static_cast<int>(c));
}

void SwarmIndex::Insert(std::uint32_t entry, std::int32_t cell) {
  Entry& e = _entries[entry];
  auto& list = _cells[static_cast<std::size_t>(cell)];
  e.cell = cell;
  e.slot = static_cast<std::uint32_t>(list.size());
  list.push_back({e.position.x, e.position.y, entry});
}

void SwarmIndex::Erase(std::uint32_t entry, std::int32_t cell) {
  auto& list = _cells[static_cast<std::size_t>(cell)];
  std::uint32_t slot = _entries[entry].slot;
  list[slot] = list.back();
  _entries[list[slot].entry].slot = slot;
  list.pop_back();
}

SwarmIndex::Entry* SwarmIndex::Find(const Ant* ant) {
  if (ant->_indexSlot >= _entries.size()) return nullptr;
  Entry& e = _entries[ant->_indexSlot];
  return e.ant == ant ? &e : nullptr;
}

void SwarmIndex::Left(const Ant* ant) {
  if (Entry* e = Find(ant)) e->member = false;
}

void SwarmIndex::Killed(const Ant* ant) {
  if (Entry* e = Find(ant)) e->dead = true;
}

void SwarmIndex::Moved(const Ant* ant, engine::Vector2 position) {
  if (_columns == 0) return;
  Entry* it = Find(ant);
  if (!it) return;
  auto i = static_cast<std::uint32_t>(it - _entries.data());
  it->position = position;
  std::int32_t cell = CellY(position.y) * _columns + CellX(position.x);
  if (cell == it->cell) {
    Item& item = _cells[static_cast<std::size_t>(cell)][it->slot];
    item.x = position.x, item.y = position.y;
    return;
  }
  Erase(i, it->cell);
  Insert(i, cell);
}

Ant* SwarmIndex::Nearest(engine::Vector2 point, float& distance, std::uint32_t& order) const {
  if (_columns == 0) return nullptr;
  float best = FLT_MAX;
  std::uint32_t bestEntry = UINT32_MAX;
  int cx = CellX(point.x), cy = CellY(point.y);
  // Distance from the point to the grid's box; every entry lies inside it.
  double maxX = static_cast<double>(_minX) + static_cast<double>(_cellSize) * _columns;
  double maxY = static_cast<double>(_minY) + static_cast<double>(_cellSize) * _rows;
  double dx = std::max({static_cast<double>(_minX) - point.x, 0.0, point.x - maxX});
  double dy = std::max({static_cast<double>(_minY) - point.y, 0.0, point.y - maxY});
  double outside2 = dx * dx + dy * dy;
  int rings = std::max(_columns, _rows);
  auto visit = [&](int x, int y) {
    const auto& items = _cells[static_cast<std::size_t>(y * _columns + x)];
    if (items.empty()) return;
    if (bestEntry != UINT32_MAX) {
      // Skip a cell wholly farther than the best so far (with a margin for rounding).
      double left = static_cast<double>(_minX) + static_cast<double>(_cellSize) * x;
      double bottom = static_cast<double>(_minY) + static_cast<double>(_cellSize) * y;
      double cx = std::max({left - point.x, 0.0, point.x - (left + _cellSize)});
      double cy = std::max({bottom - point.y, 0.0, point.y - (bottom + _cellSize)});
      double reach = static_cast<double>(best) * (1.0 + 1e-5) + 1e-6;
      if (cx * cx + cy * cy > reach * reach) return;
    }
    for (const Item& item : items) {
      float d = (engine::Vector2{item.x, item.y} - point).magnitude();
      if (!(d < best || (d == best && item.entry < bestEntry)) || _entries[item.entry].dead) continue;
      best = d, bestEntry = item.entry;
    }
  };
  for (int k = 0; k <= rings; ++k) {
    if (k >= 2 && bestEntry != UINT32_MAX) {
      // No entry of this ring or beyond is nearer than this (with a margin for rounding).
      double ring = static_cast<double>(k - 1) * _cellSize;
      double bound = std::sqrt(outside2 + ring * ring);
      if (bound * (1.0 - 1e-5) - 1e-6 > best) break;
    }
    int x0 = cx - k, x1 = cx + k, y0 = cy - k, y1 = cy + k;
    if (x0 < 0 && y0 < 0 && x1 >= _columns && y1 >= _rows && k > 0) {
      // The ring lies wholly outside the grid; so do all further rings.
      break;
    }
    for (int x = std::max(x0, 0); x <= std::min(x1, _columns - 1); ++x) {
      if (y0 >= 0) visit(x, y0);
      if (y1 < _rows && y1 != y0) visit(x, y1);
    }
    for (int y = std::max(y0 + 1, 0); y <= std::min(y1 - 1, _rows - 1); ++y) {
      if (x0 >= 0) visit(x0, y);
      if (x1 < _columns && x1 != x0) visit(x1, y);
    }
  }
  if (bestEntry == UINT32_MAX) return nullptr;
  distance = best;
  order = bestEntry;
  return _entries[bestEntry].ant;
}

void SwarmIndex::Candidates(engine::Vector2 point, float radius, const Ant* skip, std::vector<Candidate>& out) const {
  out.clear();
  if (_columns == 0 || !(radius >= 0.0f)) return;
  // A margin over the radius, so that rounding never drops a neighbour the exact test keeps.
  float reach = radius * 1.0001f + 1e-5f;
  float reach2 = reach * reach;
  int x0 = CellX(point.x - reach), x1 = CellX(point.x + reach);
  int y0 = CellY(point.y - reach), y1 = CellY(point.y + reach);
  _marks.resize((_entries.size() + 63) / 64);
  std::size_t low = _marks.size(), high = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (const Item& item : _cells[static_cast<std::size_t>(y * _columns + x)]) {
        float dx = item.x - point.x, dy = item.y - point.y;
        if (dx * dx + dy * dy > reach2) continue;
        std::uint32_t i = item.entry;
        const Entry& e = _entries[i];
        if (!e.member || e.ant == skip) continue;
        std::size_t word = i / 64;
        _marks[word] |= std::uint64_t{1} << (i % 64);
        low = std::min(low, word), high = std::max(high, word);
      }
  for (std::size_t word = low; word <= high && word < _marks.size(); ++word) {
    std::uint64_t bits = _marks[word];
    _marks[word] = 0;
    while (bits) {
      auto i = static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
      bits &= bits - 1;
      out.push_back({_entries[i].ant, _entries[i].position});
    }
  }
}

}  // namespace Tunnelwick::ColonySystem
