/*
 * Exercises a pooled gem without going through a tile. Its sorting setters write through to the
 * sprite view and journal one entry per call, its collider takes the picture's size in its first
 * frame, and its own Place and UnBound change which tile it points to and nothing on the tile. The
 * pool outlives a single use, so what a gem was given before AddToPool is still there when it
 * comes out again.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/Quillmere/QMGridSystem/GridFixture.h"

using GridSamples::Gem;
using Journal = GridSamples::Journal;

namespace {

class QMItemTest : public testing_support::GridFixture {};

TEST_F(QMItemTest, WritingTheSortingTellsTheHookOnceWithTheValue) {
  Gem* gem = Gem::GetFromPool();
  journal.clear();
  gem->SetSortingOrder(5);
  EXPECT_EQ(gem->SpriteView()->sortingOrder(), 5);
  EXPECT_EQ(gem->SortingOrder(), 5);
  gem->SetSortingLayer("Items");
  EXPECT_EQ(gem->SpriteView()->sortingLayerName(), "Items");
  EXPECT_EQ(journal, (Journal{"sortingOrder 5", "sortingLayer Items"}));
}

TEST_F(QMItemTest, ItsStartStepSizesTheColliderToThePictureOnce) {
  Gem* gem = Gem::GetFromPool();
  EXPECT_EQ(gem->Collider()->size(), (engine::Vector2{1.0f, 1.0f})) << "the collider's own default until it starts";
  Frame();
  EXPECT_EQ(gem->Collider()->size(), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(gem->Size(), (engine::Vector2{0.5f, 0.5f}));
  // Reused from the pool, it does not start again.
  gem->Collider()->SetSize({2.0f, 2.0f});
  gem->AddToPool();
  Gem::GetFromPool();  // the other waiting gem comes first
  ASSERT_EQ(Gem::GetFromPool(), gem);
  Frame();
  // A second start step would have put the size back to 0.5 x 0.5.
  EXPECT_EQ(gem->Collider()->size(), (engine::Vector2{2.0f, 2.0f}));
}

TEST_F(QMItemTest, CalledDirectlyItsOperationsLeaveTheTileSlotAlone) {
  MakeBoard();
  Gem* gem = Gem::GetFromPool();
  gem->Place(TileAt(1, 1));
  EXPECT_EQ(gem->Tile(), TileAt(1, 1));
  EXPECT_TRUE(TileAt(1, 1)->IsEmpty());
  gem->UnBound();
  EXPECT_EQ(gem->Tile(), nullptr);
}

}  // namespace
