/*
 * Gives the grid tests three concrete types, two of which journal the calls made on them, and a
 * fixture that brings up what a board needs. The constructor fills the pooler first, because a
 * board takes its tiles from it; MakeBoard then wires up a board and builds it from JSON. Tiles
 * are reached through the board's static lookup, not through a board pointer. Gems and boards
 * write to the fixture's one journal, so its entries keep the order of the calls.
 */
#pragma once
// Concrete grid classes for the tests (a board of cells holding gems) and a fixture with a
// 1080 x 1920 screen, an orthographic camera showing 5.625 x 10 world units at the origin, the
// screen manager, an object pool of cells (1 x 1 units) and gems (0.5 x 0.5), and a board.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Quillmere/QMGridSystem/QMGridConfig.h"
#include "Quillmere/QMGridSystem/QMGridManager.h"
#include "Quillmere/QMGridSystem/QMItem.h"
#include "Quillmere/QMGridSystem/QMTile.h"
#include "Quillmere/QMObjectPooler/ObjectPooler.h"
#include "Quillmere/QMObjectPooler/ObjectPoolsSO.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/display/Display.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "support/EngineFixture.h"

namespace GridSamples {

using Journal = std::vector<std::string>;

// The three classes name one another as template arguments, so the later two must be declared
// before the first is defined.
class Board;
class Gem;

class Cell : public Quillmere::QMGridSystem::QMTile<Cell, Gem, Board> {};

class Gem : public Quillmere::QMGridSystem::QMItem<Gem, Cell, Board> {
 public:
  Journal* journal = nullptr;
  void Note(const std::string& what) {
    if (journal) journal->push_back(what);
  }

 protected:
  void OnSortingLayerChange(const std::string& layer) override { Note("sortingLayer " + layer); }
  void OnSortingOrderChange(int order) override { Note("sortingOrder " + std::to_string(order)); }
};

class Board : public Quillmere::QMGridSystem::QMGridManager<Board, Cell, Gem> {
 public:
  Journal* journal = nullptr;
  // The body of each placement's routine; none: the default routine.
  std::function<engine::Routine(engine::Ref<Cell>)> process;

  using QMGridManager::Layers;

 protected:
  void OnCreatingGrid(int x, int y, Cell* tile) override {
    if (journal)
      journal->push_back("creating " + std::to_string(x) + "," + std::to_string(y) + " " + tile->gameObject()->name());
  }
  // This function is no coroutine itself and just hands one back, so the entry appears when the
  // grid asks for the routine, not when the routine is resumed.
  engine::Routine Process(engine::Ref<Cell> tile) override {
    if (journal) journal->push_back("Process " + tile->gameObject()->name());
    return process ? process(tile) : QMGridManager::Process(tile);
  }
};

}  // namespace GridSamples

namespace testing_support {

class GridFixture : public EngineFixture {
 protected:
  using ObjectPooler = Quillmere::QMObjectPooler::ObjectPooler;
  using ObjectPoolsSO = Quillmere::QMObjectPooler::ObjectPoolsSO;
  using Pool = Quillmere::QMObjectPooler::Pool;
  using QMGridConfig = Quillmere::QMGridSystem::QMGridConfig;
  using ScreenManager = Quillmere::QMScreenManager::ScreenManager;
  using Board = GridSamples::Board;
  using Cell = GridSamples::Cell;
  using Gem = GridSamples::Gem;

  // The camera shows 2 * 5 = 10 units in height and 10 * 1080 / 1920 = 5.625 in width. Gems start
  // with two copies and cells with cellCount; the pool makes more cells when a board asks for
  // them.
  GridFixture() {
    engine().Install(std::make_unique<engine::Display>(engine::Vector2Int{1080, 1920}));
    camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    engine::GameObject::Create("Screen")->AddComponent<ScreenManager>()->SetMainCamera(camera);

    auto* go = engine::GameObject::Create("pooler");
    pooler = go->AddComponent<ObjectPooler>();
    pooler->PoolsCollection.push_back(
        std::make_shared<ObjectPoolsSO>(std::vector<Pool>{{{}, CellTemplate(), cellCount}, {{}, GemTemplate(), 2}}));
    pooler->Initialize();
  }

  // 100 pixels make one unit, so 100 gives the 1 x 1 cell and 50 the 0.5 x 0.5 gem.
  static std::shared_ptr<const engine::Sprite> Square(const std::string& name, float pixels) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->rect = {0.0f, 0.0f, pixels, pixels};
    sprite->pixelsPerUnit = 100.0f;
    return sprite;
  }

  engine::Prefab CellTemplate() {
    return engine::Prefab("cell", [] {
      auto* go = engine::GameObject::Create("cell");
      auto* view = go->AddComponent<engine::SpriteRenderer>();
      view->SetSprite(Square("cell", 100.0f));
      view->SetSortingLayerName("Board");
      view->SetSortingOrder(3);
      auto* cell = go->AddComponent<Cell>();
      cell->SetSpriteView(view);
      cell->SetCollider(go->AddComponent<engine::BoxCollider2D>());
      return go;
    });
  }

  engine::Prefab GemTemplate() {
    // Captures the fixture, because gems created later, when the pool grows, must get the same
    // journal. The template must therefore not be used once the fixture is gone.
    return engine::Prefab("gem", [this] {
      auto* go = engine::GameObject::Create("gem");
      auto* view = go->AddComponent<engine::SpriteRenderer>();
      view->SetSprite(Square("gem", 50.0f));
      auto* gem = go->AddComponent<Gem>();
      gem->journal = &journal;
      gem->SetSpriteView(view);
      gem->SetCollider(go->AddComponent<engine::BoxCollider2D>());
      return go;
    });
  }

  // A board over the configuration in `json`, with its grid transform and background as
  // children; built unless asked not to.
  Board* MakeBoard(const std::string& json = "{}", bool initialize = true) {
    auto* go = engine::GameObject::Create("board");
    board = go->AddComponent<Board>();
    // The journal and the references below are set before Initialize, which creates the tiles,
    // calls the creating hook and sizes the background.
    board->journal = &journal;
    board->SetConfig(
        std::make_shared<const QMGridConfig>(QMGridConfig::FromJson(engine::JsonReader::Parse(json, "Grid.json"))));
    board->SetGridTransform(engine::GameObject::Create("grid", go->transform())->transform());
    auto* background =
        engine::GameObject::Create("background", go->transform())->AddComponent<engine::SpriteRenderer>();
    background->SetSprite(Square("background", 100.0f));
    // In this mode the drawn size is set apart from the sprite's own, so a 1 x 1 square can cover
    // the whole board.
    background->SetDrawMode(engine::SpriteDrawMode::Sliced);
    board->SetSpriteView(background);
    if (initialize) board->Initialize();
    return board;
  }

  Cell* TileAt(int x, int y) { return Board::GetTile(x, y); }
  // A gem spawned on the tile at (x, y).
  Gem* SpawnAt(int x, int y) {
    Gem* gem = nullptr;
    // Records a failure without stopping the test, so the caller may get null back.
    EXPECT_TRUE(TileAt(x, y)->Spawn(gem));
    return gem;
  }
  template <typename T>
  std::size_t Waiting() const {
    return pooler->PoolDictionary.at(typeid(T)).size();
  }

  // Read by the constructor, so a change in a test body comes too late for the pool. At 0, the
  // cells are all made on demand.
  int cellCount = 0;
  engine::Camera* camera = nullptr;
  ObjectPooler* pooler = nullptr;
  Board* board = nullptr;
  GridSamples::Journal journal;
};

}  // namespace testing_support
