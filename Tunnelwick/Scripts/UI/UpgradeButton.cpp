/*
 * Shows one upgrade for sale and sells it. The level and gold live in the saved player data and
 * the prices in the config manager's tables; Next joins the two by looking up the row after the
 * saved level, and display, availability, price and purchase all go through it. A press runs
 * TryUpgrade, which pays, raises the level and then refreshes the texts and the availability of
 * buttons through the UI manager.
 */
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"

#include <charconv>
#include <string>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Locale.h"

namespace Tunnelwick::UI {
namespace {

using Data::PlayerDataHandler;
using Managers::ConfigManager;

// The general number format of a single-precision value: at most 7 significant digits, no
// trailing zeros, no grouping, the user's decimal separator, and an exponent (1E+07, 1E-05) only
// for very large or small values. Seven digits also hide the float noise of extrapolated levels
// (1.5 + 3 × 0.1 shows 1.8).
std::string GeneralFormat(float value) {
  char buffer[32];
  // The conversion ignores the locale and writes '.' and a lower-case 'e', which is what lets the
  // loop below swap them one character at a time: 1.5 becomes "1,5" where the separator is a
  // comma, and 1e-05 becomes "1E-05".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  std::string text = error == std::errc{} ? std::string(buffer, end) : std::to_string(value);
  std::string formatted;
  for (char c : text) {
    if (c == '.') formatted += engine::Locale::decimalSeparator();
    else formatted += c == 'e' ? 'E' : c;
  }
  return formatted;
}

}  // namespace

void UpgradeButton::Start() {
  // The listener holds a bare pointer to this component, so OnDestroy has to remove it; otherwise
  // a later click would call into a destroyed object.
  if (upgradeButton) _clickToken = upgradeButton->onClick.AddListener([this] { TryUpgrade(); });
  SetValues();
  CheckButtonAvailability();
}

void UpgradeButton::OnDestroy() {
  // A zero token means that no listener was added, as when Start has not run.
  if (upgradeButton && _clickToken != 0) upgradeButton->onClick.RemoveListener(_clickToken);
  _clickToken = 0;
}

void UpgradeButton::SetValues() {
  std::shared_ptr<const engine::Sprite> icon;
  const char* title = nullptr;
  switch (upgradeType) {
    case UpgradeType::AntCount:
      icon = antCountIcon;
      title = "Ant Count";
      break;
    case UpgradeType::MealProduction:
      icon = mealProductionIcon;
      title = "Production";
      break;
    case UpgradeType::GoldMultiplier:
      icon = goldMultiplierIcon;
      title = "Extra Gold";
      break;
    case UpgradeType::MealMultiplier:
      icon = mealMultiplierIcon;
      title = "Extra Meal";
      break;
    // A type outside the four leaves the icon and texts as the scene set them.
    default: return;
  }
  if (upgradeIcon) upgradeIcon->SetSprite(std::move(icon));
  if (upgradeTypeText) upgradeTypeText->SetText(title);
  // Read after the level is final: TryUpgrade calls this again once it has stored the new level,
  // so the price shown is that of the following one.
  std::optional<TuningData::UpgradeData> next = Next();
  // A table that ends before the next level has nothing to offer: no price, no bonus.
  if (upgradeCostText) upgradeCostText->SetText(next ? std::to_string(next->Cost) : std::string());
  if (upgradeBonusText) upgradeBonusText->SetText(next ? "+" + GeneralFormat(next->Value) : std::string());
}

void UpgradeButton::CheckButtonAvailability() {
  if (!upgradeButton) return;
  std::optional<TuningData::UpgradeData> next = Next();
  // Having no next row makes the button unpressable too, whatever the gold; gold equal to the
  // price is enough.
  upgradeButton->SetInteractable(next && PlayerDataHandler::Gold() >= next->Cost);
}

int UpgradeButton::GetCost() const {
  std::optional<TuningData::UpgradeData> next = Next();
  // 0 also comes back when the config manager is absent or the table has ended, so a caller can't
  // tell these from a row priced at 0.
  return next ? next->Cost : 0;
}

void UpgradeButton::TryUpgrade() {
  // The gold paid and the level bought are kept together or not at all.
  PlayerDataHandler::Transaction save;
  std::optional<TuningData::UpgradeData> next = Next();
  // The row is fetched before paying, so the price charged belongs to the level being bought: at
  // level 2 the cost of row 3 is spent, level 3 is stored and the texts move on to row 4. Without
  // a row no gold is touched.
  if (next && PlayerDataHandler::TrySpendGold(next->Cost)) {
    SetLevel(Data::SaturatingMath::Add(Level(), 1));
    SetValues();
    // Goes through the UI manager because the gold just spent is shared: other upgrades may have
    // become too expensive as well.
    if (auto* ui = Managers::UIManager::Instance()) ui->CheckButtonAvailability();
  }
  if (auto* config = ConfigManager::Instance()) {
    config->PlayUpgradeButtonSound();
    config->ButtonHaptic();
  }
}

// The table stays the config manager's; the pointer is for immediate use and must not be freed.
// The switch has no default, so a value outside the enum falls through to nullptr.
const TuningData::UpgradeBranch* UpgradeButton::Branch() const {
  auto* config = ConfigManager::Instance();
  if (!config) return nullptr;
  switch (upgradeType) {
    case UpgradeType::AntCount: return &config->AntCountUpgrades();
    case UpgradeType::MealProduction: return &config->MealProductionUpgrades();
    case UpgradeType::GoldMultiplier: return &config->GoldMultiplierUpgrades();
    case UpgradeType::MealMultiplier: return &config->MealMultiplierUpgrades();
  }
  return nullptr;
}

// An unknown type reads as level 0 and so skips the warning below, where its null key could not be
// joined to the text.
int UpgradeButton::Level() const {
  const char* key = nullptr;
  int level = 0;
  switch (upgradeType) {
    case UpgradeType::AntCount:
      key = PlayerDataHandler::kAntCountLevel;
      level = PlayerDataHandler::AntCountLevel();
      break;
    case UpgradeType::MealProduction:
      key = PlayerDataHandler::kMealProductionLevel;
      level = PlayerDataHandler::MealProductionLevel();
      break;
    case UpgradeType::GoldMultiplier:
      key = PlayerDataHandler::kGoldMultiplierLevel;
      level = PlayerDataHandler::GoldMultiplierLevel();
      break;
    case UpgradeType::MealMultiplier:
      key = PlayerDataHandler::kMealMultiplierLevel;
      level = PlayerDataHandler::MealMultiplierLevel();
      break;
  }
  // A corrupt negative level would index the table before its first row.
  if (level < 0) {
    engine::Log::Warning(std::string("Saved ") + key + " " + std::to_string(level) + " is below 0; read as 0");
    return 0;
  }
  return level;
}

// Const because it writes to the saved player data and changes nothing in this object; an unknown
// type stores nothing.
void UpgradeButton::SetLevel(int level) const {
  switch (upgradeType) {
    case UpgradeType::AntCount: PlayerDataHandler::SetAntCountLevel(level); break;
    case UpgradeType::MealProduction: PlayerDataHandler::SetMealProductionLevel(level); break;
    case UpgradeType::GoldMultiplier: PlayerDataHandler::SetGoldMultiplierLevel(level); break;
    case UpgradeType::MealMultiplier: PlayerDataHandler::SetMealMultiplierLevel(level); break;
  }
}

std::optional<TuningData::UpgradeData> UpgradeButton::Next() const {
  const TuningData::UpgradeBranch* branch = Branch();
  if (!branch) return std::nullopt;
  // The index is the level being bought, so a saved level of 0 looks up row 1. The saturating sum
  // keeps a level already at the int maximum from overflowing.
  return (*branch)[Data::SaturatingMath::Add(Level(), 1)];
}

}  // namespace Tunnelwick::UI
