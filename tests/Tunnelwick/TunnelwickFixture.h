#pragma once
// A headless engine with every platform service on its headless backend.
#include "support/EngineFixture.h"
#include "support/HeadlessServices.h"

namespace testing_support {

class TunnelwickFixture : public EngineFixture {
 protected:
  HeadlessServices services;
};

}  // namespace testing_support
