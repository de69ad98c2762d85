#pragma once
// One cell of the grid: it knows its four neighbours, its cell (column, row) and the one item it
// holds. Pooled: the grid manager takes its tiles from the pool. The kit's user derives one
// concrete tile class, passing it first:
//
//   class Cell : public QMTile<Cell, Gem, Board> { ... };
//
// An item counts as held while its object lives (Ref's alive test); one that has been freed
// leaves the tile empty, and Spawn, Place and Bound overwrite it.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMGridSystem {

template <typename TSelf, typename TItem, typename TManager>
class QMTile : public QMObjectPooler::PoolingBehaviour<TSelf> {
 public:
  // The neighbouring tiles (row index - 1, + 1, column index - 1, + 1), set by the manager while
  // it builds the board; empty at the board's edge.
  engine::Ref<TSelf> Up;
  engine::Ref<TSelf> Down;
  engine::Ref<TSelf> Left;
  engine::Ref<TSelf> Right;

  // Taking a tile from the pool or giving it back resets nothing: index, name and links stay.
  void OnGetFromPool() override {}
  void OnAddToPool() override {}

  engine::SpriteRenderer* SpriteView() const { return _spriteView.Get(); }
  engine::BoxCollider2D* Collider() const { return _collider.Get(); }
  // Template set-up: the tile's picture and hit area, on the tile's object or below it.
  void SetSpriteView(engine::SpriteRenderer* spriteView) { _spriteView = spriteView; }
  void SetCollider(engine::BoxCollider2D* collider) { _collider = collider; }

  // The item on this tile; written only by the tile's own operations.
  TItem* Slot() const { return _slot.Get(); }
  // (column, row) on the board; (-1, -1) until Bind.
  engine::Vector2Int Index() const { return _index; }

  bool IsEmpty() const { return !_slot; }
  virtual bool IsPlaceable() const { return IsEmpty(); }
  // World-space size of the picture.
  engine::Vector2 Size() const { return _spriteView->bounds().size(); }
  // Up, Down, Left and Right as a set: every missing neighbour is one nullptr entry, so a corner
  // tile's set holds nullptr and its two neighbours.
  std::unordered_set<TSelf*> Neighbours() const { return {Up.Get(), Down.Get(), Left.Get(), Right.Get()}; }
  // The neighbours that hold an item (tested with IsEmpty, not IsPlaceable).
  std::vector<TSelf*> NeighboursHasItem() const {
    std::vector<TSelf*> out;
    for (TSelf* tile : Neighbours())
      if (tile && !tile->IsEmpty()) out.push_back(tile);
    return out;
  }

  // Index := (x, y); the object is named "Tile (x, y)".
  virtual void Bind(int x, int y) {
    _index = {x, y};
    this->gameObject()->SetName("Tile (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  }
  void SetSprite(std::shared_ptr<const engine::Sprite> sprite) { _spriteView->SetSprite(std::move(sprite)); }
  void SetColliderSize(engine::Vector2 size) { _collider->SetSize(size); }

  // A new item from the pool, placed here (no manager task). False, with spawnedItem nullptr,
  // when the tile holds an item, or with a warning when the pool has no TItem.
  bool Spawn(TItem*& spawnedItem) {
    spawnedItem = nullptr;
    if (_slot) return false;
    TItem* item = TItem::GetFromPool(nullptr);
    if (!item) {
      engine::Log::Warning("QMTile::Spawn: the object pool has no " + engine::FullTypeName<TItem>() +
                           "; nothing spawned on " + this->gameObject()->name());
      return false;
    }
    _slot = item;
    item->Place(Self());
    spawnedItem = item;
    return true;
  }
  // Puts the caller's item here and queues the manager's Process routine for this tile; nothing
  // when the tile holds an item. An item held by another tile leaves it first.
  void Place(TItem* item) {
    if (_slot) return;
    ENGINE_ASSERT(item, "QMTile::Place needs an item");
    LeaveOldTile(item);
    _slot = item;
    item->Place(Self());
    TManager::EnqueueItemPlacedTile(Self());
  }
  // Binds the caller's item without moving or sorting it, and queues nothing. False when the tile
  // holds an item. An item held by another tile leaves it first.
  bool Bound(TItem* item) {
    if (_slot) return false;
    ENGINE_ASSERT(item, "QMTile::Bound needs an item");
    LeaveOldTile(item);
    _slot = item;
    item->Bound(Self());
    return true;
  }
  // The item lets go of this tile (it stays in the scene, detached), then the slot is emptied.
  virtual void UnBound() {
    if (!_slot) return;
    _slot->UnBound();
    _slot = nullptr;
  }
  // The item lets go of this tile and goes back to the pool.
  void Clear() {
    if (!_slot) return;
    engine::Ref<TItem> item = _slot;
    UnBound();
    if (item) item->AddToPool();
  }

 protected:
  QMTile() = default;

 private:
  TSelf* Self() { return static_cast<TSelf*>(this); }
  // Through the old tile's own UnBound (an override runs), so only one tile holds the item. A tile
  // the item names without holding it is left alone.
  static void LeaveOldTile(TItem* item) {
    TSelf* old = item->Tile();
    if (old && old->Slot() == item) old->UnBound();
  }

  engine::Ref<engine::SpriteRenderer> _spriteView;
  engine::Ref<engine::BoxCollider2D> _collider;
  engine::Ref<TItem> _slot;
  engine::Vector2Int _index{-1, -1};
};

}  // namespace Quillmere::QMGridSystem
