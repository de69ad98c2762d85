#pragma once
// A rectangular width x height array addressed as (x, y). It keeps both lengths, so a 3 x 0
// array is not the same as a 0 x 3 one.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quillmere::QMHelpers::Class {

template <typename T>
class Array2D {
 public:
  Array2D() = default;
  Array2D(int width, int height) : Array2D(width, height, T{}) {}
  Array2D(int width, int height, const T& fill)
      : _width(CheckedLength(width)), _height(CheckedLength(height)),
        _cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Cell{fill}) {}

  // Builds every cell from valueAt(x, y), y in the outer loop, so T need not be default-constructible.
  template <typename ValueAt>
  static Array2D Generate(int width, int height, ValueAt&& valueAt) {
    Array2D result;
    result._width = CheckedLength(width);
    result._height = CheckedLength(height);
    result._cells.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) result._cells.push_back(Cell{valueAt(x, y)});
    return result;
  }

  int width() const { return _width; }
  int height() const { return _height; }

  T& operator()(int x, int y) { return _cells[Index(x, y)].value; }
  const T& operator()(int x, int y) const { return _cells[Index(x, y)].value; }

  bool operator==(const Array2D& other) const {
    return _width == other._width && _height == other._height &&
           std::equal(_cells.begin(), _cells.end(), other._cells.begin(), other._cells.end(),
                      [](const Cell& a, const Cell& b) { return a.value == b.value; });
  }

 private:
  // Wrapped so that Array2D<bool> holds real bools and can hand out bool&.
  struct Cell {
    T value;
  };

  static int CheckedLength(int length) {
    if (length < 0) throw std::invalid_argument("Array2D: negative length");
    return length;
  }

  std::size_t Index(int x, int y) const {
    if (x < 0 || x >= _width || y < 0 || y >= _height) throw std::out_of_range("Array2D: cell outside the array");
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
  }

  int _width = 0;
  int _height = 0;
  std::vector<Cell> _cells;
};

}  // namespace Quillmere::QMHelpers::Class
