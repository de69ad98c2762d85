#pragma once
// One entry of the upgrade shop: the icon and title of its upgrade type, the price and bonus of
// the next level, pressable only while the saved gold covers that price, and the purchase of that
// level when pressed. It caches nothing: every operation reads the saved level and gold afresh.
#include <memory>
#include <optional>

#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::UI {

class UpgradeButton : public engine::Behaviour {
 public:
  using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

  enum class UpgradeType : int { AntCount = 0, MealProduction = 1, GoldMultiplier = 2, MealMultiplier = 3 };

  // Set in the scene.
  UpgradeType upgradeType = UpgradeType::AntCount;
  engine::Ref<engine::Image> upgradeIcon;
  engine::Ref<engine::Text> upgradeCostText;
  engine::Ref<QMButton> upgradeButton;
  engine::Ref<engine::Text> upgradeTypeText;
  engine::Ref<engine::Text> upgradeBonusText;
  std::shared_ptr<const engine::Sprite> antCountIcon;
  std::shared_ptr<const engine::Sprite> mealProductionIcon;
  std::shared_ptr<const engine::Sprite> goldMultiplierIcon;
  std::shared_ptr<const engine::Sprite> mealMultiplierIcon;

  // Pressable exactly while the saved gold covers the next price; written as the button's wish,
  // so a locked button stays unpressable until it is unlocked.
  void CheckButtonAvailability();
  // The next level's price; 0 when there is none (an unknown type).
  int GetCost() const;
  QMButton* Button() const { return upgradeButton.Get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Icon, title, price and bonus of the next level.
  void SetValues();
  // Buys the next level when the saved gold covers it; sound and haptic either way.
  void TryUpgrade();

  // The type's table, or nullptr for a type outside the four.
  const TuningData::UpgradeBranch* Branch() const;
  int Level() const;
  void SetLevel(int level) const;
  // The row after the saved level; nothing for an unknown type or a table that ends there.
  std::optional<TuningData::UpgradeData> Next() const;

  engine::CallbackToken _clickToken{};
};

}  // namespace Tunnelwick::UI
