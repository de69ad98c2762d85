#include <gtest/gtest.h>

#include "engine/services/Services.h"
#include "support/EngineFixture.h"

using engine::Services;

namespace {

struct Base {
  virtual ~Base() = default;
  virtual int Value() const = 0;
};
struct Impl : Base {
  explicit Impl(int v, std::vector<int>* destroyed = nullptr) : v(v), destroyed(destroyed) {}
  ~Impl() override {
    if (destroyed) destroyed->push_back(v);
  }
  int Value() const override { return v; }
  int v;
  std::vector<int>* destroyed;
};
struct Other {
  explicit Other(std::vector<int>* destroyed) : destroyed(destroyed) {}
  // The value -1 tells this type apart from Impl, which records its own number.
  ~Other() { destroyed->push_back(-1); }
  std::vector<int>* destroyed;
};

class ServicesTest : public testing_support::EngineFixture {
 protected:
  ~ServicesTest() override { Services::Clear(); }
};

TEST_F(ServicesTest, ABackendIsFoundUnderItsInterface) {
  Services::Install<Base>(std::make_unique<Impl>(3));
  EXPECT_EQ(Services::Get<Base>().Value(), 3);
  // Lookup goes by the type given to Install, not by the object's actual class.
  EXPECT_EQ(Services::Find<Impl>(), nullptr);
}

TEST_F(ServicesTest, AMissingServiceIsAProgrammerError) {
  EXPECT_EQ(Services::Find<Base>(), nullptr);
  EXPECT_THROW(Services::Get<Base>(), engine::AssertionFailure);
}

TEST_F(ServicesTest, ASecondInstallIsAProgrammerErrorAndKeepsTheFirst) {
  std::vector<int> destroyed;
  Services::Install<Base>(std::make_unique<Impl>(1, &destroyed));
  // The rejected backend is destroyed on the way out, which is why 2 is recorded while 1 stays
  // installed.
  EXPECT_THROW(Services::Install<Base>(std::make_unique<Impl>(2, &destroyed)), engine::AssertionFailure);
  EXPECT_EQ(Services::Get<Base>().Value(), 1);
  EXPECT_EQ(destroyed, (std::vector<int>{2}));
  // Clearing here matters: Impl's destructor writes to the local vector, which is gone by the time
  // the fixture clears.
  Services::Clear();
}

TEST_F(ServicesTest, RemovedThenInstalledSwapsTheBackendAndClearGoesInReverse) {
  std::vector<int> destroyed;
  Services::Install<Base>(std::make_unique<Impl>(1, &destroyed));
  Services::Install<Other>(std::make_unique<Other>(&destroyed));
  // Reinstalling moves Base behind Other in the installation order, which the final check depends
  // on.
  Services::Remove<Base>();
  Services::Install<Base>(std::make_unique<Impl>(2, &destroyed));
  EXPECT_EQ(destroyed, (std::vector<int>{1}));
  Services::Clear();
  // Clear goes newest first: the swapped Base, then Other.
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2, -1}));
  EXPECT_EQ(Services::Find<Base>(), nullptr);
}

}  // namespace
