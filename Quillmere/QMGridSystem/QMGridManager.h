#pragma once
// The kit's tile grid: a W x H board of pooled tiles laid out around a grid transform, with a
// background sprite drawn at the board's size, scaled and placed to fit a share of the camera's
// visible world. It answers tile lookups, tells whether a shape of items fits on the board in one
// of four orientations, and runs the routines queued by item placements one at a time.
//
// Three generic classes name each other; the kit's user writes one concrete class of each, each
// passing itself first:
//
//   class Board : public QMGridManager<Board, Cell, Gem> { ... };
//   class Cell : public QMTile<Cell, Gem, Board> { ... };
//   class Gem : public QMItem<Gem, Cell, Board> { ... };
//
// A scene-local manager: nothing happens until scene code calls Initialize, once the object pool
// (with TTile and TItem declared and initialised) and the screen manager are in place. The board
// is built once and never given back to the pool; the fit runs once, not on screen-size changes.
//
// Cells: Grid()(x, y), x the column (0 on the left), y the row (0 at the top: rows grow downward
// on the screen while world y grows upward). The static operations act on the registered
// instance and expect a built board.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "Quillmere/QMGridSystem/QMGridConfig.h"
#include "Quillmere/QMGridSystem/QMItem.h"
#include "Quillmere/QMGridSystem/QMTile.h"
#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Quillmere/QMHelpers/Class/Array2D.h"
#include "Quillmere/QMHelpers/Extensions/MatrixExtensions.h"
#include "Quillmere/QMObjectPooler/ObjectPooler.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/core/Assert.h"
#include "engine/core/TypeName.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMGridSystem {

template <typename TSelf, typename TTile, typename TItem>
class QMGridManager : public QMHelpers::Base::Singleton<TSelf> {
 public:
  using Grid2D = QMHelpers::Class::Array2D<engine::Ref<TTile>>;
  using Shape = QMHelpers::Class::Array2D<engine::Ref<TItem>>;

  // Layer masks for subclasses; nothing in the kit reads them.
  class Layers {
   public:
    // The mask of the layer named "Tile", computed once, when first read.
    static std::uint32_t Tile() {
      static const std::uint32_t mask = engine::Physics2D::GetMask({"Tile"});
      return mask;
    }
  };

  // Scene set-up. The asset is shared, not copied.
  void SetConfig(std::shared_ptr<const QMGridConfig> config) { _config = std::move(config); }
  // Parent of every tile; scaled and placed by the fit.
  void SetGridTransform(engine::Transform* gridTransform) { _gridTransform = gridTransform; }
  // The board's background, drawn at the board's size. On an object of its own, not on the grid
  // transform or above it (see OnAfterCreateGrid).
  void SetSpriteView(engine::SpriteRenderer* spriteView) { _spriteView = spriteView; }

  const QMGridConfig& Config() const {
    ENGINE_ASSERT(_config, "QMGridManager: no Config set");
    return *_config;
  }
  engine::Transform* GridTransform() const { return _gridTransform.Get(); }
  engine::SpriteRenderer* SpriteView() const { return _spriteView.Get(); }
  // True while the task runner works through the queue, and one frame after.
  bool HasTask() const { return _hasTask && _runner.running(); }
  bool IsInitialized() const { return _isInitialized; }
  // One tile's size in grid-transform units, measured when the board is built.
  engine::Vector2 TileSize() const { return _tileSize; }
  // The board with its gaps and margins, in grid-transform units.
  engine::Vector2 TotalSize() const { return _totalSize; }

  virtual int Width() const { return Config().Size().x; }
  virtual int Height() const { return Config().Size().y; }

  // The registered instance's board.
  static const Grid2D& Grid() { return Current()._grid; }

  // Builds the board, fits it and starts the task runner; later calls do nothing.
  void Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    OnInitialize();
  }
  // Every tile gives its item back to the pool; the tiles stay.
  void Clear() {
    const Grid2D& grid = Grid();
    for (int x = 0; x < grid.width(); ++x)
      for (int y = 0; y < grid.height(); ++y) grid(x, y)->Clear();
  }

  // The tile's cell; (-1, -1) when it is not on the board.
  static engine::Vector2Int GetIndexOfTile(TTile* tile) {
    return QMHelpers::Extensions::MatrixExtensions::IndexOf(Grid(), engine::Ref<TTile>(tile));
  }
  // nullptr outside the board.
  static TTile* GetTile(int x, int y) {
    const Grid2D& grid = Grid();
    if (x < 0 || y < 0 || x >= grid.width() || y >= grid.height()) return nullptr;
    return grid(x, y).Get();
  }
  // Whether the shape fits with its cell (0, 0) on the tile (tileX, tileY), extending right (+x)
  // and down (+y): every cell of it that holds an item needs a placeable tile under it.
  static bool CanPlace(const Shape& items, int tileX, int tileY) {
    for (int i = 0; i < items.height(); ++i)
      for (int j = 0; j < items.width(); ++j) {
        if (!items(j, i)) continue;
        TTile* tile = GetTile(tileX + j, tileY + i);
        if (!tile || !tile->IsPlaceable()) return false;
      }
    return true;
  }
  // Whether the shape fits anywhere in one of its four orientations. Each orientation is cut down
  // to its items, so a fit may leave the shape's empty cells off the board or on tiles that are
  // not placeable; an empty shape fits on any placeable tile. The caller's shape is not changed
  // and the orientation that fits is not told.
  static bool CanPlace(const Shape& items) {
    const Grid2D& grid = Grid();
    std::vector<std::vector<engine::Vector2Int>> turns;
    Shape shape = items;
    for (int turn = 0; turn < 4; ++turn) {
      if (turn > 0) shape = QMHelpers::Extensions::MatrixExtensions::Rotate(shape);
      turns.push_back(LiveCells(shape));
    }
    // Every fit puts its first item on a placeable tile, so that item is tried on each of them.
    for (int tileY = grid.height() - 1; tileY >= 0; --tileY)
      for (int tileX = 0; tileX < grid.width(); ++tileX) {
        if (!grid(tileX, tileY)->IsPlaceable()) continue;
        for (const std::vector<engine::Vector2Int>& cells : turns)
          if (FitsAt(cells, tileX, tileY)) return true;
      }
    return false;
  }
  // Queues the registered manager's Process routine for the tile; it runs later, in the runner.
  static void EnqueueItemPlacedTile(TTile* tile) {
    QMGridManager& manager = Current();  // through the base, whose Process this may call
    manager._tasks.push_back(manager.Process(engine::Ref<TTile>(tile)));
  }

 protected:
  QMGridManager() {
    static_assert(std::is_base_of_v<QMGridManager, TSelf>, "TSelf derives from QMGridManager<TSelf, TTile, TItem>");
    static_assert(std::is_base_of_v<QMTile<TTile, TItem, TSelf>, TTile>,
                  "TTile derives from QMTile<TTile, TItem, TSelf>");
    static_assert(std::is_base_of_v<QMItem<TItem, TTile, TSelf>, TItem>,
                  "TItem derives from QMItem<TItem, TTile, TSelf>");
  }

  virtual void OnInitialize() {
    CreateGrid();
    FitToScreen();
    StartTaskRunner();
  }
  // Deactivation ends the task runner with the manager's other routines (the placement routine it
  // was running goes with it); active again, a built board starts it afresh on what is queued.
  // Overrides call this too.
  void OnEnable() override {
    if (_isInitialized && !_runner.running()) StartTaskRunner();
  }
  // For each tile once it is placed, bound, stored and linked.
  virtual void OnCreatingGrid(int x, int y, TTile* tile) {
    (void)x;
    (void)y;
    (void)tile;
  }
  // Sets the background's drawn size (the size a sliced sprite is drawn at) to TotalSize; the
  // scene gives the background its sliced draw mode.
  virtual void OnAfterCreateGrid() { _spriteView->SetDrawSize(_totalSize); }
  // The routine the runner runs for one placement; called when the placement is queued, so it
  // must not start its work before its first step. The default ends at once.
  virtual engine::Routine Process(engine::Ref<TTile> tile) {
    (void)tile;
    co_return;
  }

 private:
  static TSelf& Current() {
    TSelf* manager = QMHelpers::Base::Singleton<TSelf>::Instance();
    ENGINE_ASSERT(manager, "there is no " + engine::FullTypeName<TSelf>() + " in the scene");
    return *manager;
  }

  // The cells that hold an item, in scan order (rows from the top), relative to the first one.
  static std::vector<engine::Vector2Int> LiveCells(const Shape& shape) {
    std::vector<engine::Vector2Int> cells;
    for (int y = 0; y < shape.height(); ++y)
      for (int x = 0; x < shape.width(); ++x)
        if (shape(x, y)) cells.push_back({x, y});
    for (std::size_t k = cells.size(); k-- > 0;) cells[k] = {cells[k].x - cells[0].x, cells[k].y - cells[0].y};
    return cells;
  }
  static bool FitsAt(const std::vector<engine::Vector2Int>& cells, int tileX, int tileY) {
    for (engine::Vector2Int cell : cells) {
      TTile* tile = GetTile(tileX + cell.x, tileY + cell.y);
      if (!tile || !tile->IsPlaceable()) return false;
    }
    return true;
  }

  TTile* CreateTile() {
    TTile* tile = QMObjectPooler::ObjectPooler::Get<TTile>(&*_gridTransform);
    ENGINE_ASSERT(tile, "QMGridManager: the object pool has no " + engine::FullTypeName<TTile>());
    return tile;
  }

  void CreateGrid() {
    int w = Width(), h = Height();
    _grid = Grid2D(w, h);
    // The layout is in the grid's local units, so the tile's world size is taken back through the
    // grid's scale; the pool's queue normally hands this same tile out first below.
    TTile* probe = CreateTile();
    engine::Vector2 world = probe->SpriteView()->bounds().size();
    engine::Vector3 gridScale = _gridTransform->lossyScale();
    _tileSize = {world.x / gridScale.x, world.y / gridScale.y};
    probe->AddToPool();

    const QMGridConfig& config = Config();
    engine::Vector2 padding = config.Padding();
    QMGridConfig::Vector4 margin = config.Margin();
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        TTile* tile = CreateTile();
        float px = (static_cast<float>(j) - static_cast<float>(Width() - 1) / 2.0f - (margin.x - margin.z) / 2.0f) *
                   (_tileSize.x + padding.x);
        float py = (static_cast<float>(Height() - 1 - i) - static_cast<float>(Height() - 1) / 2.0f -
                    (margin.y - margin.w) / 2.0f) *
                   (_tileSize.y + padding.y);
        tile->transform()->SetLocalPosition({px, py, 0.0f});
        tile->Bind(j, i);
        _grid(j, i) = tile;
        // Covers the cell with the padding around it, so neighbouring colliders touch.
        tile->SetColliderSize(_tileSize + padding);
        if (j > 0) {
          tile->Left = _grid(j - 1, i);
          _grid(j - 1, i)->Right = tile;
        }
        if (i > 0) {
          tile->Up = _grid(j, i - 1);
          _grid(j, i - 1)->Down = tile;
        }
        OnCreatingGrid(j, i, tile);
      }
    _totalSize = {static_cast<float>(w) * _tileSize.x + static_cast<float>(w - 1) * padding.x + margin.x + margin.z,
                  static_cast<float>(h) * _tileSize.y + static_cast<float>(h - 1) * padding.y + margin.y + margin.w};
    OnAfterCreateGrid();
  }

  void FitToScreen() {
    using QMScreenManager::ScreenManager;
    const QMGridConfig& config = Config();
    float ww = ScreenManager::WorldWidth(), wh = ScreenManager::WorldHeight();
    engine::Vector2 fit = config.ScreenFitRatio();
    float s = 1.0f / std::max(_totalSize.x / fit.x / ww, _totalSize.y / fit.y / wh);
    _gridTransform->SetLocalScale({s, s, 1.0f});
    engine::Vector3 scale = _gridTransform->localScale();
    engine::Vector2 pivot = config.ScreenPivot();
    float offsetX = -scale.x * _totalSize.x * (pivot.x - 0.5f);
    float offsetY = -scale.y * _totalSize.y * (pivot.y - 0.5f);
    _gridTransform->SetPosition(ScreenManager::GetScreenWorldPosition(config.ScreenPositionRatio(), offsetX, offsetY));
  }

  // On an inactive manager, the runner waits for OnEnable.
  void StartTaskRunner() {
    if (this->gameObject()->activeInHierarchy()) _runner = this->StartCoroutine(CheckTasks());
  }

  // Runs the queued routines first in, first out, one at a time; routines queued meanwhile join
  // the batch. HasTask is true from the step that finds the queue non-empty until one frame after
  // it has found it empty again.
  engine::Routine CheckTasks() {
    _hasTask = false;
    while (QMHelpers::Base::Singleton<TSelf>::Instance()) {
      if (!_tasks.empty()) {
        _hasTask = true;
        co_yield nullptr;
        while (!_tasks.empty()) {
          engine::Routine task = std::move(_tasks.front());
          _tasks.pop_front();
          co_yield std::move(task);
        }
        co_yield nullptr;
        _hasTask = false;
      }
      co_yield nullptr;
    }
  }

  std::shared_ptr<const QMGridConfig> _config;
  engine::Ref<engine::Transform> _gridTransform;
  engine::Ref<engine::SpriteRenderer> _spriteView;
  bool _hasTask = false;
  bool _isInitialized = false;
  Grid2D _grid;
  std::deque<engine::Routine> _tasks;
  engine::Coroutine _runner;
  engine::Vector2 _tileSize{1.0f, 1.0f};
  engine::Vector2 _totalSize{1.0f, 1.0f};
};

}  // namespace Quillmere::QMGridSystem
