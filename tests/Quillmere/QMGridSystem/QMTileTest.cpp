/*
 * Exercises a grid tile on a fitted board: how it gets its index and name, finds its neighbours,
 * takes an item, lets it go and returns it to the pool. An item reaches a tile by Spawn, Place or
 * Bound, and the tests compare what each changes: slot, parent, position, scale, sorting and the
 * manager's queue. The fixture's journal ties this together, since gem events and requests for the
 * manager's routine land there in call order. Tests therefore clear it after their setup and
 * before the call under test. Checks shared by Place and Bound run from a table of ways to put an
 * item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Vector2Int.h"
#include "tests/Quillmere/QMGridSystem/GridFixture.h"

using engine::Vector2Int;
using engine::Vector3;
using GridSamples::Cell;
using GridSamples::Gem;
using Journal = GridSamples::Journal;

namespace {

class QMTileTest : public testing_support::GridFixture {
 protected:
  QMTileTest() { MakeBoard(); }

  // Records the gem's three events in the journal.
  void Listen(Gem* gem) {
    // Each handler captures the fixture and appends to its journal, so entries from the gem and
    // from the board share one sequence. Calling this twice for one gem would record its events
    // twice.
    gem->OnBound().Subscribe([this] { journal.push_back("OnBound"); });
    gem->OnPlace().Subscribe([this] { journal.push_back("OnPlace"); });
    gem->OnUnBound().Subscribe([this] { journal.push_back("OnUnBound"); });
  }
  // A gem from the pool, on no tile, with its events recorded.
  Gem* LooseGem() {
    Gem* gem = Gem::GetFromPool();
    Listen(gem);
    return gem;
  }
  void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
  }
};

TEST_F(QMTileTest, BindSetsTheIndexAndTheNameOfANewTile) {
  Cell* fresh = Cell::GetFromPool();
  // Until Bind is called, a new tile reports (-1, -1), which is no position on the board.
  EXPECT_EQ(fresh->Index(), (Vector2Int{-1, -1}));
  fresh->Bind(2, 0);
  EXPECT_EQ(fresh->Index(), (Vector2Int{2, 0}));
  EXPECT_EQ(fresh->gameObject()->name(), "Tile (2, 0)");
  // Back in the pool and out again, a tile keeps what Bind gave it.
  fresh->AddToPool();
  // The pool must hand back this same tile; with another one the index check below would prove
  // nothing, hence the ASSERT.
  Cell* again = Cell::GetFromPool();
  ASSERT_EQ(again, fresh);
  EXPECT_EQ(again->Index(), (Vector2Int{2, 0}));
}

TEST_F(QMTileTest, ACornerTileHasOneEmptyEntryAmongItsNeighbours) {
  Cell* corner = TileAt(0, 0);
  // The result holds distinct entries, so the two missing sides of (0, 0) collapse into a single
  // nullptr: nullptr, (1, 0) and (0, 1) make 3. The inner tile (1, 1) has four real neighbours and
  // no empty entry.
  auto neighbours = corner->Neighbours();
  EXPECT_EQ(neighbours.size(), 3u);
  EXPECT_TRUE(neighbours.contains(nullptr)) << "Up and Left are missing: one empty entry";
  EXPECT_TRUE(neighbours.contains(TileAt(1, 0)));
  EXPECT_TRUE(neighbours.contains(TileAt(0, 1)));
  EXPECT_EQ(TileAt(1, 1)->Neighbours().size(), 4u);

  // Unlike Neighbours, this list leaves out the empty entry, so callers can use its tiles without
  // a null test.
  EXPECT_TRUE(corner->NeighboursHasItem().empty());
  SpawnAt(1, 0);
  SpawnAt(1, 1);  // diagonal: not a neighbour
  EXPECT_EQ(corner->NeighboursHasItem(), (std::vector<Cell*>{TileAt(1, 0)}));
}

TEST_F(QMTileTest, SpawnPlacesANewItemOnAnEmptyTileOnly) {
  Cell* tile = TileAt(2, 3);
  Gem* gem = nullptr;
  ASSERT_TRUE(tile->Spawn(gem));
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(tile->Slot(), gem);
  EXPECT_EQ(gem->Tile(), tile);
  EXPECT_EQ(gem->transform()->parent(), tile->transform());
  ExpectNear(gem->transform()->localPosition(), {});
  ExpectNear(gem->transform()->position(), tile->transform()->position());
  EXPECT_EQ(gem->SortingLayer(), "Board");
  EXPECT_EQ(gem->SortingOrder(), 4) << "just above the tile's 3";
  EXPECT_FALSE(tile->IsEmpty());
  EXPECT_FALSE(tile->IsPlaceable());

  // The variable starts out non-null on purpose: a refused Spawn must overwrite it with nullptr,
  // not leave the caller holding the old pointer.
  Gem* second = gem;
  EXPECT_FALSE(tile->Spawn(second));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(tile->Slot(), gem);
  // Spawning fills the slot without asking the manager to process the tile; only this entry is
  // looked for, as the journal may hold others.
  EXPECT_TRUE(journal.end() == std::find(journal.begin(), journal.end(), "Process Tile (2, 3)")) << "no task";
}

TEST_F(QMTileTest, PuttingAnItemOnATileRaisesItsEventsAsEachWaySays) {
  struct Way {
    const char* name;
    void (*put)(Cell*, Gem*);
    Journal events;
    bool movedAndSorted;
    bool queued;
  };
  // Place moves the gem to the tile, sorts it and queues the tile; Bound only ties the two
  // together and reports success through its return value.
  const std::vector<Way> ways = {
      {"Place", [](Cell* t, Gem* g) { t->Place(g); }, {"OnBound", "OnPlace"}, true, true},
      {"Bound", [](Cell* t, Gem* g) { EXPECT_TRUE(t->Bound(g)); }, {"OnBound"}, false, false},
  };
  int column = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way gets its own empty tile, (0, 0) and then (1, 0), because an occupied one would
    // refuse the gem.
    Cell* tile = TileAt(column++, 0);
    Gem* gem = LooseGem();
    // A position away from the board makes a moved gem distinguishable from one left where it was.
    gem->transform()->SetPosition({7.0f, 8.0f, 0.0f});
    journal.clear();
    way.put(tile, gem);
    EXPECT_EQ(tile->Slot(), gem);
    EXPECT_EQ(gem->Tile(), tile);
    EXPECT_EQ(gem->transform()->parent(), tile->transform());
    // Gem events and process requests are compared separately, so entries with other prefixes
    // don't affect the result.
    Journal events, processes;
    for (const std::string& e : journal) {
      if (e.rfind("On", 0) == 0) events.push_back(e);
      if (e.rfind("Process", 0) == 0) processes.push_back(e);
    }
    EXPECT_EQ(events, way.events);
    if (way.movedAndSorted) {
      ExpectNear(gem->transform()->position(), tile->transform()->position());
      EXPECT_EQ(gem->SortingOrder(), 4);
    } else {
      // The parent has changed, yet the world position must not: Bound leaves moving the gem to
      // its caller.
      ExpectNear(gem->transform()->position(), {7.0f, 8.0f, 0.0f});
      EXPECT_EQ(gem->SortingOrder(), 0);
    }
    EXPECT_EQ(processes.size(), way.queued ? 1u : 0u) << "the manager's routine is asked for at once";
  }
}

struct PutWay {
  const char* name;
  void (*put)(Cell*, Gem*);
  Journal events;  // raised on the gem, after OnUnBound from a tile it leaves
  bool queued;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const PutWay& w, std::ostream* os) { *os << w.name; }

class QMTilePutTest : public QMTileTest, public ::testing::WithParamInterface<PutWay> {};

// The board is fitted at 1.40625: an item on it is drawn at the tile's scale, and off it at its own.
TEST_P(QMTilePutTest, AnItemKeepsItsOwnScaleOnAFittedBoard) {
  Cell* tile = TileAt(1, 4);
  // A precondition: on a board at scale 1, an item's own scale and the drawn scale would be equal
  // and the checks below could not tell them apart.
  ASSERT_NEAR(tile->transform()->lossyScale().x, 1.40625f, 1e-5f);
  Gem* gem = Gem::GetFromPool();
  GetParam().put(tile, gem);
  ASSERT_EQ(tile->Slot(), gem);
  // Local scale 1 under a parent at 1.40625 gives a drawn scale of 1.40625. Keeping the world
  // scale while attaching would instead shrink the local scale to about 0.711.
  ExpectNear(gem->transform()->localScale(), {1, 1, 1});
  ExpectNear(gem->transform()->lossyScale(), tile->transform()->lossyScale());
  // Detaching must not carry the tile's scale along, or the item would grow by 1.40625 with each
  // trip over a board.
  tile->UnBound();
  ExpectNear(gem->transform()->localScale(), {1, 1, 1});
  ExpectNear(gem->transform()->lossyScale(), {1, 1, 1});
}

// An item offered from another tile leaves that tile first: one tile holds it.
TEST_P(QMTilePutTest, AnItemFromAnotherTileLeavesItFirst) {
  const PutWay& way = GetParam();
  Cell* from = TileAt(0, 0);
  Cell* to = TileAt(2, 1);
  Gem* gem = SpawnAt(0, 0);
  Listen(gem);
  // Spawning has already written to the journal; from here it holds only what the move causes.
  journal.clear();
  way.put(to, gem);
  EXPECT_TRUE(from->IsEmpty());
  EXPECT_EQ(to->Slot(), gem);
  EXPECT_EQ(gem->Tile(), to);
  EXPECT_EQ(gem->transform()->parent(), to->transform());
  Journal events, processes;
  for (const std::string& e : journal) {
    if (e.rfind("On", 0) == 0) events.push_back(e);
    if (e.rfind("Process", 0) == 0) processes.push_back(e);
  }
  // The departure comes first, so Place yields OnUnBound, OnBound, OnPlace. Only the receiving
  // tile is queued, not the one left behind.
  Journal expected{"OnUnBound"};
  expected.insert(expected.end(), way.events.begin(), way.events.end());
  EXPECT_EQ(events, expected);
  EXPECT_EQ(processes, way.queued ? Journal{"Process Tile (2, 1)"} : Journal{});
}

// The old tile is asked only when it holds the item: a tile the item names but does not hold keeps
// what it holds.
TEST_P(QMTilePutTest, ATileTheItemOnlyNamesKeepsItsOwnItem) {
  const PutWay& way = GetParam();
  Cell* named = TileAt(0, 0);
  Gem* held = SpawnAt(0, 0);
  Gem* gem = Gem::GetFromPool();
  gem->Bound(named);  // the item's own Bound: the tile's Slot stays
  // Sets up the mismatch under test: the gem names this tile while the slot still holds another
  // gem.
  ASSERT_EQ(named->Slot(), held);
  // If the named tile were emptied without comparing its slot to the gem, the held gem would be
  // thrown out here.
  way.put(TileAt(3, 3), gem);
  EXPECT_EQ(named->Slot(), held);
  EXPECT_EQ(held->Tile(), named);
  EXPECT_EQ(TileAt(3, 3)->Slot(), gem);
  EXPECT_EQ(gem->Tile(), TileAt(3, 3));
}

// Runs the three parameterized tests once per way, six in all. The last argument supplies the test
// name suffix, so each name must be unique and a valid identifier part.
INSTANTIATE_TEST_SUITE_P(
    Ways, QMTilePutTest,
    ::testing::Values(PutWay{"Place", [](Cell* t, Gem* g) { t->Place(g); }, {"OnBound", "OnPlace"}, true},
                      PutWay{"Bound", [](Cell* t, Gem* g) { EXPECT_TRUE(t->Bound(g)); }, {"OnBound"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Spawn creates its item itself and doesn't fit the put signature of the table, so its scale is
// checked here.
TEST_F(QMTileTest, ASpawnedItemKeepsItsOwnScaleOnAFittedBoard) {
  Cell* tile = TileAt(3, 0);
  Gem* gem = SpawnAt(3, 0);
  ExpectNear(gem->transform()->localScale(), {1, 1, 1});
  ExpectNear(gem->transform()->lossyScale(), tile->transform()->lossyScale());
}

TEST_F(QMTileTest, AnOccupiedTileLeavesAnItemOfferedFromAnotherTileWhereItIs) {
  Gem* gem = SpawnAt(0, 0);
  SpawnAt(1, 0);
  Listen(gem);
  journal.clear();
  // The tile must test its own slot before it detaches the gem from the old tile. In the other
  // order the gem would be refused and also lose its place, leaving an OnUnBound in the journal.
  TileAt(1, 0)->Place(gem);
  EXPECT_FALSE(TileAt(1, 0)->Bound(gem));
  EXPECT_EQ(TileAt(0, 0)->Slot(), gem);
  EXPECT_EQ(gem->Tile(), TileAt(0, 0));
  EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(QMTileTest, AnOccupiedTileRefusesAnOfferedItemAndQueuesNothing) {
  Cell* tile = TileAt(0, 0);
  Gem* held = SpawnAt(0, 0);
  Gem* offered = LooseGem();
  journal.clear();
  tile->Place(offered);
  EXPECT_FALSE(tile->Bound(offered));
  EXPECT_EQ(tile->Slot(), held);
  // A refusal leaves no half-made link: the gem gets neither tile nor parent, and its events stay
  // silent. The message below reads front() only when the check fails, so an empty journal is
  // never indexed.
  EXPECT_EQ(offered->Tile(), nullptr);
  EXPECT_EQ(offered->transform()->parent(), nullptr);
  EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(QMTileTest, UnBoundLetsTheItemGoBeforeEmptyingTheSlot) {
  Cell* tile = TileAt(1, 2);
  Gem* gem = SpawnAt(1, 2);
  Vector3 at = gem->transform()->position();
  Gem* slotDuringUnBound = nullptr;
  // The handler reads the slot while the event is raised, which shows the order: a listener can
  // still find the gem through its tile.
  gem->OnUnBound().Subscribe([&] { slotDuringUnBound = tile->Slot(); });
  tile->UnBound();
  EXPECT_EQ(slotDuringUnBound, gem);
  EXPECT_TRUE(tile->IsEmpty());
  EXPECT_EQ(gem->Tile(), nullptr);
  EXPECT_EQ(gem->transform()->parent(), nullptr) << "detached to the top level";
  // Detaching keeps the world position, so the gem doesn't jump when it loses its parent.
  ExpectNear(gem->transform()->position(), at);
  EXPECT_TRUE(gem->gameObject()->activeSelf()) << "it stays in the scene";
  tile->UnBound();  // empty: nothing
}

TEST_F(QMTileTest, ClearGivesTheItemBackToThePool) {
  Cell* tile = TileAt(3, 5);
  Gem* gem = SpawnAt(3, 5);
  Listen(gem);
  // Counted after the spawn, which may itself have taken a gem from the pool.
  std::size_t waiting = Waiting<Gem>();
  journal.clear();
  tile->Clear();
  EXPECT_EQ(journal, (Journal{"OnUnBound"}));
  EXPECT_TRUE(tile->IsEmpty());
  EXPECT_EQ(gem->Tile(), nullptr);
  EXPECT_FALSE(gem->gameObject()->activeSelf());
  EXPECT_EQ(Waiting<Gem>(), waiting + 1);

  // Clearing an empty tile must not hand the gem back a second time, or the pool could give one
  // gem to two owners.
  journal.clear();
  tile->Clear();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Waiting<Gem>(), waiting + 1);
}

TEST_F(QMTileTest, AnItemWhoseObjectIsGoneLeavesItsTileEmpty) {
  Cell* tile = TileAt(0, 1);
  Gem* gem = SpawnAt(0, 1);
  engine::Destroy(gem->gameObject());
  // The gem is destroyed without the tile being told. After a frame the slot must read as null,
  // and the old pointer is not used again.
  Frame();
  EXPECT_TRUE(tile->IsEmpty());
  EXPECT_EQ(tile->Slot(), nullptr);
  Gem* fresh = nullptr;
  // The tile is usable again, not merely reported as empty.
  EXPECT_TRUE(tile->Spawn(fresh));
  EXPECT_EQ(tile->Slot(), fresh);
}

TEST_F(QMTileTest, SetSpriteAndSetColliderSizeReachTheTemplatesComponents) {
  Cell* tile = TileAt(0, 0);
  auto sprite = Square("other", 200.0f);
  tile->SetSprite(sprite);
  // Compares the sprite handle itself, so the component must show the very sprite passed in.
  EXPECT_EQ(tile->SpriteView()->sprite(), sprite);
  tile->SetColliderSize({0.3f, 0.4f});
  EXPECT_EQ(tile->Collider()->size(), (engine::Vector2{0.3f, 0.4f}));
}

}  // namespace
