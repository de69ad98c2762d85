#include "Quillmere/QMHelpers/Class/BoolMatrix.h"

#include <cstdint>
#include <stdexcept>

namespace Quillmere::QMHelpers::Class {
namespace {

int CheckedLength(int length) {
  if (length < 0) throw std::invalid_argument("BoolMatrix: negative length");
  return length;
}

}  // namespace

BoolMatrix::BoolMatrix(int width, int height)
    : values(static_cast<std::size_t>(CheckedLength(width)) * static_cast<std::size_t>(CheckedLength(height)), false),
      width(width),
      height(height) {}

BoolMatrix::BoolMatrix(const BoolMatrix& boolMatrix)
    : values(static_cast<std::size_t>(boolMatrix.width) * static_cast<std::size_t>(boolMatrix.height)),
      width(boolMatrix.width),
      height(boolMatrix.height) {
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = boolMatrix.values.at(i);
}

std::vector<bool>::reference BoolMatrix::operator()(int x, int y) { return values.at(FlatIndex(x, y)); }

bool BoolMatrix::operator()(int x, int y) const { return values.at(FlatIndex(x, y)); }

std::size_t BoolMatrix::FlatIndex(int x, int y) const {
  // Computed wide so that no product wraps into the array; a negative index becomes huge and fails.
  std::int64_t index = static_cast<std::int64_t>(x) + static_cast<std::int64_t>(y) * width;
  return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
}

}  // namespace Quillmere::QMHelpers::Class
