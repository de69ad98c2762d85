#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

struct Names {
  std::string full;
  std::string shortName;
};

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// After the last "::" that is not inside template arguments or parentheses, so that
// "Mover<Game::Coin>" keeps its argument and "(anonymous namespace)::Coin" loses its prefix.
std::string ShortOf(const std::string& full) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<' || c == '(') {
      ++depth;
    } else if ((c == '>' || c == ')') && depth > 0) {
      --depth;
    } else if (c == ':' && depth == 0 && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

const Names& NamesOf(const std::type_info& type) {
  // Process-wide and read from any engine; node-based, so references handed out stay valid.
  static std::mutex mutex;
  static std::unordered_map<std::type_index, Names> cache;
  std::lock_guard lock(mutex);
  auto [it, inserted] = cache.try_emplace(std::type_index(type));
  if (inserted) {
    it->second.full = Demangle(type.name());
    it->second.shortName = ShortOf(it->second.full);
  }
  return it->second;
}

}  // namespace

const std::string& FullTypeName(const std::type_info& type) { return NamesOf(type).full; }
const std::string& ShortTypeName(const std::type_info& type) { return NamesOf(type).shortName; }

}  // namespace engine
