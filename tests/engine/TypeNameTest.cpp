/*
 * Checks that a std::type_info becomes a readable class name, either with its full scope or
 * without it. One parameterised test runs a table of types through both functions, and a second
 * test covers the template forms and the identity of the returned string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"

// Classes with known spellings: the names are the point of these tests.
namespace TypeNameSample::Items {
struct Coin {
  // The virtual destructor makes Coin polymorphic. Without it, typeid on a Coin reference would
  // give Coin and not the run-time class GoldCoin.
  virtual ~Coin() = default;
  struct Shine {};
};
struct GoldCoin : Coin {};
template <typename T>
struct Mover {};
}  // namespace TypeNameSample::Items
struct TypeNameSampleAtTopLevel {};
namespace {
struct Hidden {};
}  // namespace

namespace {

using namespace TypeNameSample::Items;

struct Case {
  const char* name;
  // A pointer, because type_info cannot be copied. The object it points to lives until the program
  // ends.
  const std::type_info* type;
  std::string full;
  std::string shortName;
};

class TypeNameCase : public ::testing::TestWithParam<Case> {};

TEST_P(TypeNameCase, GivesTheFullAndTheShortName) {
  const Case& c = GetParam();
  EXPECT_EQ(engine::FullTypeName(*c.type), c.full);
  EXPECT_EQ(engine::ShortTypeName(*c.type), c.shortName);
}

const GoldCoin kGold;
const Coin& kGoldAsCoin = kGold;

// The short name drops the scope in front of the class but keeps the scopes inside template
// arguments. Cutting Mover<TypeNameSample::Items::Coin> at its last "::" would leave "Coin>". The
// case name becomes part of the test name, so it must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Classes, TypeNameCase,
    ::testing::Values(
        Case{"InANamespace", &typeid(Coin), "TypeNameSample::Items::Coin", "Coin"},
        Case{"Nested", &typeid(Coin::Shine), "TypeNameSample::Items::Coin::Shine", "Shine"},
        Case{"RunTimeClassThroughABase", &typeid(kGoldAsCoin), "TypeNameSample::Items::GoldCoin", "GoldCoin"},
        Case{"TemplateKeepsItsArguments", &typeid(Mover<Coin>),
             "TypeNameSample::Items::Mover<TypeNameSample::Items::Coin>", "Mover<TypeNameSample::Items::Coin>"},
        Case{"TopLevel", &typeid(TypeNameSampleAtTopLevel), "TypeNameSampleAtTopLevel", "TypeNameSampleAtTopLevel"},
        Case{"UnnamedNamespace", &typeid(Hidden), "(anonymous namespace)::Hidden", "Hidden"},
        Case{"Builtin", &typeid(int), "int", "int"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TypeNameTest, TemplateFormsAgreeAndTheTextIsKept) {
  EXPECT_EQ(engine::FullTypeName<GoldCoin>(), "TypeNameSample::Items::GoldCoin");
  EXPECT_EQ(engine::ShortTypeName<GoldCoin>(), "GoldCoin");
  // The same string every time: callers may keep the reference.
  EXPECT_EQ(&engine::FullTypeName<GoldCoin>(), &engine::FullTypeName(typeid(kGoldAsCoin)));
}

}  // namespace
