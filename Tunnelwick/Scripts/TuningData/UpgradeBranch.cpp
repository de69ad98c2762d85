#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"

#include <string>

#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Assert.h"

namespace Tunnelwick::TuningData {
namespace {

UpgradeData ReadRow(const engine::JsonReader& row) {
  UpgradeData data;
  // A negative price, or step, would pay the player for buying; a negative effect would take
  // away what the player bought.
  data.Cost = row["Cost"].Int(0, UpgradeBranch::kMaxCost);
  data.Value = row["Value"].Float(0.0f, UpgradeBranch::kMaxValue);
  return data;
}

}  // namespace

UpgradeData UpgradeData::Add(const UpgradeData& other, int count) const {
  UpgradeData sum;
  sum.Cost = Data::SaturatingMath::AddTimes(Cost, count, other.Cost);
  sum.Value = Value + other.Value * static_cast<float>(count);
  return sum;
}

std::optional<UpgradeData> UpgradeBranch::operator[](int index) const {
  ENGINE_ASSERT(!Upgrades.empty(), "UpgradeBranch '" + name + "' has no rows");
  ENGINE_ASSERT(index >= 0, "UpgradeBranch '" + name + "' indexed at " + std::to_string(index));
  int rows = static_cast<int>(Upgrades.size());
  // With 3 rows, index 3 is one step past the last row and index 4 two: a last row of cost 50 and
  // a step of 250 give 550 at index 4.
  if (index >= rows) return Upgrades.back().Add(DefaultUpgrade, index - rows + 1);
  if (MaxLevel >= 0 && index >= MaxLevel) return std::nullopt;
  return Upgrades[static_cast<std::size_t>(index)];
}

UpgradeBranch UpgradeBranch::Load(const std::filesystem::path& file) {
  return FromJson(engine::JsonReader::Load(file));
}

UpgradeBranch UpgradeBranch::FromJson(const engine::JsonReader& document) {
  UpgradeBranch branch;
  if (auto name = document.Find("name")) branch.name = name->String();
  engine::JsonReader rows = document["Upgrades"];
  std::size_t count = rows.Size(kMaxRows);
  // Every lookup would fail on an empty table.
  if (count == 0) rows.Fail("the table is empty; it needs at least the row of level 0");
  for (std::size_t i = 0; i < count; ++i) branch.Upgrades.push_back(ReadRow(rows[i]));
  branch.DefaultUpgrade = ReadRow(document["DefaultUpgrade"]);
  if (auto maxLevel = document.Find("MaxLevel")) {
    branch.MaxLevel = maxLevel->Int();
    // Readers take each level's next row without a test, so a limit may not fall inside the table.
    if (branch.MaxLevel != -1 && static_cast<long long>(branch.MaxLevel) < static_cast<long long>(count))
      maxLevel->Fail("must be -1 (no limit) or at least the number of rows, " + std::to_string(count) + ", not " +
                     std::to_string(branch.MaxLevel));
  }
  return branch;
}

}  // namespace Tunnelwick::TuningData
