#pragma once
// The tile grid's configuration, a tuning data asset, read-only at run time: the board's size in
// cells, the gaps and margins of its layout, and where on the visible world it is fitted.
//
// The file (JSON) names each value by its property; a missing one keeps its default:
//   { "Size": [4, 6], "Padding": [0.1, 0.1], "Margin": [0, 0, 0, 0],
//     "ScreenFitRatio": [1, 1], "ScreenPositionRatio": [0.5, 0.5], "ScreenPivot": [0.5, 0.5] }
// Loading rejects a board without cells (a Size below 1) and a fit share of 0 or less, which
// would divide the fit by zero or turn the board over.
#include <filesystem>

#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"

namespace engine {
class JsonReader;
}

namespace Quillmere::QMGridSystem {

class QMGridConfig {
 public:
  // x and z: the two horizontal margins; y and w: the two vertical ones.
  struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
  };

  // x = columns, y = rows.
  engine::Vector2Int Size() const { return _size; }
  // Gap between neighbouring tiles, in the grid transform's local units.
  engine::Vector2 Padding() const { return _padding; }
  Vector4 Margin() const { return _margin; }
  // Share of the visible world's width (x) and height (y) the board may take.
  engine::Vector2 ScreenFitRatio() const { return _screenFitRatio; }
  // The point of the visible world, in shares of its size (0.5 = centre), where the board goes.
  engine::Vector2 ScreenPositionRatio() const { return _screenPositionRatio; }
  // The point of the board's scaled box, in shares of its size (0 = its -x / -y edge), put there.
  engine::Vector2 ScreenPivot() const { return _screenPivot; }

  // Loads and validates a file; a bad one throws engine::DataError naming the file and field.
  static QMGridConfig Load(const std::filesystem::path& file);
  static QMGridConfig FromJson(const engine::JsonReader& document);

 protected:
  void SetSize(engine::Vector2Int value) { _size = value; }

 private:
  void SetPadding(engine::Vector2 value) { _padding = value; }
  void SetMargin(Vector4 value) { _margin = value; }
  void SetScreenFitRatio(engine::Vector2 value) { _screenFitRatio = value; }
  void SetScreenPositionRatio(engine::Vector2 value) { _screenPositionRatio = value; }
  void SetScreenPivot(engine::Vector2 value) { _screenPivot = value; }

  engine::Vector2Int _size{4, 6};
  engine::Vector2 _padding{0.0f, 0.0f};
  Vector4 _margin{};
  engine::Vector2 _screenFitRatio{1.0f, 1.0f};
  engine::Vector2 _screenPositionRatio{0.5f, 0.5f};
  engine::Vector2 _screenPivot{0.5f, 0.5f};
};

}  // namespace Quillmere::QMGridSystem
