/*
 * Checks the Array2D grid and the path, distance, rotation and search helpers that work on it. The
 * path tests pass a predicate that says which cells may be walked, and some record its calls to
 * pin which cells the search asks about. Found paths are mostly compared as text, so a failure
 * prints the cells.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "Quillmere/QMHelpers/Class/Array2D.h"
#include "Quillmere/QMHelpers/Extensions/MatrixExtensions.h"
#include "engine/scene/Component.h"

namespace {

using engine::Vector2Int;
using Quillmere::QMHelpers::Class::Array2D;
using Quillmere::QMHelpers::Extensions::MatrixExtensions;
using Path = std::vector<Vector2Int>;

// No path gives "none" while an empty path gives "", so the two can't be confused.
std::string Describe(const std::optional<Path>& path) {
  if (!path) return "none";
  std::string text;
  for (Vector2Int cell : *path) text += "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
  return text;
}

TEST(Array2DTest, KeepsBothLengths) {
  // Neither array has a cell, so equality has to look at the lengths as well as the contents.
  Array2D<int> a(3, 0);
  Array2D<int> b(0, 3);
  EXPECT_EQ(a.width(), 3);
  EXPECT_EQ(a.height(), 0);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a, Array2D<int>(3, 0));
}

TEST(Array2DTest, CellsAreAddressedByXAndY) {
  Array2D<bool> flags(3, 2, false);
  flags(2, 1) = true;
  // Binding a bool& needs real bool storage; a std::vector<bool> element would not bind here.
  bool& cell = flags(0, 1);
  cell = true;
  EXPECT_TRUE(flags(2, 1));
  EXPECT_TRUE(flags(0, 1));
  EXPECT_FALSE(flags(1, 1));
  EXPECT_FALSE(flags(2, 0));
  // Each axis needs its own check: with an index of x + 3 * y, (3, 0) would land on the valid cell
  // (0, 1).
  EXPECT_THROW(flags(3, 0), std::out_of_range);
  EXPECT_THROW(flags(0, 2), std::out_of_range);
  EXPECT_THROW(flags(-1, 0), std::out_of_range);
  EXPECT_THROW(Array2D<int>(-1, 2), std::invalid_argument);
}

struct PathCase {
  const char* name;
  int width, height;
  Vector2Int from, destination;
  std::vector<Vector2Int> blocked;
  std::optional<Path> expected;
};

TEST(MatrixExtensionsTest, FindPathKeepsItsTieBreaks) {
  // A 3x3 grid has six shortest corner-to-corner routes, and the table fixes one: y changes first,
  // then x, in both directions. Reordering the neighbours in the search would break these rows
  // though the paths stayed shortest.
  const PathCase cases[] = {
      {"diagonal", 3, 3, {0, 0}, {2, 2}, {}, Path{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"diagonal back", 3, 3, {2, 2}, {0, 0}, {}, Path{{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
      {"around a block", 3, 3, {0, 0}, {2, 0}, {{1, 0}}, Path{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}},
      {"wall", 3, 3, {0, 0}, {2, 0}, {{1, 0}, {1, 1}, {1, 2}}, std::nullopt},
      {"one cell", 1, 1, {0, 0}, {0, 0}, {}, Path{{0, 0}}},
      {"row", 4, 1, {0, 0}, {3, 0}, {}, Path{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"column", 1, 3, {0, 2}, {0, 0}, {}, Path{{0, 2}, {0, 1}, {0, 0}}},
      {"blocked destination", 3, 3, {0, 0}, {2, 2}, {{2, 2}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The predicate accepts cells outside the grid too, so "wall" finds no path only if the search
    // itself doesn't walk round the wall's ends.
    std::unordered_set<Vector2Int> blocked(c.blocked.begin(), c.blocked.end());
    auto path = MatrixExtensions::FindPath(Array2D<int>(c.width, c.height), c.from, c.destination,
                                           [&](Vector2Int cell) { return !blocked.contains(cell); });
    EXPECT_EQ(Describe(path), Describe(c.expected)) << c.name;
  }
}

TEST(MatrixExtensionsTest, FindPathReturnsAShortestPathThroughWalkableCells) {
  // . . . . .
  // . # # # .
  // . # . # .
  // . # . . .
  // S # . # D      (y = 0 is the bottom row)
  std::unordered_set<Vector2Int> walls{{1, 0}, {3, 0}, {1, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  auto walkable = [&](Vector2Int cell) { return !walls.contains(cell); };
  auto path = MatrixExtensions::FindPath(Array2D<char>(5, 5), {0, 0}, {4, 0}, walkable);
  ASSERT_TRUE(path);
  // Four steps for each of the three sides make 12, and the start cell makes 13.
  EXPECT_EQ(path->size(), 13u) << Describe(path);  // up the left side, across the top, down the right
  EXPECT_EQ(path->front(), (Vector2Int{0, 0}));
  EXPECT_EQ(path->back(), (Vector2Int{4, 0}));
  // Starts at 1 to compare neighbouring pairs; a distance of 1 rules out diagonal steps and jumps.
  for (std::size_t i = 1; i < path->size(); ++i) {
    Vector2Int a = (*path)[i - 1], b = (*path)[i];
    EXPECT_EQ(MatrixExtensions::TileDistance(a, b), 1.0f);
    EXPECT_TRUE(walkable(b));
  }
}

TEST(MatrixExtensionsTest, FindPathToItselfNeverAsksIsWalkable) {
  int asked = 0;
  // The predicate would reject the cell, so the one-cell path shows that equal ends are settled
  // before the search.
  auto path = MatrixExtensions::FindPath(Array2D<int>(3, 3), {1, 1}, {1, 1}, [&](Vector2Int) {
    ++asked;
    return false;
  });
  EXPECT_EQ(Describe(path), "(1,1)");
  EXPECT_EQ(asked, 0);
}

TEST(MatrixExtensionsTest, FindPathToARejectedCellExpandsEverythingReachable) {
  std::unordered_set<Vector2Int> asked;
  auto path = MatrixExtensions::FindPath(Array2D<int>(3, 3), {0, 0}, {2, 2}, [&](Vector2Int cell) {
    asked.insert(cell);
    return !(cell == Vector2Int{2, 2});
  });
  EXPECT_FALSE(path);
  // The start counts as well, being a neighbour of (1, 0), and so does the rejected (2, 2); the
  // set hides repeated questions.
  EXPECT_EQ(asked.size(), 9u);  // every cell was looked at as someone's neighbour
}

TEST(MatrixExtensionsTest, FindPathFromOutsideAsksAboutOutsideCells) {
  std::vector<Vector2Int> asked;
  auto insideOnly = [&](Vector2Int cell) {
    asked.push_back(cell);
    return cell.x >= 0 && cell.x < 3 && cell.y >= 0 && cell.y < 3;
  };
  // insideOnly would reject the start (-1, 0), so a path shows that the start isn't put to the
  // predicate.
  auto path = MatrixExtensions::FindPath(Array2D<int>(3, 3), {-1, 0}, {2, 0}, insideOnly);
  EXPECT_EQ(Describe(path), "(-1,0)(0,0)(1,0)(2,0)");
  ASSERT_FALSE(asked.empty());
  // The first cell asked about is one up in y and still outside, so a predicate that indexes the
  // array needs its own bounds check when the start may lie outside.
  EXPECT_EQ(asked.front(), (Vector2Int{-1, 1}));
}

TEST(MatrixExtensionsTest, TileDistance) {
  EXPECT_EQ(MatrixExtensions::TileDistance({0, 0}, {0, 0}), 0.0f);
  EXPECT_EQ(MatrixExtensions::TileDistance({1, 2}, {4, -2}), 7.0f);
  EXPECT_EQ(MatrixExtensions::TileDistance({4, -2}, {1, 2}), 7.0f);
  // INT_MAX - INT_MIN is 4294967295, too large for int, so the differences must be formed in a
  // wider type.
  EXPECT_EQ(MatrixExtensions::TileDistance({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}), 2.0f * 4294967295.0f);
}

TEST(MatrixExtensionsTest, RotateTurnsAQuarterAndFourTurnsGiveTheInputBack) {
  // A value spells out its own cell, for example 21 at (2, 1), so a misplaced one can be traced.
  auto m = Array2D<int>::Generate(3, 2, [](int x, int y) { return 10 * x + y; });
  const auto original = m;
  auto r = MatrixExtensions::Rotate(m);
  ASSERT_EQ(r.width(), 2);
  ASSERT_EQ(r.height(), 3);
  for (int k = 0; k < 3; ++k) {
    // The row y = 1 becomes the column x = 0 and the row y = 0 the column x = 1, with k running
    // the same way in both.
    EXPECT_EQ(r(0, k), m(k, 1));
    EXPECT_EQ(r(1, k), m(k, 0));
  }
  EXPECT_EQ(m, original);
  // r has already had one turn, so three more complete the circle.
  EXPECT_EQ(MatrixExtensions::Rotate(MatrixExtensions::Rotate(MatrixExtensions::Rotate(r))), m);
}

TEST(MatrixExtensionsTest, RotateOfAnEmptyArraySwapsTheLengths) {
  auto r = MatrixExtensions::Rotate(Array2D<std::string>(3, 0));
  EXPECT_EQ(r.width(), 0);
  EXPECT_EQ(r.height(), 3);
  EXPECT_EQ(MatrixExtensions::Rotate(r), Array2D<std::string>(3, 0));
}

TEST(MatrixExtensionsTest, IndexOfAnAbsentItemFindsTheFirstEmptySlot) {
  using Slot = engine::Ref<engine::Component>;
  // An absent item is an empty reference and equals an empty slot, so it is found at the first
  // one; (-1, -1) comes back when there is no cell to match.
  EXPECT_EQ(MatrixExtensions::IndexOf(Array2D<Slot>(2, 2), Slot{}), (Vector2Int{0, 0}));
  EXPECT_EQ(MatrixExtensions::IndexOf(Array2D<Slot>(0, 2), Slot{}), (Vector2Int{-1, -1}));
}

}  // namespace
