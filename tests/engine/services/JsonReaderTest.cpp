/*
 * Checks how JsonReader turns JSON text into typed values and how it reports what it cannot read.
 * Valid documents are walked with index and key lookups ending in a typed read; invalid ones go
 * through ErrorOf, which captures the DataError so that its file, field path and message can be
 * compared. Most tests are tables of cases, with SCOPED_TRACE telling which row failed. Parse
 * takes the text and the name to report, while Load reads from disk and is tested with missing,
 * malformed and non-regular files.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <fstream>

#include "engine/assets/JsonReader.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

using engine::DataError;
using engine::JsonReader;
using testing_support::TempDir;

namespace {

// The error a read throws, so that a test can check what it names.
template <typename F>
DataError ErrorOf(F&& read) {
  try {
    read();
  } catch (const DataError& e) {
    // Returned by value, so the error outlives the handler and the caller can inspect it.
    return e;
  }
  // ADD_FAILURE rather than FAIL, because FAIL returns void and this function must return a
  // DataError. The empty error then fails the caller's file check as well.
  ADD_FAILURE() << "no DataError";
  return DataError("", "", "");
}

TEST(JsonReaderTest, ReadsNestedValues) {
  auto doc =
      JsonReader::Parse(R"({"Upgrades": [{"Cost": 10, "Value": 0.5}], "name": "Ant Count", "on": true})", "t.json");
  EXPECT_EQ(doc["Upgrades"][0]["Cost"].Int(), 10);
  EXPECT_FLOAT_EQ(doc["Upgrades"][0]["Value"].Float(), 0.5f);
  // A whole number may also be read as a float; the reverse holds only when the value has no
  // fraction.
  EXPECT_FLOAT_EQ(doc["Upgrades"][0]["Cost"].Float(), 10.0f);
  EXPECT_EQ(doc["name"].String(), "Ant Count");
  EXPECT_TRUE(doc["on"].Bool());
  // Find reports an absent key as an empty optional, for fields that may be left out. Reading an
  // absent key through the index operator is an error, as the next test shows.
  EXPECT_FALSE(doc.Find("MaxLevel").has_value());
  EXPECT_EQ(doc["Upgrades"].Size(), 1u);
}

// One faulty document, the read that trips over it, the exact field path expected and a fragment
// of the expected message.
struct BadCase {
  const char* text;
  std::function<void(const JsonReader&)> read;
  const char* field;
  const char* problem;
};

TEST(JsonReaderTest, ErrorsNameTheFileAndTheField) {
  // Paths join keys with dots and put array indices in brackets, as in Upgrades[0].Cost. An error
  // on an array as a whole names the array, so indexing an empty one reports Upgrades and not
  // Upgrades[0]. An error at the root has an empty path.
  const BadCase cases[] = {
      {R"({"Upgrades": [{"Value": 1}]})", [](const JsonReader& d) { d["Upgrades"][0]["Cost"].Int(); },
       "Upgrades[0].Cost", "missing"},
      {R"({"Upgrades": [{"Cost": 1.5}]})", [](const JsonReader& d) { d["Upgrades"][0]["Cost"].Int(); },
       "Upgrades[0].Cost", "expected an integer"},
      {R"({"Upgrades": [{"Cost": 3000000000}]})", [](const JsonReader& d) { d["Upgrades"][0]["Cost"].Int(); },
       "Upgrades[0].Cost", "32 bits"},
      {R"({"Upgrades": {}})", [](const JsonReader& d) { d["Upgrades"].Size(); }, "Upgrades", "expected an array"},
      {R"({"Upgrades": []})", [](const JsonReader& d) { d["Upgrades"][0]; }, "Upgrades", "at least 1"},
      {R"({"name": 4})", [](const JsonReader& d) { d["name"].String(); }, "name", "expected a string"},
      {R"([1, 2])", [](const JsonReader& d) { d["name"]; }, "", "expected an object"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = JsonReader::Parse(c.text, "TuningData/Broken.json");
    // The document is parsed outside ErrorOf, so only the read itself can supply the expected
    // error.
    DataError e = ErrorOf([&] { c.read(doc); });
    EXPECT_EQ(e.file(), "TuningData/Broken.json");
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("TuningData/Broken.json"), std::string::npos);
  }
}

TEST(JsonReaderTest, NumbersOutsideTheTypeAskedForAreRejected) {
  struct Case {
    const char* name;
    const char* value;
    bool asInt;  // else as float
    const char* problem;
  };
  // The limits are probed just past their edge: 2147483648 is one more than the largest 32-bit
  // int. 99999999999999999999 exceeds even 64 bits, so it cannot be held as an integer by the
  // parser, yet the message must still speak of 32 bits. 3.40282357e38 lies just over halfway from
  // the largest float to the next step, so it would round to infinity.
  const Case cases[] = {
      {"int with a fraction", "2.5", true, "expected an integer, found 2.5"},
      {"int just above 32 bits", "2147483648", true, "does not fit in 32 bits"},
      {"int just below 32 bits", "-2147483649", true, "does not fit in 32 bits"},
      {"int beyond 64 bits", "99999999999999999999", true, "does not fit in 32 bits"},
      {"int written with an exponent, too large", "1e10", true, "does not fit in 32 bits"},
      {"int near a double's limit", "1.797e308", true, "does not fit in 32 bits"},
      {"int from a string", R"("12")", true, "expected an integer, found string"},
      {"int from a boolean", "true", true, "expected an integer, found boolean"},
      {"int from null", "null", true, "expected an integer, found null"},
      {"float near a double's limit", "1.797e308", false, "outside float's finite range"},
      {"float just beyond float's range", "3.5e38", false, "outside float's finite range"},
      {"negative float beyond float's range", "-3.5e38", false, "outside float's finite range"},
      {"float that rounds to infinity", "3.40282357e38", false, "outside float's finite range"},
      {"float from a string", R"("0.5")", false, "expected a number, found string"},
      {"float from an array", "[1]", false, "expected a number, found array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value is spliced in as raw text, so its spelling reaches the parser unchanged and each
    // row has the same field path.
    auto doc =
        JsonReader::Parse(std::string(R"({"Upgrades": [{"Value": )") + c.value + "}]}", "TuningData/Broken.json");
    JsonReader node = doc["Upgrades"][0]["Value"];
    // Both branches are cast to void, since only the throw matters and the two reads return
    // different types.
    DataError e = ErrorOf([&] { c.asInt ? (void)node.Int() : (void)node.Float(); });
    EXPECT_EQ(e.file(), "TuningData/Broken.json");
    EXPECT_EQ(e.field(), "Upgrades[0].Value");
    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
  }
}

TEST(JsonReaderTest, NumbersWithinTheTypeAreReadWhateverTheirSpelling) {
  // An integer may be spelled with a point or an exponent as long as its value is whole: 4e1 reads
  // as 40 and -0.0 as 0.
  auto doc = JsonReader::Parse(R"({"whole": [40.0, 4e1, -0.0, 2147483647, -2147483648, 2147483647.0, -2.147483648e9],
    "float": [3.4e38, -3.4e38, 1e-50, 18446744073709551615, -7, 3.4028235e+38, -3.4028235e+38]})",
                               "t.json");
  const int ints[] = {40, 40, 0, 2147483647, -2147483648, 2147483647, -2147483648};
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(doc["whole"][i].Int(), ints[i]) << "whole[" << i << "]";
  EXPECT_FLOAT_EQ(doc["float"][0].Float(), 3.4e38f);
  EXPECT_FLOAT_EQ(doc["float"][1].Float(), -3.4e38f);
  // 1e-50 is too small for a float and becomes zero. Underflow is accepted, unlike overflow.
  EXPECT_EQ(doc["float"][2].Float(), 0.0f);
  // 18446744073709551615 is the largest unsigned 64-bit value; the nearest float is about
  // 1.8446744e19.
  EXPECT_FLOAT_EQ(doc["float"][3].Float(), 1.8446744e19f);
  // The largest float in its shortest spelling lies a little above it and still rounds to it.
  EXPECT_EQ(doc["float"][5].Float(), std::numeric_limits<float>::max());
  EXPECT_EQ(doc["float"][6].Float(), -std::numeric_limits<float>::max());
  EXPECT_EQ(doc["float"][4].Float(), -7.0f);
}

TEST(JsonReaderTest, BoundedReadsAcceptTheirEndsAndRefuseWhatLiesBeyond) {
  // The array mixes values for both kinds of read, so the checks below pick them by index: 0 to 3
  // are for the integer range, 4 to 8 for the float ranges.
  auto doc = JsonReader::Parse(R"({"n": [1, 1000000, 0, 1000001, 0.01, 60, 0.0099, 60.5, -0.0], "list": [1, 2, 3]})",
                               "Levels/Stage1.json");
  JsonReader n = doc["n"];
  EXPECT_EQ(n[0].Int(1, 1000000), 1);
  EXPECT_EQ(n[1].Int(1, 1000000), 1000000);
  EXPECT_EQ(n[4].Float(0.01f, 60.0f), 0.01f);
  EXPECT_EQ(n[5].Float(0.01f, 60.0f), 60.0f);
  // Negative zero compares equal to the lower bound 0, so it is within range.
  EXPECT_EQ(n[8].Float(0.0f, 1.0f), 0.0f);
  // The argument to Size is the largest count allowed, and a list of exactly that many passes.
  EXPECT_EQ(doc["list"].Size(3), 3u);
  struct Case {
    std::function<void()> read;
    const char* field;
    const char* problem;
  };
  // The last row asks for an integer from 0.01, which does lie between 0 and 1. The type error
  // must win over the range check.
  const Case cases[] = {
      {[&] { n[2].Int(1, 1000000); }, "n[2]", "must be between 1 and 1000000, not 0"},
      {[&] { n[3].Int(1, 1000000); }, "n[3]", "must be between 1 and 1000000, not 1000001"},
      {[&] { n[6].Float(0.01f, 60.0f); }, "n[6]", "must be between 0.01 and 60, not 0.0099"},
      {[&] { n[7].Float(0.01f, 60.0f); }, "n[7]", "must be between 0.01 and 60, not 60.5"},
      {[&] { doc["list"].Size(2); }, "list", "holds 3 elements; at most 2 are allowed"},
      {[&] { n[4].Int(0, 1); }, "n[4]", "expected an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    DataError e = ErrorOf(c.read);
    EXPECT_EQ(e.file(), "Levels/Stage1.json");
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
  }
}

TEST(JsonReaderTest, TextThatIsNotJsonIsRejectedNamingTheFileAndWhere) {
  struct Case {
    const char* name;
    const char* text;
    const char* where;
    const char* problem;
  };
  // The column is that of the last character the parser read. In {"Cost": 1e400} the number spans
  // columns 10 to 14 and is rejected once read whole, so the column is 14; NaN starts at column 11
  // and fails on its first letter.
  const Case cases[] = {
      {"a number beyond a double", "{\"Cost\": 1e400}", "line 1, column 14", "number overflow parsing '1e400'"},
      {"a negative number beyond a double", "{\n  \"Cost\": -1e400\n}", "line 2, column 16", "number overflow"},
      {"NaN", "{\"Value\": NaN}", "line 1, column 11", "invalid literal"},
      {"Infinity", "{\"Value\": Infinity}", "line 1, column 11", "invalid literal"},
      {"a doubled comma", "{\"Upgrades\": [1, 2,, 3]}", "line 1, column 20", "unexpected ','"},
      {"a cut-off file", "{\"Upgrades\": [{\"Cost\": 1", "line 1, column 24", "unexpected end of input"},
      {"an empty file", "", "line 1, column 1", "unexpected end of input"},
      {"text after the document", "{} x", "line 1, column 4", "expected end of input"},
      {"an unquoted key", "{\n\n Cost: 1}", "line 3, column 2", "invalid literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataError e = ErrorOf([&] { JsonReader::Parse(c.text, "TuningData/Broken.json"); });
    EXPECT_EQ(e.file(), "TuningData/Broken.json");
    // Parsing fails before there is a document to walk, so no field can be named.
    EXPECT_EQ(e.field(), "");
    std::string what = e.what();
    EXPECT_NE(what.find("TuningData/Broken.json: not valid JSON at "), std::string::npos) << what;
    EXPECT_NE(what.find(c.where), std::string::npos) << what;
    EXPECT_NE(what.find(c.problem), std::string::npos) << what;
  }
}

TEST(JsonReaderTest, AMissingOrMalformedFileIsNamed) {
  TempDir dir;
  DataError missing = ErrorOf([&] { JsonReader::Load(dir / "Nope.json"); });
  EXPECT_EQ(missing.file(), dir / "Nope.json");
  EXPECT_NE(std::string(missing.what()).find("missing"), std::string::npos);

  // The temporary stream is destroyed at the end of the statement, so the text is on disk before
  // Load opens the file.
  std::ofstream(dir / "Bad.json") << "{\"Upgrades\": [1, 2,, 3]}";
  DataError malformed = ErrorOf([&] { JsonReader::Load(dir / "Bad.json"); });
  EXPECT_EQ(malformed.file(), dir / "Bad.json");
  EXPECT_NE(std::string(malformed.what()).find("not valid JSON"), std::string::npos);
}

TEST(JsonReaderTest, AFifoOrAFolderUnderADataFilesNameIsNamedWithoutBlocking) {
  TempDir dir;
  // Opening a FIFO for reading normally waits for a writer, so Load has to recognise it without
  // such a blocking open.
  ASSERT_TRUE(testing_support::MakeFifo(dir / "Fifo.json"));
  std::filesystem::create_directories(dir / "Folder.json");
  for (const char* name : {"Fifo.json", "Folder.json"}) {
    SCOPED_TRACE(name);
    // Filled in by the read below and checked afterwards, so the message is compared outside the
    // guarded call.
    std::string what;
    EXPECT_TRUE(testing_support::FinishesWithoutTheOtherEnd(
        dir / name, [&] { what = ErrorOf([&] { JsonReader::Load(dir / name); }).what(); }));
    EXPECT_NE(what.find("not a regular file"), std::string::npos) << what;
  }
}

}  // namespace
