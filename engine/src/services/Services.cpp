#include "engine/services/Services.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
  std::type_index type;
  std::shared_ptr<void> service;
};

// Installation order, so that Clear() can tear down in reverse.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void Services::Put(std::type_index type, std::shared_ptr<void> service) {
  Entries().push_back({type, std::move(service)});
}

void* Services::Lookup(std::type_index type) {
  for (auto& e : Entries())
    if (e.type == type) return e.service.get();
  return nullptr;
}

void Services::Erase(std::type_index type) {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->type == type) {
      std::shared_ptr<void> old = std::move(it->service);
      entries.erase(it);
      old.reset();
      return;
    }
  }
}

void Services::Clear() {
  auto& entries = Entries();
  while (!entries.empty()) {
    std::shared_ptr<void> last = std::move(entries.back().service);
    entries.pop_back();
    last.reset();
  }
}

}  // namespace engine
