#include "Tunnelwick/Scripts/ColonySystem/SwarmIndex.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The eight-wide kernel is picked at run time, where GCC or Clang can build it for x86-64.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TW_SWARM_AVX 1
#include <immintrin.h>
#endif

namespace Tunnelwick::ColonySystem {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kMaxCellsPerAxis = 128;
constexpr float kMinCellSize = 0.25f;
constexpr float kAntsPerCell = 2.0f;
// Columns are this many times narrower than rows: a query's span in a row then hugs its circle.
constexpr int kSplit = 4;
// Rows per band, for the nearest search to pass over several rows at once.
constexpr int kBand = 4;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Lets a query read a whole group of eight past the last item or candidate.
constexpr std::size_t kPadding = 8;

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f); }

bool Finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// How far a coordinate lies outside [low, high]; 0 inside (and for not-a-number).
float Outside(float p, float low, float high) {
  float below = low - p, above = p - high;
  return below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
}

// The candidates of one separation sum, in the set's order, and where their terms go: a term
// that does not count is -0, which added leaves any sum as it was. A neighbour on the point itself
// is listed instead, as its random direction must be drawn in order when the terms are summed.
struct TermJob {
  const Vector2* at;
  Vector2 point;
  const SwarmIndex::Separation* s;
  float* x;
  float* y;
  std::uint32_t* onPoint;
  std::size_t onPointCount;
};

#if defined(__SSE2__)
void ListOnPoint(TermJob& job, std::size_t first, unsigned lanes) {
  while (lanes) {
    job.onPoint[job.onPointCount++] =
        static_cast<std::uint32_t>(first + static_cast<std::size_t>(std::countr_zero(lanes)));
    lanes &= lanes - 1;
  }
}

// SwarmIndex::SeparationTerm four neighbours at a time, each operation as it has it (so each term
// is bit for bit the walk's), with its branches turned into masks.
void TermsSse(TermJob& job, std::size_t begin, std::size_t end) {
  const SwarmIndex::Separation& s = *job.s;
  const __m128 px = _mm_set1_ps(job.point.x), py = _mm_set1_ps(job.point.y);
  const __m128 radius = _mm_set1_ps(s.radius), maxSpeed = _mm_set1_ps(s.maxSpeed), force = _mm_set1_ps(s.force);
  const __m128 force2 = _mm_set1_ps(s.force * s.force);
  const __m128 velocityX = _mm_set1_ps(s.velocity.x), velocityY = _mm_set1_ps(s.velocity.y);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), unitLength = _mm_set1_ps(1e-5f);
  const __m128 negativeZero = _mm_set1_ps(-0.0f);
  const __m128 radiusPositive = s.radius > 0.0f ? _mm_castsi128_ps(_mm_set1_epi32(-1)) : zero;
  for (std::size_t i = begin; i < end; i += 4) {
    // Four (x, y) pairs into an x and a y vector.
    __m128 a = _mm_loadu_ps(&job.at[i].x), b = _mm_loadu_ps(&job.at[i + 2].x);
    __m128 vx = _mm_sub_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), px);
    __m128 vy = _mm_sub_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)), py);
    __m128 dist = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)));
    // Counted: within the radius (dist > radius is false).
    __m128 counts = _mm_cmpngt_ps(dist, radius);
    // t = radius > 0 ? Clamp01(dist / radius) : 0, with Clamp01(x) = x < 0 ? 0 : (x < 1 ? x : 1).
    __m128 share = _mm_div_ps(dist, radius);
    __m128 below1 = _mm_cmplt_ps(share, one);
    __m128 t = _mm_or_ps(_mm_and_ps(below1, share), _mm_andnot_ps(below1, one));
    t = _mm_and_ps(_mm_andnot_ps(_mm_cmplt_ps(share, zero), t), radiusPositive);
    // direction = dist > 1e-5 ? v / dist : 0
    __m128 unit = _mm_cmpgt_ps(dist, unitLength);
    __m128 dx = _mm_and_ps(unit, _mm_div_ps(vx, dist)), dy = _mm_and_ps(unit, _mm_div_ps(vy, dist));
    // desired - velocity, desired = direction * (t * maxSpeed - maxSpeed)
    __m128 k = _mm_sub_ps(_mm_mul_ps(t, maxSpeed), maxSpeed);
    __m128 fx = _mm_sub_ps(_mm_mul_ps(dx, k), velocityX), fy = _mm_sub_ps(_mm_mul_ps(dy, k), velocityY);
    // ClampMagnitude(f, force)
    __m128 sq = _mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fy, fy));
    __m128 m = _mm_sqrt_ps(sq);
    __m128 clamp = _mm_cmpgt_ps(sq, force2);
    __m128 cx = _mm_mul_ps(_mm_div_ps(fx, m), force), cy = _mm_mul_ps(_mm_div_ps(fy, m), force);
    __m128 termX = _mm_or_ps(_mm_and_ps(clamp, cx), _mm_andnot_ps(clamp, fx));
    __m128 termY = _mm_or_ps(_mm_and_ps(clamp, cy), _mm_andnot_ps(clamp, fy));
    _mm_storeu_ps(job.x + i, _mm_or_ps(_mm_and_ps(counts, termX), _mm_andnot_ps(counts, negativeZero)));
    _mm_storeu_ps(job.y + i, _mm_or_ps(_mm_and_ps(counts, termY), _mm_andnot_ps(counts, negativeZero)));
    if (unsigned onPoint = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(counts, _mm_cmpeq_ps(dist, zero))))) {
      if (end - i < 4) onPoint &= (1u << (end - i)) - 1;
      ListOnPoint(job, i, onPoint);
    }
  }
}
#endif

#if defined(TW_SWARM_AVX)
bool HasAvx() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}

// TermsSse eight at a time over whole groups: the same operations in the same order, and no fused
// multiply-adds, so the terms do not depend on the path taken.
__attribute__((target("avx"))) void TermsAvx(TermJob& job, std::size_t begin, std::size_t end) {
  const SwarmIndex::Separation& s = *job.s;
  const __m256 px = _mm256_set1_ps(job.point.x), py = _mm256_set1_ps(job.point.y);
  const __m256 radius = _mm256_set1_ps(s.radius), maxSpeed = _mm256_set1_ps(s.maxSpeed);
  const __m256 force = _mm256_set1_ps(s.force), force2 = _mm256_set1_ps(s.force * s.force);
  const __m256 velocityX = _mm256_set1_ps(s.velocity.x), velocityY = _mm256_set1_ps(s.velocity.y);
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), unitLength = _mm256_set1_ps(1e-5f);
  const __m256 negativeZero = _mm256_set1_ps(-0.0f);
  const __m256 radiusPositive = s.radius > 0.0f ? _mm256_castsi256_ps(_mm256_set1_epi32(-1)) : zero;
  for (std::size_t i = begin; i < end; i += 8) {
    // Eight (x, y) pairs into an x and a y vector: pairs 0-1 and 4-5, then 2-3 and 6-7, per half.
    __m256 a = _mm256_loadu_ps(&job.at[i].x), b = _mm256_loadu_ps(&job.at[i + 4].x);
    __m256 low = _mm256_permute2f128_ps(a, b, 0x20), high = _mm256_permute2f128_ps(a, b, 0x31);
    __m256 vx = _mm256_sub_ps(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)), px);
    __m256 vy = _mm256_sub_ps(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)), py);
    __m256 dist = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(vx, vx), _mm256_mul_ps(vy, vy)));
    __m256 counts = _mm256_cmp_ps(dist, radius, _CMP_NGT_UQ);
    __m256 share = _mm256_div_ps(dist, radius);
    __m256 below1 = _mm256_cmp_ps(share, one, _CMP_LT_OQ);
    __m256 t = _mm256_or_ps(_mm256_and_ps(below1, share), _mm256_andnot_ps(below1, one));
    t = _mm256_and_ps(_mm256_andnot_ps(_mm256_cmp_ps(share, zero, _CMP_LT_OQ), t), radiusPositive);
    __m256 unit = _mm256_cmp_ps(dist, unitLength, _CMP_GT_OQ);
    __m256 dx = _mm256_and_ps(unit, _mm256_div_ps(vx, dist)), dy = _mm256_and_ps(unit, _mm256_div_ps(vy, dist));
    __m256 k = _mm256_sub_ps(_mm256_mul_ps(t, maxSpeed), maxSpeed);
    __m256 fx = _mm256_sub_ps(_mm256_mul_ps(dx, k), velocityX), fy = _mm256_sub_ps(_mm256_mul_ps(dy, k), velocityY);
    __m256 sq = _mm256_add_ps(_mm256_mul_ps(fx, fx), _mm256_mul_ps(fy, fy));
    __m256 m = _mm256_sqrt_ps(sq);
    __m256 clamp = _mm256_cmp_ps(sq, force2, _CMP_GT_OQ);
    __m256 cx = _mm256_mul_ps(_mm256_div_ps(fx, m), force), cy = _mm256_mul_ps(_mm256_div_ps(fy, m), force);
    __m256 termX = _mm256_or_ps(_mm256_and_ps(clamp, cx), _mm256_andnot_ps(clamp, fx));
    __m256 termY = _mm256_or_ps(_mm256_and_ps(clamp, cy), _mm256_andnot_ps(clamp, fy));
    _mm256_storeu_ps(job.x + i, _mm256_or_ps(_mm256_and_ps(counts, termX), _mm256_andnot_ps(counts, negativeZero)));
    _mm256_storeu_ps(job.y + i, _mm256_or_ps(_mm256_and_ps(counts, termY), _mm256_andnot_ps(counts, negativeZero)));
    __m256 onPoint = _mm256_and_ps(counts, _mm256_cmp_ps(dist, zero, _CMP_EQ_OQ));
    if (unsigned lanes = static_cast<unsigned>(_mm256_movemask_ps(onPoint))) ListOnPoint(job, i, lanes);
  }
}
#endif

}  // namespace

void SwarmIndex::AddSeparationTerm(Vector2 self, Vector2 neighbour, const Separation& s, Vector2& acceleration) {
  if (Vector2 term; SeparationTerm(self, neighbour, s, term)) acceleration += term;
}

bool SwarmIndex::SeparationTerm(Vector2 self, Vector2 neighbour, const Separation& s, Vector2& term) {
  Vector2 v = neighbour - self;
  float dist = v.magnitude();
  if (dist > s.radius) return false;
  // A zero radius would divide 0 by 0.
  float t = s.radius > 0.0f ? Clamp01(dist / s.radius) : 0.0f;
  // normalise(v) divides by the length just taken; a random v needs its own.
  Vector2 direction;
  if (dist == 0.0f) direction = engine::Random::insideUnitCircle().normalized();
  else if (dist > 1e-5f) direction = {v.x / dist, v.y / dist};
  Vector2 desired = direction * (t * s.maxSpeed - s.maxSpeed);
  term = Vector2::ClampMagnitude(desired - s.velocity, s.force);
  return true;
}

void SwarmIndex::Build(const AntSet& ants, const void* step, std::uint64_t serial) {
  _set = &ants;
  _step = step;
  _serial = serial;
  _additions = ants.additions();
  _entries.clear();
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  std::size_t finite = 0;
  for (const auto& ref : ants.items()) {
    Ant* ant = ref.Get();
    if (!ant) continue;
    Vector3 p = ant->transform()->position();
    ant->_indexSlot = static_cast<std::uint32_t>(_entries.size());
    _entries.push_back({ant, p, 0, -1, true, ant->IsDeath()});
    if (!Finite(p.x, p.y)) continue;
    ++finite;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const std::size_t n = _entries.size();
  _entryAt.resize(n);
  for (std::size_t i = 0; i < n; ++i) _entryAt[i] = Vector2(_entries[i].position);
  // Every entry may move to the overflow once, so the items never outgrow twice the entries: room
  // is kept for that, so that no move allocates.
  _itemX.assign(n + kPadding, kNaN), _itemY.assign(n + kPadding, kNaN), _itemEntry.assign(n + kPadding, kNone);
  _itemX.reserve(2 * n + kPadding), _itemY.reserve(2 * n + kPadding), _itemEntry.reserve(2 * n + kPadding);
  _candidates.resize(n + kPadding);
  _termX.resize(n + kPadding), _termY.resize(n + kPadding), _onPoint.resize(n + kPadding);
  _marks.assign((n + 63) / 64, 0);

  _columns = _rows = 0;
  _gridItems = 0;
  _driftX = _driftY = 0.0f;
  _box = Box{};
  if (finite > 0) {
    float width = std::max(maxX - minX, 0.0f), height = std::max(maxY - minY, 0.0f);
    float size = std::sqrt(std::max(width * height, 1e-6f) * kAntsPerCell / static_cast<float>(finite));
    size = std::max({size, kMinCellSize, width / kMaxCellsPerAxis, height / kMaxCellsPerAxis});
    if (!std::isfinite(size)) size = FLT_MAX / 4;
    _minX = minX, _minY = minY, _cellSize = size, _cellWidth = size / kSplit;
    // Cells are found by multiplying, the same way for items and queries.
    _perRow = 1.0f / _cellSize, _perColumn = 1.0f / _cellWidth;
    _columns = std::clamp(static_cast<int>(width / size) + 1, 1, kMaxCellsPerAxis) * kSplit;
    _rows = std::clamp(static_cast<int>(height / size) + 1, 1, kMaxCellsPerAxis);
    // The cell of a coordinate is found in float arithmetic: it may be off by a few units in the
    // last place of the grid's extent.
    _slack = 1e-6f * size * static_cast<float>(_columns + _rows + 2);
    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStart.assign(cells + 1, 0);
    for (Entry& e : _entries) {
      if (!Finite(e.position.x, e.position.y)) continue;
      // Every position lies inside the box; the clamp only absorbs rounding at its far edges.
      e.cell = ClampedY(e.position.y) * _columns + ClampedX(e.position.x);
      ++_cellStart[static_cast<std::size_t>(e.cell) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    _fill.assign(_cellStart.begin(), _cellStart.end() - 1);
    _rowBoxes.assign(static_cast<std::size_t>(_rows), Box{});
    _bandBoxes.assign(static_cast<std::size_t>((_rows + kBand - 1) / kBand), Box{});
    for (std::uint32_t i = 0; i < n; ++i) {
      Entry& e = _entries[i];
      if (e.cell < 0) continue;
      std::uint32_t item = _fill[static_cast<std::size_t>(e.cell)]++;
      e.item = item;
      _itemX[item] = e.position.x, _itemY[item] = e.position.y, _itemEntry[item] = i;
      _rowBoxes[static_cast<std::size_t>(e.cell / _columns)].Add(e.position.x, e.position.y);
      _bandBoxes[static_cast<std::size_t>(e.cell / _columns / kBand)].Add(e.position.x, e.position.y);
      _box.Add(e.position.x, e.position.y);
    }
    _gridItems = finite;
  }
  // Positions that are not numbers, or infinite, fall in no cell: the overflow, which every query
  // scans, keeps the walk's answers for them too.
  _itemCount = _gridItems;
  for (std::uint32_t i = 0; i < n; ++i)
    if (_entries[i].cell < 0) AppendOverflow(i);
}

std::uint32_t SwarmIndex::EntryOf(const Ant* ant) const {
  std::uint32_t slot = ant->_indexSlot;
  return slot < _entries.size() && _entries[slot].ant == ant ? slot : kNone;
}

// Truncating is flooring here: a negative cell clamps to 0 either way.
int SwarmIndex::ClampedX(float x) const {
  float c = (x - _minX) * _perColumn;
  // Positions beyond the grid (or not numbers at all) go to its edge cells.
  return !(c > 0.0f) ? 0 : (c >= static_cast<float>(_columns - 1) ? _columns - 1 : static_cast<int>(c));
}

int SwarmIndex::ClampedY(float y) const {
  float c = (y - _minY) * _perRow;
  return !(c > 0.0f) ? 0 : (c >= static_cast<float>(_rows - 1) ? _rows - 1 : static_cast<int>(c));
}

void SwarmIndex::Vacate(std::uint32_t item) {
  _itemX[item] = _itemY[item] = kNaN;
  _itemEntry[item] = kNone;
}

void SwarmIndex::AppendOverflow(std::uint32_t entry) {
  Entry& e = _entries[entry];
  e.cell = -1;
  e.item = static_cast<std::uint32_t>(_itemCount++);
  if (_itemX.size() < _itemCount + kPadding)
    _itemX.push_back(kNaN), _itemY.push_back(kNaN), _itemEntry.push_back(kNone);
  _itemX[e.item] = e.position.x, _itemY[e.item] = e.position.y, _itemEntry[e.item] = entry;
}

void SwarmIndex::Left(const Ant* ant) {
  std::uint32_t i = EntryOf(ant);
  if (i == kNone || !_entries[i].member) return;
  _entries[i].member = false;
  Vacate(_entries[i].item);
}

void SwarmIndex::Killed(const Ant* ant) {
  if (std::uint32_t i = EntryOf(ant); i != kNone) _entries[i].dead = true;
}

void SwarmIndex::Moved(const Ant* ant, Vector3 position) {
  std::uint32_t i = EntryOf(ant);
  if (i == kNone) return;
  Entry& e = _entries[i];
  e.position = position;
  _entryAt[i] = Vector2(position);
  if (!e.member) return;
  if (e.cell >= 0) {
    // A small step out of its cell keeps the item in place, and queries widen by the drift; a
    // long one (or to no number) moves it to the overflow.
    int row = e.cell / _columns, column = e.cell % _columns;
    float left = _minX + _cellWidth * static_cast<float>(column), bottom = _minY + _cellSize * static_cast<float>(row);
    float dx = Outside(position.x, left, left + _cellWidth), dy = Outside(position.y, bottom, bottom + _cellSize);
    if (!(dx <= _cellWidth && dy <= _cellWidth) || !Finite(position.x, position.y)) {
      Vacate(e.item);
      AppendOverflow(i);
      return;
    }
    _driftX = std::max(_driftX, dx), _driftY = std::max(_driftY, dy);
    _rowBoxes[static_cast<std::size_t>(row)].Add(position.x, position.y);
    _bandBoxes[static_cast<std::size_t>(row / kBand)].Add(position.x, position.y);
    _box.Add(position.x, position.y);
  }
  _itemX[e.item] = position.x, _itemY[e.item] = position.y;
}

Vector2 SwarmIndex::MemberPositionSum() const {
  Vector2 sum{};
  for (const Entry& e : _entries)
    if (e.member) sum += Vector2(e.position);
  return sum;
}

bool SwarmIndex::Consider(Vector2 at, std::uint32_t e, Vector2 point, float& best, std::uint32_t& bestEntry) const {
  // The walk's distance, operand for operand.
  float d = (at - point).magnitude();
  if (!(d < best || (d == best && e < bestEntry)) || e == kNone) return false;
  const Entry& entry = _entries[e];
  if (!entry.member || entry.dead) return false;
  best = d, bestEntry = e;
  return true;
}

SwarmIndex::Reach SwarmIndex::ReachOf(Vector2 point, float reach) const {
  return {point, reach, reach * reach, _slack + _driftY, _slack + _driftX + std::fabs(point.x) * 1e-6f + 1e-6f};
}

SwarmIndex::Span SwarmIndex::RowSpan(int row, const Reach& r) const {
  // The circle's width within the row: the row's nearest edge bounds it (as rounding and drift may
  // have it, never farther).
  float bottom = _minY + _cellSize * static_cast<float>(row);
  float gap = Outside(r.point.y, bottom, bottom + _cellSize) * (1.0f - 1e-5f) - r.yPad;
  float half = gap > 0.0f ? (gap <= r.reach ? std::sqrt(r.reach2 - gap * gap) * (1.0f + 1e-5f) : -1.0f) : r.reach;
  if (half < 0.0f) return {0, 0};
  half += r.xPad;
  std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns);
  return {_cellStart[first + static_cast<std::size_t>(ClampedX(r.point.x - half))],
          _cellStart[first + static_cast<std::size_t>(ClampedX(r.point.x + half)) + 1]};
}

Ant* SwarmIndex::Nearest(Vector2 point, float& distance, std::uint32_t& entry, std::uint32_t hint) const {
  float best = FLT_MAX;
  std::uint32_t bestEntry = kNone;
  // A good first guess (the last step's choice) narrows the search at once; the answer is the same
  // whatever the guess.
  if (hint < _entries.size()) Consider(Vector2(_entries[hint].position), hint, point, best, bestEntry);
  for (std::size_t i = _gridItems; i < _itemCount; ++i)
    Consider({_itemX[i], _itemY[i]}, _itemEntry[i], point, best, bestEntry);
  if (_columns > 0 && Finite(point.x, point.y)) {
    // How far an item may be and still win, with a margin for rounding (distances are floats).
    auto reachOf = [&] {
      return bestEntry == kNone ? std::numeric_limits<float>::infinity()
                                : best * (1.0f + 1e-5f) + 1e-6f + (std::fabs(point.x) + std::fabs(point.y)) * 1e-6f;
    };
    Reach r = ReachOf(point, reachOf());
    auto far = [&](const Box& box) {
      float bx = Outside(point.x, box.minX, box.maxX), by = Outside(point.y, box.minY, box.maxY);
      return (bx * bx + by * by) * (1.0f - 1e-5f) > r.reach2;
    };
    // Bands of rows outward from the point's own, as far as the reach (which shrinks as better
    // items are found); a band or row whose items all lie beyond the reach is passed over at once,
    // and a row is searched within the circle's width.
    auto searchBand = [&](int band) {
      if (far(_bandBoxes[static_cast<std::size_t>(band)])) return;
      int low = ClampedY(point.y - r.reach - r.yPad), high = ClampedY(point.y + r.reach + r.yPad);
      for (int row = std::max(band * kBand, low), last = std::min(band * kBand + kBand - 1, high); row <= last; ++row) {
        if (far(_rowBoxes[static_cast<std::size_t>(row)])) continue;
        Span span = RowSpan(row, r);
        bool better = false;
        for (std::uint32_t i = span.begin; i < span.end; ++i)
          better |= Consider({_itemX[i], _itemY[i]}, _itemEntry[i], point, best, bestEntry);
        if (better) r = ReachOf(point, reachOf());
      }
    };
    const int home = ClampedY(point.y) / kBand;
    searchBand(home);
    for (int k = 1;; ++k) {
      // Bands wholly beyond the reach, above and below.
      int low = ClampedY(point.y - r.reach - r.yPad) / kBand, high = ClampedY(point.y + r.reach + r.yPad) / kBand;
      if (home - k < low && home + k > high) break;
      if (home + k <= high) searchBand(home + k);
      if (home - k >= low) searchBand(home - k);
    }
  }
  if (bestEntry == kNone) return nullptr;
  distance = best;
  entry = bestEntry;
  return _entries[bestEntry].ant;
}

void SwarmIndex::Mark(const Span* spans, std::size_t count, Vector2 point, float limit, std::uint32_t skip) const {
  // Keeps every item that may count, and a few more: within `limit`, or at a distance that is
  // not a number (the walk counts those too).
  const float* xs = _itemX.data();
  const float* ys = _itemY.data();
  const std::uint32_t* entries = _itemEntry.data();
  std::uint64_t* marks = _marks.data();
#if defined(__SSE2__)
  const __m128 px = _mm_set1_ps(point.x), py = _mm_set1_ps(point.y), limit2 = _mm_set1_ps(limit * limit);
  const __m128i skipEntry = _mm_set1_epi32(static_cast<int>(skip)), none = _mm_set1_epi32(static_cast<int>(kNone));
  for (const Span* span = spans; span != spans + count; ++span) {
    for (std::size_t i = span->begin, end = span->end; i < end; i += 4) {
      __m128 vx = _mm_sub_ps(_mm_loadu_ps(xs + i), px), vy = _mm_sub_ps(_mm_loadu_ps(ys + i), py);
      __m128 near = _mm_cmpngt_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)), limit2);
      __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + i));
      __m128i excluded = _mm_or_si128(_mm_cmpeq_epi32(e, skipEntry), _mm_cmpeq_epi32(e, none));
      auto keep = static_cast<unsigned>(_mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(excluded), near)));
      if (end - i < 4) keep &= (1u << (end - i)) - 1;
      while (keep) {
        std::uint32_t id = entries[i + static_cast<std::size_t>(std::countr_zero(keep))];
        keep &= keep - 1;
        marks[id / 64] |= std::uint64_t{1} << (id % 64);
      }
    }
  }
#else
  for (const Span* span = spans; span != spans + count; ++span)
    for (std::size_t i = span->begin; i < span->end; ++i) {
      std::uint32_t id = entries[i];
      float vx = xs[i] - point.x, vy = ys[i] - point.y;
      if (id == skip || id == kNone || vx * vx + vy * vy > limit * limit) continue;
      marks[id / 64] |= std::uint64_t{1} << (id % 64);
    }
#endif
}

void SwarmIndex::AddSeparation(Vector2 point, const Separation& s, std::uint32_t skip, Vector2& acceleration) const {
  if (_entries.empty()) return;
  // The spans of cells that may hold a neighbour within the radius, with margins so that rounding
  // never leaves out one the exact test keeps; then the overflow.
  Span spans[kMaxCellsPerAxis + 2];
  std::size_t count = 0;
  float reach = s.radius * 1.0001f + 1e-5f + (std::fabs(point.x) + std::fabs(point.y)) * 1e-6f;
  if (_columns > 0 && reach >= 0.0f && std::isfinite(reach)) {
    float bx = Outside(point.x, _box.minX, _box.maxX), by = Outside(point.y, _box.minY, _box.maxY);
    if ((bx * bx + by * by) * (1.0f - 1e-5f) <= reach * reach) {
      const Reach r = ReachOf(point, reach);
      for (int y = ClampedY(point.y - reach - r.yPad), y1 = ClampedY(point.y + reach + r.yPad); y <= y1; ++y)
        if (Span span = RowSpan(y, r); span.begin < span.end) spans[count++] = span;
    } else if (_itemCount == _gridItems) {
      return;  // nothing within reach, and no overflow
    }
  } else {
    spans[count++] = {0, static_cast<std::uint32_t>(_gridItems)};
  }
  spans[count++] = {static_cast<std::uint32_t>(_gridItems), static_cast<std::uint32_t>(_itemCount)};
  Mark(spans, count, point, std::fabs(s.radius) * 1.0001f + 1e-5f, skip);

  // The marked entries in the set's order: their terms are added in that order.
  std::size_t candidates = 0;
  for (std::size_t word = 0; word < _marks.size(); ++word) {
    std::uint64_t bits = _marks[word];
    if (!bits) continue;
    _marks[word] = 0;
    do {
      std::size_t e = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      bits &= bits - 1;
      _candidates[candidates] = _entryAt[e];
      ++candidates;
    } while (bits);
  }
  // The terms first, with no sum between them, so that several are under way at once.
  TermJob job{_candidates.data(), point, &s, _termX.data(), _termY.data(), _onPoint.data(), 0};
#if defined(__SSE2__)
  std::size_t wide = 0;
#if defined(TW_SWARM_AVX)
  // Eight at a time where the processor has it; the rest four at a time.
  if (HasAvx()) {
    wide = candidates / 8 * 8;
    TermsAvx(job, 0, wide);
  }
#endif
  TermsSse(job, wide, candidates);
  // Then summed in the set's order, in a local: the caller's vector may be anywhere in memory.
  Vector2 sum = acceleration;
  std::size_t i = 0;
  for (std::size_t listed = 0; listed <= job.onPointCount; ++listed) {
    std::size_t stop = listed < job.onPointCount ? job.onPoint[listed] : candidates;
    for (; i < stop; ++i) sum.x += job.x[i], sum.y += job.y[i];
    if (listed < job.onPointCount) {
      Vector2 term;
      SeparationTerm(point, job.at[i++], s, term);
      sum += term;
    }
  }
  acceleration = sum;
#else
  for (std::size_t i = 0; i < candidates; ++i) AddSeparationTerm(point, job.at[i], s, acceleration);
#endif
}

}  // namespace Tunnelwick::ColonySystem
