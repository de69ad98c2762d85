#pragma once
// A thing that sits on one grid tile: it follows its tile in the scene graph and draws just above
// it. Pooled: a tile takes items from the pool (QMTile::Spawn) and gives them back
// (QMTile::Clear). Abstract; the kit's user derives one concrete item class, passing it first:
//
//   class Gem : public QMItem<Gem, Cell, Board> { ... };
//
// Only the tile's operations write the tile's Slot: calling Bound, UnBound or Place on the item
// directly leaves every Slot as it was.
#include <string>

#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMGridSystem {

template <typename TSelf, typename TTile, typename TManager>
class QMItem : public QMObjectPooler::PoolingBehaviour<TSelf> {
 public:
  // Taking an item from the pool or giving it back resets nothing.
  void OnGetFromPool() override {}
  void OnAddToPool() override {}

  // Raised at the end of Place, Bound and UnBound.
  engine::Event<>& OnPlace() { return _onPlace; }
  engine::Event<>& OnBound() { return _onBound; }
  engine::Event<>& OnUnBound() { return _onUnBound; }

  // The tile the item is bound to; nullptr when unbound or the tile is gone.
  TTile* Tile() const { return _tile.Get(); }
  engine::SpriteRenderer* SpriteView() const { return _spriteView.Get(); }
  engine::BoxCollider2D* Collider() const { return _collider.Get(); }
  // Template set-up: the item's picture and hit area, on the item's object or below it.
  void SetSpriteView(engine::SpriteRenderer* spriteView) { _spriteView = spriteView; }
  void SetCollider(engine::BoxCollider2D* collider) { _collider = collider; }

  // World-space size of the picture.
  engine::Vector2 Size() const { return _spriteView->bounds().size(); }
  std::string SortingLayer() const { return _spriteView->sortingLayerName(); }
  void SetSortingLayer(const std::string& value) {
    _spriteView->SetSortingLayerName(value);
    OnSortingLayerChange(value);
  }
  int SortingOrder() const { return _spriteView->sortingOrder(); }
  void SetSortingOrder(int value) {
    _spriteView->SetSortingOrder(value);
    OnSortingOrderChange(value);
  }

  // Becomes a child of the tile, keeping its world position and rotation. Its local scale stays,
  // so on a fitted board it is drawn at the board's scale.
  virtual void Bound(TTile* tile) {
    _tile = tile;
    Reparent(tile->transform());
    _onBound.Raise();
  }
  // Detached to the top level of the scene, keeping its world position and rotation and its local
  // scale.
  virtual void UnBound() {
    _tile = nullptr;
    Reparent(nullptr);
    _onUnBound.Raise();
  }
  // Bound, then moved to the tile's origin and sorted just above the tile.
  virtual void Place(TTile* tile) {
    Bound(tile);
    this->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    SetSortingLayer(tile->SpriteView()->sortingLayerName());
    SetSortingOrder(tile->SpriteView()->sortingOrder() + 1);
    _onPlace.Raise();
  }

 protected:
  QMItem() = default;

  // Once per object, not again when it comes back from the pool.
  void Start() override { _collider->SetSize(_spriteView->bounds().size()); }
  virtual void OnSortingLayerChange(const std::string& sortingLayer) { (void)sortingLayer; }
  virtual void OnSortingOrderChange(int sortingOrder) { (void)sortingOrder; }

 private:
  void Reparent(engine::Transform* parent) {
    engine::Transform* self = this->transform();
    engine::Vector3 scale = self->localScale();
    self->SetParent(parent, true);
    self->SetLocalScale(scale);
  }

  engine::Signal<> _onPlace;
  engine::Signal<> _onBound;
  engine::Signal<> _onUnBound;
  engine::Ref<TTile> _tile;
  engine::Ref<engine::SpriteRenderer> _spriteView;
  engine::Ref<engine::BoxCollider2D> _collider;
};

}  // namespace Quillmere::QMGridSystem
