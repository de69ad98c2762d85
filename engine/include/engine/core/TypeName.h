#pragma once
// Names of a class for texts and keys, since C++ has no reflection: the full name is the class
// as C++ spells it with its namespaces and enclosing classes ("Game::Items::Coin"), the short
// name drops those ("Coin"). Template arguments stay as written ("Mover<Game::Items::Coin>").
//
// Both come from the compiler's demangled typeid name (the Itanium ABI of GCC and Clang), worked
// out once per class and kept for the process; a name that cannot be demangled is used as the
// compiler gives it. No registration is needed, and the type_info overloads name the run-time
// class of an object: ShortTypeName(typeid(*component)).
#include <string>
#include <typeinfo>

namespace engine {

// "Game::Items::Coin"; a class in an unnamed namespace reads "(anonymous namespace)::Coin".
const std::string& FullTypeName(const std::type_info& type);
// "Coin": the full name after its last "::" outside template arguments.
const std::string& ShortTypeName(const std::type_info& type);

template <typename T>
const std::string& FullTypeName() {
  return FullTypeName(typeid(T));
}
template <typename T>
const std::string& ShortTypeName() {
  return ShortTypeName(typeid(T));
}

}  // namespace engine
