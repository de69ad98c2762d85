#include "Quillmere/QMHelpers/Extensions/VectorExtensions.h"

#include <climits>

#include "engine/core/Random.h"

namespace Quillmere::QMHelpers::Extensions {

int VectorExtensions::PickRandom(engine::Vector2Int self, bool includeY) {
  if (!includeY) return engine::Random::Range(self.x, self.y);
  if (self.y < INT_MAX) return engine::Random::Range(self.x, self.y + 1);
  // y + 1 does not fit. Drawing in [x - 1, y) and adding 1 is the same single draw over the
  // same span, so the result equals what [x, y + 1) would give.
  if (self.x > INT_MIN) return engine::Random::Range(self.x - 1, self.y) + 1;
  // The whole int range: 2^32 values, more than one Range draw can span. Two 16-bit halves.
  unsigned high = static_cast<unsigned>(engine::Random::Range(0, 1 << 16));
  unsigned low = static_cast<unsigned>(engine::Random::Range(0, 1 << 16));
  return static_cast<int>((high << 16) | low);
}

}  // namespace Quillmere::QMHelpers::Extensions
