#pragma once
// The registry through which game code reaches the platform services (key-value store, sound
// manager, haptics, SDKs, display settings, debug console) without knowing their backends.
//
// Whoever assembles the program (the app, or a test) installs each service explicitly; nothing
// is created on demand and nothing falls back: asking for a service that was never installed is
// a programmer error. Services live until they are removed or Clear() is called, across scene
// loads. Main thread only.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

class Services {
 public:
  // Installs `service` under the type T; one per T, as with the engine's systems: installing a
  // second is a programmer error (Remove the first to swap a backend). Returns the installed
  // object, owned by the registry. T is named, never deduced, so that a backend is filed under
  // its interface: Install<KeyValueStore>(std::make_unique<...>()).
  template <typename T>
  static T& Install(std::type_identity_t<std::unique_ptr<T>> service) {
    ENGINE_ASSERT(service != nullptr, std::string("installed a null ") + typeid(T).name());
    ENGINE_ASSERT(Lookup(typeid(T)) == nullptr, std::string("a service is already installed for ") + typeid(T).name());
    T& ref = *service;
    std::shared_ptr<void> holder(std::move(service));
    Put(typeid(T), std::move(holder));
    return ref;
  }

  // The installed T; asserts when there is none.
  template <typename T>
  static T& Get() {
    void* found = Lookup(typeid(T));
    ENGINE_ASSERT(found != nullptr, std::string("no service installed for ") + typeid(T).name());
    return *static_cast<T*>(found);
  }

  // The installed T, or nullptr (for optional services such as the debug console).
  template <typename T>
  static T* Find() {
    return static_cast<T*>(Lookup(typeid(T)));
  }

  template <typename T>
  static void Remove() {
    Erase(typeid(T));
  }

  // Destroys every service, the last installed first, so a service may rely on those installed
  // before it for its whole life.
  static void Clear();

 private:
  static void Put(std::type_index type, std::shared_ptr<void> service);
  static void* Lookup(std::type_index type);
  static void Erase(std::type_index type);
};

}  // namespace engine
