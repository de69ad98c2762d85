// The tables shipped under assets/: they load, they make a progression, and broken copies of them
// are rejected as DataError and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/TuningData/TuningTables.h"
#include "engine/assets/DataError.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using Tunnelwick::Data::GamePaths;
using Tunnelwick::TuningData::TuningTables;
using Tunnelwick::TuningData::UpgradeBranch;

namespace {

using Json = nlohmann::ordered_json;

// GoogleTest builds a new fixture object for each test, so each test here loads the tables again
// and cannot see another's changes. A DataError from that load fails the test before its body
// runs.
class TuningTablesTest : public testing_support::EngineFixture {
 protected:
  // Runs after the EngineFixture base is constructed. The branch pointers taken from this member
  // in the tests are borrowed and live as long as the fixture.
  TuningTables tables = TuningTables::Load(GamePaths::AssetRoot());
};

TEST_F(TuningTablesTest, TheShippedBranchesGetDearerAndStronger) {
  const std::pair<const char*, const UpgradeBranch*> branches[] = {
      {"Ant Count", tables.antCountUpgrades.get()},
      {"Production", tables.mealProductionUpgrades.get()},
      {"Extra Gold", tables.goldMultiplierUpgrades.get()},
      {"Extra Meal", tables.mealMultiplierUpgrades.get()},
  };
  for (auto [name, branch] : branches) {
    SCOPED_TRACE(name);
    EXPECT_EQ(branch->name, name);
    EXPECT_EQ((*branch)[0]->Value, 0.0f) << "a new player owns level 0, which gives nothing";
    // Compares each level with the one below it. The value must rise from level 1 on, the cost
    // from level 2 on, so the price of level 1 is not measured against the free level 0.
    for (int level = 1; level < 40; ++level) {
      auto previous = (*branch)[level - 1];
      auto next = (*branch)[level];
      ASSERT_TRUE(next.has_value()) << level;
      if (level >= 2) {
        EXPECT_GT(next->Cost, previous->Cost) << "level " << level;
      }
      EXPECT_GT(next->Value, previous->Value) << "level " << level;
    }
  }
}

TEST_F(TuningTablesTest, TheShippedProductionTableCostsAtLeastOneMealFromZeroAnts) {
  const auto& production = *tables.productionConfig;
  // A colony starts with no visible ants, and the food bar divides by this.
  EXPECT_GE(production[0], 1);
  // Starting at 1 makes the first pass repeat the floor of one meal. After that the cost may stay
  // level but not fall: 5, 5, 7 passes, 5, 4 does not.
  int previous = 1;
  for (int ants = 0; ants <= 1000; ++ants) {
    int meals = production[ants];
    EXPECT_GE(meals, previous) << ants;
    previous = meals;
  }
}

TEST(TuningTablesLoadTest, AMissingTableStopsLoadingNamingIt) {
  testing_support::TempDir dir;
  // The directory exists but is empty, so the load fails on a missing table and not on a missing
  // folder.
  std::filesystem::create_directories(dir / "TuningData");
  try {
    TuningTables::Load(dir.path());
    FAIL() << "loaded without files";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(e.file(), dir / "TuningData" / "ProductionConfig.json");
  }
}

// Mutations of the shipped files, from a fixed seed: each either loads or throws DataError.
class TuningTablesMutationTest : public testing_support::EngineFixture {
 protected:
  static constexpr int kMutationsPerFile = 200;
  // Stands in the document where raw text is to go. The JSON library cannot hold tokens such as
  // NaN or 1e400 as numbers and dumps non-finite values as null, so they are put in after the
  // dump.
  static constexpr const char* kPlaceholder = "@@mutation@@";

  // Numbers beyond a double, beyond a float, beyond 32 bits, negative, not numbers at all.
  static constexpr const char* kTokens[] = {
      "1e400",  "-1e400",       "1.797e308",  "-1.797e308",  "3.5e38",
      "-1",     "-250",         "0",          "-0",          "0.5",
      "4e1",    "1e-400",       "2147483648", "-2147483649", "99999999999999999999",
      "NaN",    "Infinity",     "-Infinity",  "nan",         "\"7\"",
      "\"\"",   "true",         "null",       "[]",          "{}",
      "[1, 2]", "{\"Cost\": 1}"};

  // One sequence runs through all files and mutations. An extra draw, a new token or a new file
  // therefore changes the mutations that follow it.
  std::mt19937 rng{20240611};

  // The count must not be 0, as the remainder would be undefined. Taking the remainder instead of
  // a standard distribution gives the same picks with every standard library; a draw of 205 with
  // 27 tokens picks index 16.
  std::size_t Pick(std::size_t count) { return static_cast<std::size_t>(rng()) % count; }

  // Lists a node before its children, starting with the empty pointer of the root. {"a": [1, 2]}
  // gives the root, /a, /a/0 and /a/1.
  static void Collect(const Json& node, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    out.push_back(at);
    if (node.is_object()) {
      for (const auto& item : node.items()) Collect(item.value(), at / item.key(), out);
    } else if (node.is_array()) {
      for (std::size_t i = 0; i < node.size(); ++i) Collect(node[i], at / i, out);
    }
  }

  // The dump of `document` with the placeholder string replaced by raw text.
  static std::string WithToken(const Json& document, const std::string& token) {
    std::string text = document.dump(2);
    // The quotes are part of the search, so the token lands bare: "Cost": "@@mutation@@" becomes
    // "Cost": 1e400. A token that should be a string brings its own quotes.
    std::string quoted = '"' + std::string(kPlaceholder) + '"';
    auto at = text.find(quoted);
    if (at != std::string::npos) text.replace(at, quoted.size(), token);
    return text;
  }

  // One shipped file, parsed once, with the places a mutation may touch.
  struct Original {
    // Must stay declared before the document, whose initialiser parses this member after the
    // argument has been moved into it.
    std::string text;
    Json document;
    // Pointers are paths, not references, so those collected from this document also address the
    // fresh copy that each mutation edits.
    std::vector<Json::json_pointer> numbers, arrays, members;

    explicit Original(std::string t) : text(std::move(t)), document(Json::parse(text)) {
      std::vector<Json::json_pointer> nodes;
      Collect(document, Json::json_pointer(), nodes);
      for (const auto& p : nodes) {
        const Json& node = document[p];
        if (node.is_number()) numbers.push_back(p);
        // Empty arrays are left out because picking an element from one would call Pick with 0.
        if (node.is_array() && !node.empty()) arrays.push_back(p);
        // The root is left out because it has no parent to be deleted from.
        if (!p.empty()) members.push_back(p);
      }
    }
  };

  // Edits a copy, so mutations do not pile up: each is one change away from the shipped file.
  std::string Mutate(const Original& o) {
    Json document = o.document;
    const std::string token = kTokens[Pick(std::size(kTokens))];
    switch (Pick(7)) {
      case 0:  // a number replaced
        document[o.numbers[Pick(o.numbers.size())]] = kPlaceholder;
        return WithToken(document, token);
      case 1:  // any value replaced, so types swap
        document[o.members[Pick(o.members.size())]] = kPlaceholder;
        return WithToken(document, token);
      case 2: {  // a key or an element deleted
        Json::json_pointer p = o.members[Pick(o.members.size())];
        Json& parent = document[p.parent_pointer()];
        // The last part of the pointer is text in both cases: a key for an object, an index for an
        // array, which has to be converted first.
        if (parent.is_object()) parent.erase(p.back());
        else parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
        return document.dump(2);
      }
      case 3: {  // two elements swapped, or one repeated
        Json& array = document[o.arrays[Pick(o.arrays.size())]];
        // With [a, b, c], i = 0 and j = 2, the swap gives [c, b, a] and the repeat gives [c, a, b,
        // c]. Equal indices make the swap a no-op.
        std::size_t i = Pick(array.size()), j = Pick(array.size());
        if (rng() % 2) std::swap(array[i], array[j]);
        else array.insert(array.begin() + static_cast<std::ptrdiff_t>(i), Json(array[j]));
        return document.dump(2);
      }
      case 4:  // a limit set, inside or past the table
        // Gives -3 to 16. The cast comes before the subtraction because the unsigned result of
        // Pick would wrap below zero. A missing key is added.
        document["MaxLevel"] = static_cast<int>(Pick(20)) - 3;
        return document.dump(2);
      case 5:  // the file cut off
        // The length picked is below the full size, so at least one character is lost, and 0
        // leaves an empty file.
        return o.text.substr(0, Pick(o.text.size()));
      default: {  // one character changed or dropped
        std::string text = o.text;
        std::size_t at = Pick(text.size());
        const std::string marks = "{}[],:\"-.0e ";
        if (rng() % 3 == 0) text.erase(at, 1);
        else text[at] = marks[Pick(marks.size())];
        return text;
      }
    }
  }

  // What the readers take on trust from tables that loaded.
  static void ExpectUsable(const TuningTables& tables, const std::string& context) {
    for (int ants = 0; ants <= 300; ++ants)
      ASSERT_GE((*tables.productionConfig)[ants], 1) << context << ": " << ants << " ants";
    for (const auto* branch : {&tables.antCountUpgrades, &tables.mealProductionUpgrades, &tables.goldMultiplierUpgrades,
                               &tables.mealMultiplierUpgrades}) {
      const UpgradeBranch& b = **branch;
      int rows = static_cast<int>(b.Upgrades.size());
      // Asks for three levels past the last row as well. With 10 rows, levels 0 to 12 must give
      // data with a cost of 0 or more, but the value has to be finite just for 0 to 9.
      for (int level = 0; level < rows + 3; ++level) {
        auto data = b[level];
        ASSERT_TRUE(data.has_value()) << context << ": " << b.name << " level " << level;
        ASSERT_GE(data->Cost, 0) << context << ": " << b.name << " level " << level;
        if (level < rows) {
          ASSERT_TRUE(std::isfinite(data->Value)) << context << ": " << b.name << " level " << level;
        }
      }
    }
  }
};

TEST_F(TuningTablesMutationTest, EveryMutationOfAShippedFileLoadsOrIsADataError) {
  std::filesystem::path shipped = GamePaths::AssetRoot() / "TuningData";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().extension() == ".json") files.push_back(entry.path().filename());
  // Directory order is unspecified; sorting ties each file to the same stretch of the random
  // sequence on every machine.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  testing_support::TempDir root;
  // The mutations overwrite this copy, which leaves the shipped assets alone and keeps the other
  // tables intact while one is broken.
  std::filesystem::copy(shipped, root / "TuningData");
  for (const auto& name : files) {
    SCOPED_TRACE(name.string());
    std::filesystem::path file = root / "TuningData" / name;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const Original original(text.str());
    int loaded = 0, rejected = 0;
    for (int m = 0; m < kMutationsPerFile; ++m) {
      std::string mutated = Mutate(original);
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before Load reads it.
      std::ofstream(file, std::ios::trunc | std::ios::binary) << mutated;
      std::string context = name.string() + " mutation " + std::to_string(m);
      try {
        ExpectUsable(TuningTables::Load(root.path()), context);
        ++loaded;
      } catch (const engine::DataError& e) {
        // The error has to blame the file that was broken, not another table or the folder.
        EXPECT_EQ(e.file(), file) << context << ": " << e.what();
        ++rejected;
      } catch (const std::exception& e) {
        ADD_FAILURE() << context << " threw " << typeid(e).name() << ": " << e.what() << "\n" << mutated;
      } catch (...) {
        ADD_FAILURE() << context << " threw something that is not a std::exception\n" << mutated;
      }
      if (HasFatalFailure()) {
        ADD_FAILURE() << "the file was:\n" << mutated;
        return;
      }
    }
    // Neither all harmless nor all fatal, or the mutations test nothing.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(rejected, 0);
    // Puts the table back, so that errors during the next file's turn cannot come from this one.
    std::ofstream(file, std::ios::trunc | std::ios::binary) << original.text;
  }
}

}  // namespace
