// Upgrade shop entries: the next level's price and bonus (past the table too, in the user's number
// format), pressable exactly while the saved gold covers the price, and the purchase with its
// sound and haptic, which play whether or not anything was bought. Presses are injected touches.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "support/HeadlessServices.h"
#include "support/KilledWrites.h"
#include "support/TempDir.h"
#include "tests/Quillmere/QMHelpers/ScopedDecimalSeparator.h"

using namespace engine;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::UIManager;
using Tunnelwick::TuningData::UpgradeBranch;
using Tunnelwick::TuningData::UpgradeData;
using Tunnelwick::UI::UpgradeButton;
using Type = UpgradeButton::UpgradeType;
using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

namespace {

// Builds an upgrade table: `rows` are the levels listed one by one, and `step` is added to the
// last row once for each level beyond them.
std::shared_ptr<const UpgradeBranch> Branch(std::vector<UpgradeData> rows, UpgradeData step) {
  auto branch = std::make_shared<UpgradeBranch>();
  branch->Upgrades = std::move(rows);
  branch->DefaultUpgrade = step;
  return branch;
}

// A sprite with nothing but a name, which is how the tests tell the icons apart.
std::shared_ptr<const Sprite> Icon(const char* name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  return sprite;
}

// Lets the parameterized cases save a level for whichever type they name. The value is passed on
// unchecked, so a case can also save a corrupt one such as -3.
void SetLevel(Type type, int level) {
  switch (type) {
    case Type::AntCount: PlayerDataHandler::SetAntCountLevel(level); break;
    case Type::MealProduction: PlayerDataHandler::SetMealProductionLevel(level); break;
    case Type::GoldMultiplier: PlayerDataHandler::SetGoldMultiplierLevel(level); break;
    case Type::MealMultiplier: PlayerDataHandler::SetMealMultiplierLevel(level); break;
  }
}

// Holds the services, the tuning tables and the icons that an entry needs. The usual order in a
// test is to save gold and levels, call MakeEntry, then call Frame, which starts the entry and
// fills its texts from the saved data.
class UpgradeButtonTest : public testing_support::UIFixture {
 protected:
  static constexpr int kUpgradeSoundId = 12;

  // A store of the test's choosing (a file), in memory by default.
  explicit UpgradeButtonTest(std::unique_ptr<KeyValueStore> store = SqliteKeyValueStore::OpenInMemory())
      : services(std::move(store)) {
    // The services are already built here, since members are initialized before the constructor's
    // body runs. The tables are set before a test can create an entry, which reads its price and
    // bonus from them.
    config = GameObject::Create("config")->AddComponent<ConfigManager>();
    // Ant count: 50 and 120 inside the table, then +100 gold and +0.5 per level.
    config->SetAntCountUpgrades(Branch({{0, 0}, {50, 1}, {120, 2}}, {100, 0.5f}));
    // Production costs 30 for the first upgrade, then 20 more per level. The meal multiplier costs
    // 0 at every level, which provides the free-purchase cases.
    config->SetMealProductionUpgrades(Branch({{0, 1}, {30, 1.5f}}, {20, 0.1f}));
    config->SetGoldMultiplierUpgrades(Branch({{0, 1}, {40, 0.5f}}, {40, 0.25f}));
    config->SetMealMultiplierUpgrades(Branch({{0, 1}, {0, 2}}, {0, 1}));
    config->SetProductionConfig(std::make_shared<Tunnelwick::TuningData::ProductionConfig>());
    config->upgradeButtonSound = AudioClip{"upgrade", "/sounds/upgrade.wav"};
    config->upgradeButtonSoundID = kUpgradeSoundId;
  }
  // An entry as the scene holds it, at `position` from the screen's centre; not started yet.
  UpgradeButton* MakeEntry(Type type, Vector2 position = {0, 0}) {
    // The entry, its image and its button share one object of 400 by 200, centred on `position`.
    // An entry at {0, 0} therefore covers y from -100 to 100 and one at {0, 400} covers 300 to
    // 500, so a tap at the centre reaches only the first.
    auto* rect = Element("entry", position, {400, 200});
    auto* entry = rect->gameObject()->AddComponent<UpgradeButton>();
    entry->upgradeType = type;
    rect->gameObject()->AddComponent<Image>();
    entry->upgradeButton = rect->gameObject()->AddComponent<QMButton>();
    entry->upgradeIcon = AddImage("icon", {-150, 0}, {80, 80}, rect);
    // The icon must not take touches meant for the button beneath it.
    entry->upgradeIcon->SetRaycastTarget(false);
    entry->upgradeCostText = Label("cost", rect);
    entry->upgradeTypeText = Label("title", rect);
    entry->upgradeBonusText = Label("bonus", rect);
    entry->antCountIcon = antIcon;
    entry->mealProductionIcon = productionIcon;
    entry->goldMultiplierIcon = goldIcon;
    entry->mealMultiplierIcon = mealIcon;
    return entry;
  }

  // A label is 200 by 60 in the middle of its parent, right where the tests tap. With its raycast
  // target left on, it would lie between the touch and the button.
  Text* Label(const std::string& name, Transform* parent) {
    auto* text = Element(name, {0, 0}, {200, 60}, parent)->gameObject()->AddComponent<Text>();
    text->SetRaycastTarget(false);
    return text;
  }

  // Counts only requests that match in clip, id, track, volume and pitch, so a sound played with a
  // wrong setting shows up as a missing one.
  int UpgradeSounds() const {
    int count = 0;
    for (const auto& request : services.audio->requests())
      if (request.clip.name == "upgrade" && request.options.id == kUpgradeSoundId &&
          request.options.track == SoundTrack::UI && request.options.volume == 0.15f && request.options.pitch == 1.0f)
        ++count;
    return count;
  }
  // Counts pulses with exactly the button's amplitude and frequency; other pulses are ignored.
  std::size_t ButtonHaptics() const {
    std::size_t count = 0;
    for (const auto& pulse : services.haptic->pulses())
      if (pulse.amplitude == 0.05f && pulse.frequency == 0.05f) ++count;
    return count;
  }

  testing_support::HeadlessServices services;
  ConfigManager* config = nullptr;
  std::shared_ptr<const Sprite> antIcon = Icon("ant");
  std::shared_ptr<const Sprite> productionIcon = Icon("production");
  std::shared_ptr<const Sprite> goldIcon = Icon("gold");
  std::shared_ptr<const Sprite> mealIcon = Icon("meal");
};

// One row of the display test. `savedLevel` is the level already owned, while `cost` and `bonus`
// belong to the level after it.
struct ShownCase {
  const char* name;
  Type type;
  int savedLevel;
  const char* title;
  const char* icon;
  int cost;
  const char* bonus;
};

class UpgradeButtonShows : public UpgradeButtonTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(UpgradeButtonShows, TheNextLevelsPriceAndBonus) {
  const ShownCase& c = GetParam();
  // The level has to be saved before Frame, because the entry fills its texts when it starts.
  SetLevel(c.type, c.savedLevel);
  UpgradeButton* entry = MakeEntry(c.type);
  Frame();
  EXPECT_EQ(entry->upgradeTypeText->text(), c.title);
  ASSERT_NE(entry->upgradeIcon->sprite(), nullptr);
  EXPECT_EQ(entry->upgradeIcon->sprite()->name, c.icon);
  EXPECT_EQ(entry->upgradeCostText->text(), std::to_string(c.cost));
  EXPECT_EQ(entry->upgradeBonusText->text(), c.bonus);
  // The price the entry reports must be the same number as the one it shows.
  EXPECT_EQ(entry->GetCost(), c.cost);
}

// The row shown is savedLevel + 1, and past the table the last row grows by one step per level.
// Saved level 4 of the ant count shows level 5, three steps past row 2: 120 + 3 × 100 = 420 and 2
// + 3 × 0.5 = 3.5. Saved level 3 of production shows level 4, three steps past row 1: 30 + 3 × 20
// = 90.
INSTANTIATE_TEST_SUITE_P(
    Levels, UpgradeButtonShows,
    testing::Values(ShownCase{"NewPlayersAntCount", Type::AntCount, 0, "Ant Count", "ant", 50, "+1"},
                    ShownCase{"LastRowOfTheTable", Type::AntCount, 1, "Ant Count", "ant", 120, "+2"},
                    ShownCase{"OneLevelPastTheTable", Type::AntCount, 2, "Ant Count", "ant", 220, "+2.5"},
                    ShownCase{"ThreeLevelsPastTheTable", Type::AntCount, 4, "Ant Count", "ant", 420, "+3.5"},
                    // 1.5 + 3 × 0.1 is not 1.8 in floats; the general format shows it as 1.8.
                    ShownCase{"ProductionPastTheTable", Type::MealProduction, 3, "Production", "production", 90,
                              "+1.8"},
                    ShownCase{"ExtraGold", Type::GoldMultiplier, 0, "Extra Gold", "gold", 40, "+0.5"},
                    ShownCase{"ExtraMealFreeLevel", Type::MealMultiplier, 0, "Extra Meal", "meal", 0, "+2"},
                    ShownCase{"CorruptNegativeLevelReadsAsZero", Type::AntCount, -3, "Ant Count", "ant", 50, "+1"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST_F(UpgradeButtonTest, TheBonusIsWrittenWithTheUsersDecimalSeparator) {
  // The separator is replaced before Frame, since the bonus text is written when the entry starts.
  testing_support::ScopedDecimalSeparator comma(",");
  UpgradeButton* half = MakeEntry(Type::GoldMultiplier);
  UpgradeButton* whole = MakeEntry(Type::MealMultiplier, {0, 400});
  Frame();
  EXPECT_EQ(half->upgradeBonusText->text(), "+0,5");
  // A whole number gets no separator and no trailing zero.
  EXPECT_EQ(whole->upgradeBonusText->text(), "+2");
}

struct AffordCase {
  const char* name;
  Type type;
  int gold;
  bool pressable;
};

class UpgradeButtonAffordable : public UpgradeButtonTest, public testing::WithParamInterface<AffordCase> {};

// The price itself is enough: 50 gold buys a level that costs 50, and 49 does not. Corrupt gold of
// -5 has to be read as 0 first, because -5 would not cover even a free level.
TEST_P(UpgradeButtonAffordable, ExactlyWhileTheSavedGoldCoversTheNextPrice) {
  PlayerDataHandler::SetGold(GetParam().gold);
  UpgradeButton* entry = MakeEntry(GetParam().type);
  Frame();
  EXPECT_EQ(entry->Button()->interactable(), GetParam().pressable);
}

INSTANTIATE_TEST_SUITE_P(Gold, UpgradeButtonAffordable,
                         testing::Values(AffordCase{"ExactlyThePrice", Type::AntCount, 50, true},
                                         AffordCase{"OneBelowThePrice", Type::AntCount, 49, false},
                                         AffordCase{"MoreThanThePrice", Type::AntCount, 5000, true},
                                         AffordCase{"FreeLevelWithNoGold", Type::MealMultiplier, 0, true},
                                         AffordCase{"FreeLevelWithCorruptNegativeGoldReadAsNone", Type::MealMultiplier,
                                                    -5, true}),
                         [](const testing::TestParamInfo<AffordCase>& info) { return std::string(info.param.name); });

// The gold covers the price ten times over, so only the lock can hold the button back. The lock is
// set before the entry exists, which shows that it reaches buttons created later.
TEST_F(UpgradeButtonTest, ALockedEntryStaysUnpressableUntilUnlocked) {
  PlayerDataHandler::SetGold(500);
  QMButton::LockAll(true);
  UpgradeButton* entry = MakeEntry(Type::AntCount);
  Frame();
  // A fresh check of the gold must not override the lock.
  entry->CheckButtonAvailability();
  EXPECT_FALSE(entry->Button()->interactable());
  entry->Button()->Lock(false);
  // The result of the gold check survives the lock, so unlocking alone makes the entry pressable
  // without another check.
  EXPECT_TRUE(entry->Button()->interactable());
}

// Owning level 1 makes level 2 the next one, at 120 gold. The purchase takes exactly that, leaves
// the other upgrades alone, and the entry moves on to level 3: 120 + 100 = 220 gold and 2 + 0.5 =
// 2.5.
TEST_F(UpgradeButtonTest, APurchaseSpendsTheShownPriceRaisesTheLevelByOneAndShowsTheNextLevel) {
  PlayerDataHandler::SetAntCountLevel(1);
  PlayerDataHandler::SetGold(120);
  UpgradeButton* entry = MakeEntry(Type::AntCount);
  Frame();
  ASSERT_EQ(entry->upgradeCostText->text(), "120");

  Tap({0, 0});
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 2);
  EXPECT_EQ(PlayerDataHandler::MealProductionLevel(), 0);
  EXPECT_EQ(entry->upgradeCostText->text(), "220");
  EXPECT_EQ(entry->upgradeBonusText->text(), "+2.5");
  EXPECT_EQ(UpgradeSounds(), 1);
  EXPECT_EQ(ButtonHaptics(), 1u);
}

// The button's state can be older than the gold, so the purchase has to compare the price with the
// saved gold again. Here the button was enabled at 50 gold and the press finds 49; without the
// second comparison the balance would drop to -1.
TEST_F(UpgradeButtonTest, APressTheGoldNoLongerCoversBuysNothingButStillSoundsAndPulses) {
  PlayerDataHandler::SetGold(50);
  UpgradeButton* entry = MakeEntry(Type::AntCount);
  Frame();
  ASSERT_TRUE(entry->Button()->interactable());
  // The gold drops behind the entry's back, before anything re-checks it.
  services.store->SetInt(PlayerDataHandler::kGold, 49);

  Tap({0, 0});
  EXPECT_EQ(PlayerDataHandler::Gold(), 49);
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 0);
  EXPECT_EQ(entry->upgradeCostText->text(), "50");
  EXPECT_EQ(entry->upgradeBonusText->text(), "+1");
  EXPECT_EQ(UpgradeSounds(), 1);
  EXPECT_EQ(ButtonHaptics(), 1u);
}

TEST_F(UpgradeButtonTest, HapticsSwitchedOffSilenceThePulseButNotTheSound) {
  PlayerDataHandler::SetGold(50);
  services.haptics->SetHapticsActive(false);
  MakeEntry(Type::AntCount);
  Frame();
  Tap({0, 0});
  // The purchase itself does not depend on the haptics setting.
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 1);
  EXPECT_EQ(UpgradeSounds(), 1);
  EXPECT_EQ(ButtonHaptics(), 0u);
}

// A value outside the four types has no table, no title and no icon. The cost text gets a marker
// value first, so the test can tell a text left alone from one that was cleared.
TEST_F(UpgradeButtonTest, AnUnknownTypeShowsNothingIsNeverPressableAndAPressOnlySoundsAndPulses) {
  PlayerDataHandler::SetGold(10000);
  UpgradeButton* entry = MakeEntry(static_cast<Type>(7));
  entry->upgradeCostText->SetText("as set");
  Frame();
  EXPECT_EQ(entry->upgradeCostText->text(), "as set");
  EXPECT_EQ(entry->upgradeTypeText->text(), "");
  EXPECT_EQ(entry->upgradeIcon->sprite(), nullptr);
  // The price reads as 0 here, which any gold would cover, so the unknown type itself has to keep
  // the button disabled.
  EXPECT_FALSE(entry->Button()->interactable());
  EXPECT_EQ(entry->GetCost(), 0);

  // The click event is invoked directly because the button is not interactable. It shows that the
  // handler spends nothing for an unknown type, whatever state the button is in.
  entry->Button()->onClick.Invoke();
  EXPECT_EQ(PlayerDataHandler::Gold(), 10000);
  EXPECT_EQ(UpgradeSounds(), 1);
  EXPECT_EQ(ButtonHaptics(), 1u);
}

// The plain sum would be 120 plus about two billion steps of 100 gold, far past the int range.
// Held at INT_MAX, the price equals the gold, so the purchase leaves 0 and the level stays where
// it is.
TEST_F(UpgradeButtonTest, EveryPurchaseAtTheTopOfTheIntRangeStaysNonNegative) {
  // A saved level at the int range's end: the next index and the new level saturate, the price
  // is held at INT_MAX, and a purchase cannot wrap the balance.
  PlayerDataHandler::SetAntCountLevel(INT_MAX);
  PlayerDataHandler::SetGold(INT_MAX);
  UpgradeButton* entry = MakeEntry(Type::AntCount);
  Frame();
  EXPECT_EQ(entry->GetCost(), INT_MAX);
  Tap({0, 0});
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), INT_MAX);
}

// Each entry refreshes on its own purchase, but the other one has to hear of the spent gold as
// well. Buying the ant count for 50 leaves 10 of the 60 gold, which no longer covers the 30 for
// production, although production was not touched.
TEST_F(UpgradeButtonTest, APurchaseMakesEveryEntryRecheckAgainstTheReducedGold) {
  // The main screen with the shop's entries and its gold counter; disabled, so that its start step
  // does not wire the main screen's buttons, which this test leaves out.
  auto* ui = GameObject::Create("ui")->AddComponent<UIManager>();
  ui->SetEnabled(false);
  ui->goldText = Label("gold", root());
  PlayerDataHandler::SetGold(60);
  UpgradeButton* antCount = MakeEntry(Type::AntCount, {0, 0});
  UpgradeButton* production = MakeEntry(Type::MealProduction, {0, 400});
  // The screen's list has to hold both entries before the tap, since it is the link between one
  // entry's purchase and the other's check.
  ui->upgradeButtons = {antCount, production};
  Frame();
  ASSERT_TRUE(antCount->Button()->interactable());
  ASSERT_TRUE(production->Button()->interactable());

  Tap({0, 0});
  EXPECT_EQ(PlayerDataHandler::Gold(), 10);
  EXPECT_FALSE(antCount->Button()->interactable());    // 120 now
  EXPECT_FALSE(production->Button()->interactable());  // 30 > 10
}

// The shop in a child process, on a store in a file.
class ChildShop : public UpgradeButtonTest {
 public:
  explicit ChildShop(const std::filesystem::path& file) : UpgradeButtonTest(SqliteKeyValueStore::Open(file)) {}
  // Google Test declares TestBody pure virtual. The empty override lets the child process create
  // this fixture as a plain object, and the using lines open the protected members it needs.
  void TestBody() override {}
  using UpgradeButtonTest::Frame;
  using UpgradeButtonTest::log;
  using UpgradeButtonTest::MakeEntry;
};

// A purchase changes two saved values, the gold and the level. Killing the process at write 1, 2,
// 3 and so on shows that the file holds either both old values or both new ones, never the gold
// spent without the level or the reverse.
TEST(UpgradeButtonKilledTest, APurchaseKilledAtAnyWriteKeepsTheGoldAndTheLevelTogether) {
  testing_support::TempDir dir;
  using Saved = std::pair<int, int>;  // gold, ant-count level
  const Saved before{120, 1}, after{0, 2};
  int killed = 0;
  for (int n = 1; n <= 50; ++n) {
    // A file of its own for each run keeps one interrupted purchase from affecting the next.
    std::filesystem::path file = dir / ("prefs-" + std::to_string(n) + ".sqlite3");
    testing_support::KilledChild end = testing_support::RunKilledAtWrite(n, [&](const std::function<void()>& arm) {
      ChildShop shop(file);
      PlayerDataHandler::SetAntCountLevel(before.second);
      PlayerDataHandler::SetGold(before.first);
      UpgradeButton* entry = shop.MakeEntry(Type::AntCount);
      shop.Frame();
      // Armed only after the setup, so the kill falls within the purchase and not within the
      // writes that save the starting state.
      arm();
      entry->Button()->onClick.Invoke();
      // An error logged during the purchase becomes a non-zero exit code, which the parent checks
      // when the child ran to its end.
      return shop.log.Count(LogLevel::Error) == 0 ? 0 : 6;
    });
    auto store = SqliteKeyValueStore::Open(file);
    // A missing key reads as -1, which fits neither allowed pair and so cannot pass for a valid
    // state.
    Saved saved{store->GetInt(PlayerDataHandler::kGold, -1), store->GetInt(PlayerDataHandler::kAntCountLevel, -1)};
    // The child finished before reaching write n, so every earlier write has been tried. The
    // finished purchase must have saved 120 - 120 = 0 gold and level 1 + 1 = 2.
    if (!end.killed) {
      ASSERT_EQ(end.exitCode, 0);
      EXPECT_EQ(saved, after);
      break;
    }
    ++killed;
    EXPECT_TRUE(saved == before || saved == after)
        << "killed at write " << n << ": gold " << saved.first << ", level " << saved.second;
  }
  // At least one run must really have been killed; otherwise the loop would have shown only that
  // an undisturbed purchase works.
  EXPECT_GE(killed, 1);
}

}  // namespace
