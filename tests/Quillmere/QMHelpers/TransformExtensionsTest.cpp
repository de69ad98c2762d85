// Helpers that work on live scene objects: transforms, UI rectangles, images and grids of components.
#include <gtest/gtest.h>

#include <optional>

#include "Quillmere/QMHelpers/Class/Array2D.h"
#include "Quillmere/QMHelpers/Extensions/ImageExtensions.h"
#include "Quillmere/QMHelpers/Extensions/MatrixExtensions.h"
#include "Quillmere/QMHelpers/Extensions/TransformExtensions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using Quillmere::QMHelpers::Class::Array2D;
using Quillmere::QMHelpers::Extensions::ImageExtensions;
using Quillmere::QMHelpers::Extensions::MatrixExtensions;
using Quillmere::QMHelpers::Extensions::TransformExtensions;

class TransformExtensionsTest : public testing_support::EngineFixture {
 protected:
  // A rectangle stretched over its parent, inset by 10 on the left, 20 at the bottom,
  // 30 on the right and 40 at the top.
  engine::RectTransform& MakeRect() {
    // Objects from CreateUI have a RectTransform as their transform, which the cast relies on. No
    // parent is given: the tests read only the offsets, which are distances from the anchors.
    auto* go = engine::GameObject::CreateUI("rect");
    auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({10, 20});
    // Right and top insets are stored negated, so 30 and 40 become -30 and -40.
    rect->SetOffsetMax({-30, -40});
    return *rect;
  }
};

TEST_F(TransformExtensionsTest, ResetLocalKeepsTheScale) {
  auto* parent = engine::GameObject::Create("parent");
  auto* go = engine::GameObject::Create("child", parent->transform());
  engine::Transform& t = *go->transform();
  // All three parts leave their defaults, so the two that are reset and the one that is kept can
  // both be seen.
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalRotation(45);
  t.SetLocalScale({2, 2, 1});
  TransformExtensions::ResetLocal(t);
  EXPECT_EQ(t.localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(t.localRotation(), 0.0f);
  EXPECT_EQ(t.localScale(), (Vector3{2, 2, 1}));
}

struct InsetCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and work only on the
  // rectangle passed in.
  void (*apply)(engine::RectTransform&);
  // offsetMin holds the left and bottom insets as they are; offsetMax holds the right and top ones
  // negated.
  Vector2 offsetMin, offsetMax;
};

TEST_F(TransformExtensionsTest, InsetsMoveOnlyTheirSide) {
  using T = TransformExtensions;
  // The rows also fix the argument order. SetVertical takes top then bottom, so 1, 2 gives a
  // minimum y of 2 and a maximum y of -1. SetSize takes top, bottom, left, right, so 1, 2, 3, 4
  // gives {3, 2} and {-4, -1}.
  const InsetCase cases[] = {
      {"left", [](engine::RectTransform& r) { T::SetLeft(r, 5); }, {5, 20}, {-30, -40}},
      {"right", [](engine::RectTransform& r) { T::SetRight(r, 5); }, {10, 20}, {-5, -40}},
      {"top", [](engine::RectTransform& r) { T::SetTop(r, 5); }, {10, 20}, {-30, -5}},
      {"bottom", [](engine::RectTransform& r) { T::SetBottom(r, 5); }, {10, 5}, {-30, -40}},
      {"vertical", [](engine::RectTransform& r) { T::SetVertical(r, 1, 2); }, {10, 2}, {-30, -1}},
      {"horizontal", [](engine::RectTransform& r) { T::SetHorizontal(r, 1, 2); }, {1, 20}, {-2, -40}},
      {"size, top only",
       [](engine::RectTransform& r) { T::SetSize(r, 5.0f, std::nullopt, std::nullopt, std::nullopt); },
       {10, 20},
       {-30, -5}},
      {"size, all", [](engine::RectTransform& r) { T::SetSize(r, 1.0f, 2.0f, 3.0f, 4.0f); }, {3, 2}, {-4, -1}},
      {"size, none",
       [](engine::RectTransform& r) { T::SetSize(r, std::nullopt, std::nullopt, std::nullopt, std::nullopt); },
       {10, 20},
       {-30, -40}},
  };
  for (const auto& c : cases) {
    // A new rectangle for each row, so that no row starts from the insets of the one before.
    engine::RectTransform& rect = MakeRect();
    c.apply(rect);
    EXPECT_EQ(rect.offsetMin(), c.offsetMin) << c.name;
    EXPECT_EQ(rect.offsetMax(), c.offsetMax) << c.name;
  }
}

TEST_F(TransformExtensionsTest, SetSizeDeltaKeepsAnAxisLeftOut) {
  engine::RectTransform& rect = *dynamic_cast<engine::RectTransform*>(engine::GameObject::CreateUI("r")->transform());
  rect.SetSizeDelta({100, 50});
  TransformExtensions::SetSizeDelta(rect, 70.0f);
  EXPECT_EQ(rect.sizeDelta(), (Vector2{70, 50}));
  // The height comes second, so changing it alone takes an explicit empty width. With both left
  // out, as in the last call, the size stays as it was.
  TransformExtensions::SetSizeDelta(rect, std::nullopt, 20.0f);
  EXPECT_EQ(rect.sizeDelta(), (Vector2{70, 20}));
  TransformExtensions::SetSizeDelta(rect);
  EXPECT_EQ(rect.sizeDelta(), (Vector2{70, 20}));
}

TEST_F(TransformExtensionsTest, SetAlphaKeepsTheColour) {
  auto* image = engine::GameObject::CreateUI("image")->AddComponent<engine::Image>();
  // Four different channel values, so a channel that was swapped or overwritten would show.
  image->SetColor({0.25f, 0.5f, 0.75f, 1.0f});
  ImageExtensions::SetAlpha(*image, 0.1f);
  EXPECT_EQ(image->color(), (engine::Color{0.25f, 0.5f, 0.75f, 0.1f}));
}

// Adds nothing to the base; it only gives the grids a component type to refer to.
class Tile : public engine::Behaviour {};

class IndexOfTest : public testing_support::EngineFixture {
 protected:
  engine::Ref<Tile> MakeTile() { return engine::GameObject::Create("tile")->AddComponent<Tile>(); }
};

TEST_F(IndexOfTest, ScansRowZeroFirst) {
  engine::Ref<Tile> item = MakeTile();
  engine::Ref<Tile> other = MakeTile();
  // Each cell starts with a live tile, so the empty reference searched for below has nothing to
  // match.
  Array2D<engine::Ref<Tile>> grid(2, 2, other);
  // The item stands in two cells, with the column given first. Going along row zero meets (1, 0)
  // before (0, 1); going down the columns would give (0, 1).
  grid(1, 0) = item;
  grid(0, 1) = item;
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, item), (Vector2Int{1, 0}));
  // A live tile that is not in the grid gives (-1, -1), the answer for not found.
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, MakeTile()), (Vector2Int{-1, -1}));
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, engine::Ref<Tile>{}), (Vector2Int{-1, -1}));
}

TEST_F(IndexOfTest, AnAbsentItemMatchesTheFirstEmptyOrDestroyedElement) {
  engine::Ref<Tile> live = MakeTile();
  engine::Ref<Tile> doomed = MakeTile();
  Array2D<engine::Ref<Tile>> grid(2, 2, live);
  grid(1, 1) = engine::Ref<Tile>{};
  grid(1, 0) = doomed;
  // The doomed tile at (1, 0) is still alive here, so the first match for an empty reference is
  // the cell at (1, 1).
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, engine::Ref<Tile>{}), (Vector2Int{1, 1}));

  engine::Destroy(doomed->gameObject());
  // The frame completes the destruction. The cell at (1, 0) then counts as empty, and it comes
  // before (1, 1) in the scan.
  Frame();
  ASSERT_FALSE(doomed);
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, engine::Ref<Tile>{}), (Vector2Int{1, 0}));
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, doomed), (Vector2Int{1, 0}));  // a dead item is an absent one
  // A live item is still matched by identity, whatever dead or empty cells the grid holds.
  EXPECT_EQ(MatrixExtensions::IndexOf(grid, live), (Vector2Int{0, 0}));
}

}  // namespace
