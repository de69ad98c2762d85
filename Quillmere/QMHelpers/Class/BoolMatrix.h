#pragma once
// A width x height matrix of flags in one flat array, cell (x, y) at index x + y * width.
// Meant for data assets: the three fields are what gets serialised.
#include <vector>

namespace Quillmere::QMHelpers::Class {

class BoolMatrix {
 public:
  // All cells false. Throws std::invalid_argument on a negative length.
  BoolMatrix(int width, int height);
  // A deep copy; throws std::out_of_range when the source holds fewer than width x height cells.
  BoolMatrix(const BoolMatrix& boolMatrix);
  BoolMatrix& operator=(const BoolMatrix&) = default;

  // Only the flat index is checked, not x and y on their own: (width, 0) is cell (0, 1).
  // Throws std::out_of_range outside the array.
  std::vector<bool>::reference operator()(int x, int y);
  bool operator()(int x, int y) const;

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<bool>& Values() const { return values; }

  bool operator==(const BoolMatrix&) const = default;

 private:
  std::size_t FlatIndex(int x, int y) const;

  std::vector<bool> values;
  int width = 0;
  int height = 0;
};

}  // namespace Quillmere::QMHelpers::Class
