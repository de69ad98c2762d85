/*
 * Keeps a colony's visible ants in order through a back-pointer and slot number stored in each
 * ant, which let a lookup go straight to its entry. Removing and clearing also report the leaving
 * ants to the spatial index, while pruning only closes the gaps left by destroyed objects.
 */
#include "Tunnelwick/Scripts/ColonySystem/AntSet.h"

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/SwarmIndex.h"

namespace Tunnelwick::ColonySystem {

AntSet::~AntSet() { Clear(); }

bool AntSet::Contains(const Ant* ant) const {
  return ant && ant->_set == this && ant->_setIndex < _items.size() && _items[ant->_setIndex].Get() == ant;
}

bool AntSet::Add(Ant* ant) {
  if (!ant || ant->_set) return false;
  ant->_set = this;
  ant->_setIndex = _items.size();
  _items.emplace_back(ant);
  ++_version;
  ++_additions;
  return true;
}

bool AntSet::Remove(Ant* ant) {
  if (!Contains(ant)) return false;
  std::size_t i = ant->_setIndex;
  if (_index) _index->Left(ant);
  _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
  // Only ants behind the gap moved: erasing slot 1 of 4 turns slots 2 and 3 into 1 and 2.
  for (std::size_t j = i; j < _items.size(); ++j)
    if (Ant* a = _items[j].Get()) a->_setIndex = j;
  ant->_set = nullptr;
  ++_version;
  return true;
}

void AntSet::Clear() {
  for (auto& ref : _items)
    if (Ant* a = ref.Get(); a && a->_set == this) {
      a->_set = nullptr;
      if (_index) _index->Left(a);
    }
  if (!_items.empty()) ++_version;
  _items.clear();
}

bool AntSet::PruneDestroyed() {
  std::size_t before = _items.size();
  std::erase_if(_items, [](const engine::Ref<Ant>& r) { return !r; });
  if (_items.size() == before) return false;
  // The erase left only live references, so each can be dereferenced unchecked.
  for (std::size_t j = 0; j < _items.size(); ++j) _items[j]->_setIndex = j;
  ++_version;
  return true;
}

}  // namespace Tunnelwick::ColonySystem
