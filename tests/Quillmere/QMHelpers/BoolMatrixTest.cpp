#include <gtest/gtest.h>

#include <stdexcept>

#include "Quillmere/QMHelpers/Class/BoolMatrix.h"

namespace {

using Quillmere::QMHelpers::Class::BoolMatrix;

TEST(BoolMatrixTest, CellsLieRowAfterRow) {
  BoolMatrix m(3, 2);
  EXPECT_EQ(m.Width(), 3);
  EXPECT_EQ(m.Height(), 2);
  EXPECT_EQ(m.Values(), std::vector<bool>(6, false));
  m(2, 1) = true;
  EXPECT_TRUE(m.Values()[5]);
  EXPECT_TRUE(m(2, 1));
  EXPECT_FALSE(m(1, 1));
}

TEST(BoolMatrixTest, OnlyTheFlatIndexIsChecked) {
  BoolMatrix m(3, 2);
  m(3, 0) = true;  // one past the row: the next row's first cell
  EXPECT_TRUE(m(0, 1));
  const BoolMatrix& view = m;
  EXPECT_TRUE(view(-3, 2));
  EXPECT_THROW(m(0, 2), std::out_of_range);
  EXPECT_THROW(m(-1, 0), std::out_of_range);
  EXPECT_THROW(view(6, 0), std::out_of_range);
  EXPECT_THROW(BoolMatrix(0, 0)(0, 0), std::out_of_range);
  EXPECT_THROW(BoolMatrix(-1, 2), std::invalid_argument);
}

TEST(BoolMatrixTest, CopyIsEqualAndIndependent) {
  BoolMatrix m(2, 3);
  m(1, 2) = true;
  BoolMatrix copy(m);
  EXPECT_EQ(copy, m);
  copy(0, 0) = true;
  EXPECT_FALSE(m(0, 0));
  EXPECT_FALSE(copy == m);
}

}  // namespace
