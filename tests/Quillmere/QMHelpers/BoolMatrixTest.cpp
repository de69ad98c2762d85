/*
 * Checks a width x height grid of flags kept in one flat row-by-row list, and its JSON form. Cell
 * access turns x and y into one index and checks just that index against the list, so a column
 * outside its row can land in a neighbouring row. Loading keeps the fields as read, even if the
 * list is too short for the size, while wrong types or negative sizes raise an error that names
 * the field.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Quillmere/QMHelpers/Class/BoolMatrix.h"
#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"

namespace {

using Quillmere::QMHelpers::Class::BoolMatrix;
using Quillmere::QMHelpers::SerializationHelpers::JsonWriter;

std::string ToJson(const BoolMatrix& m) {
  JsonWriter writer;
  m.WriteJson(writer);
  return writer.text();
}

BoolMatrix FromJson(const std::string& text) {
  return BoolMatrix::FromJson(engine::JsonReader::Parse(text, "shape.json"));
}

TEST(BoolMatrixTest, CellsLieRowAfterRow) {
  BoolMatrix m(3, 2);
  EXPECT_EQ(m.Width(), 3);
  EXPECT_EQ(m.Height(), 2);
  EXPECT_EQ(m.Values(), std::vector<bool>(6, false));
  m(2, 1) = true;
  // Index = y * width + x, here 1 * 3 + 2 = 5.
  EXPECT_TRUE(m.Values()[5]);
  EXPECT_TRUE(m(2, 1));
  EXPECT_FALSE(m(1, 1));
}

TEST(BoolMatrixTest, OnlyTheFlatIndexIsChecked) {
  BoolMatrix m(3, 2);
  m(3, 0) = true;  // one past the row: the next row's first cell
  EXPECT_TRUE(m(0, 1));
  const BoolMatrix& view = m;
  // 2 * 3 - 3 = 3, the same cell as (0, 1). The calls below give 6, -1 and 6, all outside the
  // indexes 0 to 5.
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

TEST(BoolMatrixTest, SavesItsThreeFieldsAndLoadsThemBack) {
  BoolMatrix m(3, 2);
  m(2, 1) = true;
  std::string text = ToJson(m);
  EXPECT_EQ(text, R"({"values":[false,false,false,false,false,true],"width":3,"height":2})");
  BoolMatrix loaded = FromJson(text);
  EXPECT_EQ(loaded, m);
  EXPECT_TRUE(loaded.Values()[5]);

  BoolMatrix copy(loaded);
  copy(0, 0) = true;
  EXPECT_EQ(loaded, m) << "a copy of a loaded matrix is independent of it";
  EXPECT_EQ(ToJson(FromJson(ToJson(copy))), ToJson(copy));

  EXPECT_EQ(ToJson(BoolMatrix(0, 0)), R"({"values":[],"width":0,"height":0})");
  // A matrix without cells still keeps its non-zero height through saving and loading.
  EXPECT_EQ(FromJson(ToJson(BoolMatrix(0, 4))), BoolMatrix(0, 4));
}

TEST(BoolMatrixTest, LoadedFieldsAreTakenAsTheyAre) {
  // Field order is free, and a values list that does not fit width x height stays as read.
  BoolMatrix shorter = FromJson(R"({"height":2,"width":2,"values":[true,false,true]})");
  EXPECT_EQ(shorter.Width(), 2);
  EXPECT_EQ(shorter.Height(), 2);
  EXPECT_EQ(shorter.Values(), (std::vector<bool>{true, false, true}));
  // Cell (0, 1) is index 2, the last one present. Cell (1, 1) is index 3: inside the 2 x 2 size
  // but past the three values, so it throws.
  EXPECT_TRUE(shorter(0, 1));
  EXPECT_THROW(shorter(1, 1), std::out_of_range);
  // Copying throws too, so such a matrix can be loaded and read in part but not copied.
  EXPECT_THROW(BoolMatrix copy(shorter), std::out_of_range);
}

TEST(BoolMatrixTest, BadDataNamesTheField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // In order: a missing field, a number among the flags (named with its position), an object in
  // place of the list, a negative size and a fractional size.
  const Case cases[] = {
      {R"({"values":[],"width":0})", "height"},
      {R"({"values":[true,1],"width":2,"height":1})", "values[1]"},
      {R"({"values":{},"width":0,"height":0})", "values"},
      {R"({"values":[],"width":-1,"height":0})", "width"},
      {R"({"values":[],"width":0,"height":1.5})", "height"},
  };
  for (const Case& c : cases) {
    try {
      FromJson(c.text);
      // Reached only when loading succeeds. An exception of another type passes the catch and
      // fails the test as well.
      ADD_FAILURE() << "loaded " << c.text;
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.field(), c.field) << c.text;
      EXPECT_EQ(e.file(), "shape.json");
    }
  }
}

}  // namespace
