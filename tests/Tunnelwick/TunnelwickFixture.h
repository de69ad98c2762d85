#pragma once
// A headless engine with every platform service on its headless backend.
#include "support/EngineFixture.h"
#include "support/HeadlessServices.h"

namespace testing_support {

class TunnelwickFixture : public EngineFixture {
 protected:
  TunnelwickFixture() = default;
  // A store of the test's choosing, a file say; the default is in memory.
  explicit TunnelwickFixture(std::unique_ptr<engine::KeyValueStore> store) : services(std::move(store)) {}

  HeadlessServices services;
};

}  // namespace testing_support
