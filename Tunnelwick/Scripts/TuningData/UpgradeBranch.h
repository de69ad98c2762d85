#pragma once
// One upgrade's table of levels: row L is what owning level L gives (Value) and what buying it
// cost (Cost), so the price of going from level L to L + 1 is row L + 1's Cost and row 0's Cost
// is never charged. Past the last row the table goes on without end, one DefaultUpgrade step per
// level. Read-only once loaded.
//
// The file (JSON):
//   { "name": "Ant Count",
//     "Upgrades": [ { "Cost": 0, "Value": 0 }, { "Cost": 50, "Value": 1 }, ... ],
//     "DefaultUpgrade": { "Cost": 250, "Value": 1 },
//     "MaxLevel": -1 }                                  (optional; -1: no limit)
// Loading rejects an empty table or one of more than kMaxRows rows, a Cost (in a row or the step)
// outside 0 to kMaxCost, a Value outside 0 to kMaxValue, a MaxLevel other than -1 below the number
// of rows, and numbers outside their type (DataError naming file and field).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

namespace Tunnelwick::TuningData {

class UpgradeBranch {
 public:
  class UpgradeData {
   public:
    int Cost = 0;     // gold
    float Value = 0;  // the effect, in the unit of the upgrade

    // {Cost + count × other.Cost, Value + other.Value × count}; the cost is held at the int
    // range instead of wrapping. Neither operand changes.
    UpgradeData Add(const UpgradeData& other, int count) const;

    bool operator==(const UpgradeData&) const = default;
  };

  static constexpr std::size_t kMaxRows = 1000;
  static constexpr int kMaxCost = 1000000000;
  static constexpr float kMaxValue = 1000000.0f;

  std::string name;
  std::vector<UpgradeData> Upgrades;
  UpgradeData DefaultUpgrade;
  int MaxLevel = -1;

  // Level `index`: past the table the last row plus (index - rows + 1) steps, whatever MaxLevel
  // says; inside it nothing at or past a non-negative MaxLevel (no further level: readers show
  // the upgrade as fully bought), else the row. A negative index, or a table without rows (which
  // loading rejects), is a programmer error.
  std::optional<UpgradeData> operator[](int index) const;

  // Loads and validates a file; a bad one throws engine::DataError naming the file and field.
  static UpgradeBranch Load(const std::filesystem::path& file);
  static UpgradeBranch FromJson(const engine::JsonReader& document);
};

using UpgradeData = UpgradeBranch::UpgradeData;

}  // namespace Tunnelwick::TuningData
