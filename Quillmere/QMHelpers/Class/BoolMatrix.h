#pragma once
// A width x height matrix of flags in one flat array, cell (x, y) at index x + y * width.
// Meant for data assets: the three fields are what gets serialised, as
//   { "values": [false, true, ...], "width": 3, "height": 2 }
// (FromJson reads it, WriteJson writes it). Loaded data is taken as it is: a values list of
// another length than width x height stays so, and the indexer and the copy then find the cells
// that are there.
#include <vector>

namespace engine {
class JsonReader;
}

namespace Quillmere::QMHelpers::SerializationHelpers {
class JsonWriter;
}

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

  // Bad data (a field missing or of the wrong type, a negative length) throws engine::DataError
  // naming the field.
  static BoolMatrix FromJson(const engine::JsonReader& node);
  void WriteJson(SerializationHelpers::JsonWriter& writer) const;

 private:
  BoolMatrix(std::vector<bool> values, int width, int height);
  std::size_t FlatIndex(int x, int y) const;

  std::vector<bool> values;
  int width = 0;
  int height = 0;
};

}  // namespace Quillmere::QMHelpers::Class
