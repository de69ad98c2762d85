/*
 * Takes a board through its life: building it from a configuration, fitting it to the screen,
 * looking up tiles, testing where shapes fit, clearing it, and failing when a pool is missing.
 * Tests build a board through the fixture and then question it, largely by its static functions; x
 * counts columns from the left and y rows from the top, so a larger y lies lower in the world.
 * Tests that must change the board or the pool before the build pass false to MakeBoard and call
 * Initialize themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Class/Array2D.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/physics/Physics2D.h"
#include "engine/timing/Time.h"
#include "tests/Quillmere/QMGridSystem/GridFixture.h"

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using GridSamples::Board;
using GridSamples::Cell;
using GridSamples::Gem;
using Journal = GridSamples::Journal;
using Shape = Board::Shape;

namespace {

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
  ExpectNear(Vector3{a.x, a.y, 0}, Vector3{b.x, b.y, 0}, what);
}

class QMGridManagerTest : public testing_support::GridFixture {
 protected:
  // A shape of w x h cells; `filled` lists the cells that hold a gem.
  Shape MakeShape(int w, int h, const std::vector<Vector2Int>& filled) {
    Shape shape(w, h);
    for (Vector2Int c : filled) shape(c.x, c.y) = Gem::GetFromPool();
    return shape;
  }
};

struct LayoutCase {
  const char* name;
  const char* config;
  Vector2Int size;
  Vector3 first;  // local position of tile (0, 0)
  Vector3 last;   // of tile (W - 1, H - 1)
  Vector2 totalSize;
  Vector2 colliderSize;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class GridLayout : public QMGridManagerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayout, TilesAreLaidOutRowByRowFromTheTop) {
  const LayoutCase& c = GetParam();
  MakeBoard(c.config);
  ASSERT_EQ(Board::Grid().width(), c.size.x);
  ASSERT_EQ(Board::Grid().height(), c.size.y);
  ExpectNear(board->TileSize(), {1.0f, 1.0f}, "TileSize");
  ExpectNear(board->TotalSize(), c.totalSize, "TotalSize");
  ExpectNear(TileAt(0, 0)->transform()->localPosition(), c.first, "tile (0, 0)");
  ExpectNear(TileAt(c.size.x - 1, c.size.y - 1)->transform()->localPosition(), c.last, "last tile");
  for (int y = 0; y < c.size.y; ++y)
    for (int x = 0; x < c.size.x; ++x) {
      Cell* tile = TileAt(x, y);
      EXPECT_EQ(tile->Index(), (Vector2Int{x, y}));
      EXPECT_EQ(tile->transform()->parent(), board->GridTransform());
      // The collider spans a tile and its padding, 1 + 0.1 = 1.1 in the padded case, so
      // neighbouring colliders meet without a gap.
      ExpectNear(tile->Collider()->size(), c.colliderSize, "collider");
    }
}

// Tile (0, 0) of the default board is at x = -(4 - 1) / 2 = -1.5 and y = (6 - 1) / 2 = 2.5. A
// padding of 0.1 makes the pitch 1.1, so these become -1.65 and 2.75, and the total is 3 * 1.1 + 1
// = 4.3 by 5 * 1.1 + 1 = 6.5, with no padding on the outer edges. Margins count in the total: 4 +
// 1 = 5 by 6 + 2 = 8.
INSTANTIATE_TEST_SUITE_P(
    Configs, GridLayout,
    ::testing::Values(LayoutCase{"Default", "{}", {4, 6}, {-1.5f, 2.5f, 0}, {1.5f, -2.5f, 0}, {4, 6}, {1, 1}},
                      LayoutCase{"Padding",
                                 R"({"Padding": [0.1, 0.1]})",
                                 {4, 6},
                                 {-1.65f, 2.75f, 0},
                                 {1.65f, -2.75f, 0},
                                 {4.3f, 6.5f},
                                 {1.1f, 1.1f}},
                      // The block shifts by -(left - right) / 2 and -(top - bottom) / 2 pitches.
                      LayoutCase{"UnequalMargins",
                                 R"({"Margin": [1, 0, 0, 2]})",
                                 {4, 6},
                                 {-2.0f, 3.5f, 0},
                                 {1.0f, -1.5f, 0},
                                 {5, 8},
                                 {1, 1}},
                      LayoutCase{"OddSize", R"({"Size": [3, 1]})", {3, 1}, {-1, 0, 0}, {1, 0, 0}, {3, 1}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook records the tile's name as it finds it, so the entries show both the order, with x
// running fastest, and that the naming comes first. The links are read after the build.
TEST_F(QMGridManagerTest, EachTileIsNamedBoundAndLinkedBeforeTheHookSeesIt) {
  MakeBoard(R"({"Size": [2, 2]})");
  Journal creating;
  for (const std::string& e : journal)
    if (e.rfind("creating", 0) == 0) creating.push_back(e);
  EXPECT_EQ(creating, (Journal{"creating 0,0 Tile (0, 0)", "creating 1,0 Tile (1, 0)", "creating 0,1 Tile (0, 1)",
                               "creating 1,1 Tile (1, 1)"}));
  Cell* corner = TileAt(0, 0);
  EXPECT_FALSE(corner->Left);
  EXPECT_FALSE(corner->Up);
  EXPECT_EQ(corner->Right.Get(), TileAt(1, 0));
  EXPECT_EQ(corner->Down.Get(), TileAt(0, 1));
  EXPECT_EQ(TileAt(1, 1)->Left.Get(), TileAt(0, 1));
  EXPECT_EQ(TileAt(1, 1)->Up.Get(), TileAt(1, 0));
}

// The pool starts with no cells. The one made for measuring is returned and taken again, so 24
// tiles leave none waiting. The search includes inactive objects, so a stray cell under the grid
// would be counted too.
TEST_F(QMGridManagerTest, TheMeasuringTileGoesBackToThePoolAndBuildsTheBoard) {
  MakeBoard();
  EXPECT_EQ(Waiting<Cell>(), 0u) << "nothing left over";
  std::size_t cells = 0;
  for (Cell* c : board->GridTransform()->gameObject()->GetComponentsInChildren<Cell>(true)) cells += c != nullptr;
  EXPECT_EQ(cells, 24u) << "the measuring tile is one of the board's";
}

TEST_F(QMGridManagerTest, TheBackgroundIsDrawnAtTheBoardsSize) {
  MakeBoard(R"({"Padding": [0.1, 0.1]})");
  // This background is a child of the board, beside the grid transform, so the grid's fit scale
  // does not enter its bounds.
  Vector2 drawn = board->SpriteView()->bounds().size();
  ExpectNear(drawn, {4.3f, 6.5f}, "background");
}

struct FitCase {
  const char* name;
  const char* config;
  float scale;
  Vector3 position;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class GridFit : public QMGridManagerTest, public ::testing::WithParamInterface<FitCase> {};

// The camera shows 5.625 x 10 world units around the origin.
TEST_P(GridFit, TheBoardIsScaledAndPlacedOnTheVisibleWorld) {
  const FitCase& c = GetParam();
  MakeBoard(c.config);
  Vector3 scale = board->GridTransform()->localScale();
  EXPECT_NEAR(scale.x, c.scale, 1e-5f);
  EXPECT_NEAR(scale.y, c.scale, 1e-5f);
  EXPECT_EQ(scale.z, 1.0f);
  ExpectNear(board->GridTransform()->position(), c.position, "grid transform");
}

// Half the height leaves 5 units for 6 rows, so the scale is 1 / max(4 / 5.625, 6 / 5) = 0.8333.
// In the corner cases the board is 6 * 1.40625 = 8.4375 units high; with its bottom at -5 the
// centre is at -5 + 4.21875 = -0.78125. It fills the width exactly, so x stays 0.
INSTANTIATE_TEST_SUITE_P(
    Configs, GridFit,
    ::testing::Values(FitCase{"CentredWidthBound", "{}", 1.40625f, {0, 0, 0}},  // 1 / max(4 / 5.625, 6 / 10)
                      FitCase{"HalfTheHeight", R"({"ScreenFitRatio": [1, 0.5]})", 0.8333333f, {0, 0, 0}},
                      // The board's -x / -y corner on the visible world's -x / -y corner.
                      FitCase{"CornerOnCorner",
                              R"({"ScreenPositionRatio": [0, 0], "ScreenPivot": [0, 0]})",
                              1.40625f,
                              {0.0f, -0.78125f, 0}},
                      FitCase{"TopRightCorner",
                              R"({"ScreenPositionRatio": [1, 1], "ScreenPivot": [1, 1]})",
                              1.40625f,
                              {0.0f, 0.78125f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QMGridManagerTest, LookupsOutsideTheBoardFindNothing) {
  MakeBoard();
  struct Case {
    const char* name;
    int x, y;
  };
  for (Case c : {Case{"left of it", -1, 0}, Case{"right of it", 4, 0}, Case{"below it", 0, 6}, Case{"above it", 0, -1}})
    EXPECT_EQ(Board::GetTile(c.x, c.y), nullptr) << c.name;
  EXPECT_EQ(Board::GetIndexOfTile(TileAt(3, 2)), (Vector2Int{3, 2}));
  // This cell leaves the pool after the board is built, so it has no place in the grid; (-1, -1)
  // stands for that, and for null.
  EXPECT_EQ(Board::GetIndexOfTile(Cell::GetFromPool()), (Vector2Int{-1, -1})) << "a tile not on the board";
  EXPECT_EQ(Board::GetIndexOfTile(nullptr), (Vector2Int{-1, -1}));
}

// The coordinates say where the shape's (0, 0) cell goes, and just the filled cells are checked.
// At (3, 0) a second gem would need column 4, which does not exist, but an empty second cell may
// hang over the edge. With no gems there is nothing to check, so even (-5, -5) fits.
TEST_F(QMGridManagerTest, AShapeFitsAtACellWhenEachOfItsItemsHasAPlaceableTile) {
  MakeBoard();
  SpawnAt(1, 1);
  struct Case {
    const char* name;
    Shape shape;
    int x, y;
    bool fits;
  };
  std::vector<Case> cases;
  cases.push_back({"both cells in the last column and beyond", MakeShape(2, 1, {{0, 0}, {1, 0}}), 3, 0, false});
  cases.push_back({"only the first cell filled, in the last column", MakeShape(2, 1, {{0, 0}}), 3, 0, true});
  cases.push_back({"down from the top row", MakeShape(1, 2, {{0, 0}, {0, 1}}), 0, 0, true});
  cases.push_back({"down off the bottom row", MakeShape(1, 2, {{0, 0}, {0, 1}}), 0, 5, false});
  cases.push_back({"onto an occupied tile", MakeShape(1, 2, {{0, 0}, {0, 1}}), 1, 0, false});
  cases.push_back({"an empty shape off the board", MakeShape(2, 2, {}), -5, -5, true});
  for (const Case& c : cases) EXPECT_EQ(Board::CanPlace(c.shape, c.x, c.y), c.fits) << c.name;
}

// Covers the overload without coordinates, which searches the board and turns the shape. With row
// 2 free, the upright pair fits only after a quarter turn. Gems at both ends of a strip of five
// need a span of five tiles and the row has four, while a single gem in that strip needs one tile.
TEST_F(QMGridManagerTest, AShapeIsTriedInFourOrientations) {
  MakeBoard();
  // Only row 2 stays placeable.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      if (y != 2) SpawnAt(x, y);
  Shape column = MakeShape(1, 2, {{0, 0}, {0, 1}});
  Shape copy = column;
  EXPECT_TRUE(Board::CanPlace(column)) << "turned once it lies along the row";
  EXPECT_TRUE(column == copy) << "the caller's shape is not changed";
  EXPECT_FALSE(Board::CanPlace(MakeShape(1, 5, {{0, 0}, {0, 4}}))) << "longer than the row in every orientation";
  EXPECT_TRUE(Board::CanPlace(MakeShape(1, 5, {{0, 0}}))) << "only the filled cells count";
}

struct FitAnywhereCase {
  const char* name;
  Vector2Int shapeSize;
  std::vector<Vector2Int> items;  // the shape's cells that hold a gem
  std::vector<Vector2Int> free;   // the board's only placeable tiles
  bool fits;
  std::optional<Vector2Int> at = {};  // a cell where the unturned shape fits
};

void PrintTo(const FitAnywhereCase& c, std::ostream* os) { *os << c.name; }

class GridFitAnywhere : public QMGridManagerTest, public ::testing::WithParamInterface<FitAnywhereCase> {};

// A shape fits where its items find placeable tiles, whichever of its cells is the first to hold
// one and whichever of its tiles is placeable.
TEST_P(GridFitAnywhere, AShapeFitsWhereverItsItemsFindPlaceableTiles) {
  const FitAnywhereCase& c = GetParam();
  MakeBoard();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      if (std::find(c.free.begin(), c.free.end(), Vector2Int{x, y}) == c.free.end()) SpawnAt(x, y);
  Shape shape = MakeShape(c.shapeSize.x, c.shapeSize.y, c.items);
  Shape copy = shape;
  // Shows first that the unturned shape fits at a known cell, so a failure below lies in the
  // search and not in the check of a single position.
  if (c.at) {
    EXPECT_TRUE(Board::CanPlace(shape, c.at->x, c.at->y)) << "at the cell";
  }
  EXPECT_EQ(Board::CanPlace(shape), c.fits);
  EXPECT_TRUE(shape == copy) << "the caller's shape is not changed";
}

// The search has to try corner positions off the board: a gem in the centre of a 3 x 3 shape
// reaches (0, 0) with the shape's corner at (-1, -1). The anti-diagonal tiles (3, 2) and (1, 4)
// are matched after a quarter turn. An empty shape needs at least one free tile here, unlike the
// check at a given cell, which accepts it even off the board.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GridFitAnywhere,
    ::testing::Values(
        // The free tile is under the centre when the shape's corner is on the occupied (1, 2).
        FitAnywhereCase{"CentreOfThreeByThreeInside", {3, 3}, {{1, 1}}, {{2, 3}}, true, Vector2Int{1, 2}},
        FitAnywhereCase{"CentreOfThreeByThreeOnTheTopLeftCorner", {3, 3}, {{1, 1}}, {{0, 0}}, true},
        FitAnywhereCase{"CentreOfThreeByThreeOnTheBottomRightCorner", {3, 3}, {{1, 1}}, {{3, 5}}, true},
        // Only the unturned shape matches the free tiles, and its empty corner lies on (0, 0).
        FitAnywhereCase{"CornerlessSquareOnACornerlessBlock",
                        {2, 2},
                        {{1, 0}, {0, 1}, {1, 1}},
                        {{1, 0}, {0, 1}, {1, 1}},
                        true,
                        Vector2Int{0, 0}},
        FitAnywhereCase{"DiagonalOnADiagonal", {3, 3}, {{0, 0}, {2, 2}}, {{1, 2}, {3, 4}}, true},
        FitAnywhereCase{"DiagonalOnAnAntiDiagonal", {3, 3}, {{0, 0}, {2, 2}}, {{3, 2}, {1, 4}}, true},
        FitAnywhereCase{"DiagonalOnTilesTooClose", {3, 3}, {{0, 0}, {2, 2}}, {{0, 0}, {1, 1}}, false},
        FitAnywhereCase{"LongerThanTheBoardEitherWay", {1, 7}, {{0, 0}, {0, 6}}, {}, false},
        FitAnywhereCase{"EmptyShapeOnAFreeTile", {2, 2}, {}, {{3, 0}}, true},
        FitAnywhereCase{"EmptyShapeOnAFullBoard", {2, 2}, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QMGridManagerTest, ClearEmptiesEveryTileAndKeepsTheBoard) {
  MakeBoard();
  SpawnAt(0, 0);
  SpawnAt(3, 5);
  // Counted after both spawns, so the two gems that Clear returns are the whole difference. The
  // tiles stay on the board, so no cell is waiting afterwards.
  std::size_t waiting = Waiting<Gem>();
  board->Clear();
  EXPECT_EQ(Waiting<Gem>(), waiting + 2);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(TileAt(x, y)->IsEmpty());
  EXPECT_EQ(Waiting<Cell>(), 0u);
}

TEST_F(QMGridManagerTest, ASecondInitializeChangesNothing) {
  MakeBoard(R"({"Size": [2, 3]})");
  Cell* first = TileAt(0, 0);
  // A scale the fit would not give: for 2 x 3 tiles that is 1 / max(2 / 5.625, 3 / 10) = 2.8125.
  // If the second call fitted the grid again, the 2 would be gone.
  board->GridTransform()->SetLocalScale({2, 2, 1});
  journal.clear();
  board->Initialize();
  EXPECT_TRUE(board->IsInitialized());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(TileAt(0, 0), first);
  EXPECT_EQ(board->GridTransform()->localScale().x, 2.0f);
}

TEST_F(QMGridManagerTest, NothingIsBuiltBeforeInitialize) {
  MakeBoard("{}", false);
  EXPECT_FALSE(board->IsInitialized());
  // The grid is static, so a width of 0 also shows that no board of an earlier test is left in it.
  EXPECT_EQ(Board::Grid().width(), 0);
  EXPECT_EQ(Waiting<Cell>(), 0u);
}

TEST_F(QMGridManagerTest, TheTileLayerMaskIsOfferedToSubclasses) {
  engine::Physics2D::SetLayerName(8, "Tile");
  // The mask has one bit, at the layer's index: layer 8 gives 256.
  EXPECT_EQ(Board::Layers::Tile(), 1u << 8);
}

}  // namespace

namespace {

// A build that throws still leaves the board marked as initialized, and Initialize does nothing on
// a board so marked.
TEST_F(QMGridManagerTest, WithoutTilesInThePoolTheBoardCannotBeBuilt) {
  pooler->PoolDictionary.erase(typeid(Cell));
  MakeBoard("{}", false);
  EXPECT_THROW(board->Initialize(), engine::AssertionFailure);
  EXPECT_TRUE(board->IsInitialized()) << "not tried again";
}

TEST_F(QMGridManagerTest, WithoutItemsInThePoolATileCannotSpawn) {
  MakeBoard();
  // The gem has to be taken while its pool still exists; as the pointer starts non-null, the null
  // afterwards is Spawn's doing.
  Gem* gem = Gem::GetFromPool();  // Spawn clears what it is given
  pooler->PoolDictionary.erase(typeid(Gem));
  EXPECT_FALSE(TileAt(0, 0)->Spawn(gem));
  EXPECT_EQ(gem, nullptr);
  EXPECT_TRUE(TileAt(0, 0)->IsEmpty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GridSamples::Gem")) << "the warning names the item class";
}

}  // namespace

namespace {

struct MeasureCase {
  const char* name;
  Vector3 gridScale;   // the grid transform's scene scale
  Vector3 boardScale;  // its parent's
};

void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class GridMeasure : public QMGridManagerTest, public ::testing::WithParamInterface<MeasureCase> {};

// The tile is measured in the grid's own units, so neighbouring tiles touch after the fit
// whatever scale the grid had in the scene.
TEST_P(GridMeasure, TheTileIsMeasuredInTheGridsUnits) {
  const MeasureCase& c = GetParam();
  // The scales must be in place before Initialize, which measures a tile. The expected sizes are
  // the same in all cases because they are in grid units: with the grid at 2, a tile is 2 units
  // wide in the world before the fit but still 1 in the grid, so the pitch stays 1.
  MakeBoard(R"({"Size": [2, 2]})", false);
  board->transform()->SetLocalScale(c.boardScale);
  board->GridTransform()->SetLocalScale(c.gridScale);
  board->Initialize();
  ExpectNear(board->TileSize(), {1, 1}, "TileSize");
  ExpectNear(board->TotalSize(), {2, 2}, "TotalSize");
  ExpectNear(TileAt(0, 0)->transform()->localPosition(), {-0.5f, 0.5f, 0}, "pitch of one tile");
  // The size and the step are both world lengths after the fit, so they are equal when the tiles
  // touch. Rows run downwards, so row 1 is subtracted from row 0 to get a positive step.
  Vector2 tile = TileAt(0, 0)->Size();
  Vector3 step = TileAt(1, 0)->transform()->position() - TileAt(0, 0)->transform()->position();
  EXPECT_NEAR(step.x, tile.x, 1e-4f) << "the next column touches";
  step = TileAt(0, 0)->transform()->position() - TileAt(0, 1)->transform()->position();
  EXPECT_NEAR(step.y, tile.y, 1e-4f) << "the next row touches";
}

// The uneven case scales x by 2 and y by 3, which shows that the axes are measured separately.
INSTANTIATE_TEST_SUITE_P(Scales, GridMeasure,
                         ::testing::Values(MeasureCase{"Unscaled", {1, 1, 1}, {1, 1, 1}},
                                           MeasureCase{"GridTwice", {2, 2, 1}, {1, 1, 1}},
                                           MeasureCase{"GridHalf", {0.5f, 0.5f, 1}, {1, 1, 1}},
                                           MeasureCase{"GridUneven", {2, 3, 1}, {1, 1, 1}},
                                           MeasureCase{"ParentTwice", {1, 1, 1}, {2, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drawn size is in the renderer's local units, which here are the grid's, so it must equal
// TotalSize although the fit scales the transform that carries it.
TEST_F(QMGridManagerTest, ABackgroundOnTheGridTransformIsDrawnAtTheBoardsSizeInGridUnits) {
  MakeBoard("{}", false);
  auto* onGrid = board->GridTransform()->gameObject()->AddComponent<engine::SpriteRenderer>();
  onGrid->SetSprite(Square("background", 100.0f));
  onGrid->SetDrawMode(engine::SpriteDrawMode::Sliced);
  board->SetSpriteView(onGrid);
  board->Initialize();
  ExpectNear(onGrid->drawSize(), board->TotalSize(), "drawn size");
  EXPECT_EQ(board->GridTransform()->localScale().x, onGrid->transform()->lossyScale().x) << "nothing scaled the grid";
}

}  // namespace
