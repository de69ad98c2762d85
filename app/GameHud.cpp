#include "app/GameHud.h"

#include <memory>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Quillmere/QMHelpers/Component/UI/SafeArea.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/Reward.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "Tunnelwick/Scripts/UI/StageProgressBar.h"
#include "Tunnelwick/Scripts/UI/StageProgressCheckpoint.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::App {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

// The cast is not checked, so the object must have been made by GameObject::CreateUI, as it is at
// each call here.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A UI element: both anchors at `e.anchor` (a point of the parent), placed and sized as laid out.
RectTransform* Place(const std::string& name, Transform* parent, const HudElement& e) {
  RectTransform* rt = Rect(GameObject::CreateUI(name, parent));
  rt->SetAnchorMin(e.anchor);
  rt->SetAnchorMax(e.anchor);
  rt->SetPivot(e.pivot);
  rt->SetSizeDelta(e.size);
  rt->SetAnchoredPosition(e.position);
  return rt;
}

// Spans the whole parent.
RectTransform* Stretch(const std::string& name, Transform* parent) {
  RectTransform* rt = Rect(GameObject::CreateUI(name, parent));
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  // The anchors sit on the parent's corners, so a size delta of zero means exactly the parent's
  // size, also after that size changes.
  rt->SetSizeDelta({0, 0});
  return rt;
}

// Spans the part of the screen that notches and system bars leave free.
RectTransform* SafePanel(const std::string& name, Transform* parent, engine::Canvas* canvas) {
  RectTransform* rt = Stretch(name, parent);
  rt->gameObject()->AddComponent<Quillmere::QMHelpers::Component::UI::SafeArea>()->canvas = canvas;
  return rt;
}

Image* AddImage(RectTransform* rt, const SpritePtr& sprite, bool hit = false) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  // Only the left border is tested, so a sprite meant to stretch between fixed corners needs a
  // left border above 0.
  if (sprite && sprite->border.left > 0) image->SetType(Image::Type::Sliced);
  image->SetRaycastTarget(hit);
  return image;
}

// What every screen builds from: the sprites and colours, the layout, and the canvas.
struct Context {
  const ScreenValues& s;
  const HudLayout& layout;
  Transform* root;
  engine::Canvas* canvas;
};

// A text in the font size and colour `e` gives; the screens' text colour unless it gives one.
engine::Text* AddText(const ScreenValues& s, RectTransform* rt, const std::string& text, const HudElement& e,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* label = rt->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(e.font);
  label->SetColor(e.color.value_or(s.textColor));
  label->SetAlignment(alignment);
  label->SetRaycastTarget(false);
  return label;
}

// A button on `rt`; with a caption, in the font of `e`.
template <typename B>
B* AddButton(const ScreenValues& s, RectTransform* rt, const SpritePtr& sprite, const std::string& caption = "",
             const HudElement& e = {}) {
  Image* image = AddImage(rt, sprite, true);
  auto* button = rt->gameObject()->template AddComponent<B>();
  button->SetTargetGraphic(image);
  if (!caption.empty()) {
    engine::Text* text = AddText(s, Stretch("Label", rt), caption, e);
    if constexpr (std::is_same_v<B, QMButton>) button->buttonText = text;
  }
  return button;
}

// A button placed and captioned as `e` says.
template <typename B>
B* PlaceButton(const ScreenValues& s, const std::string& name, Transform* parent, const HudElement& e,
               const SpritePtr& sprite, const std::string& caption) {
  return AddButton<B>(s, Place(name, parent, e), sprite, caption, e);
}

// A horizontal or vertical bar: its track, and a filled image above it that the bar drives.
engine::ProgressBar* AddBar(RectTransform* rt, const SpritePtr& track, const SpritePtr& fill, bool vertical,
                            float speed) {
  if (track) AddImage(rt, track);
  RectTransform* fillRect = Stretch("Fill", rt);
  Image* image = AddImage(fillRect, fill);
  // AddImage may have chosen Sliced for a fill with a border; Filled has to be set after it, or
  // the bar would have no filled part to drive.
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(vertical ? Image::FillMethod::Vertical : Image::FillMethod::Horizontal);
  image->SetFillOrigin(0);
  auto* bar = fillRect->gameObject()->AddComponent<engine::ProgressBar>();
  bar->SetFillImage(image);
  bar->SetAnimationSpeed(speed);
  return bar;
}

engine::Prefab MarkerPrefab(const ScreenValues& s, const HudLayout::Game& l) {
  return engine::Prefab("StageMarker", [s, l] {
    RectTransform* rt = Rect(GameObject::CreateUI("StageMarker"));
    rt->SetSizeDelta(l.marker.size);
    auto* marker = rt->gameObject()->AddComponent<UI::StageProgressCheckpoint>();
    marker->image = AddImage(rt, s.marker);
    marker->defaultSprite = s.marker;
    marker->activeSprite = s.markerActive;
    marker->bossSprite = s.markerBoss;
    RectTransform* tick = Place("Tick", rt, l.markerTick);
    AddImage(tick, s.tick);
    marker->completeMark = tick->gameObject();
    tick->gameObject()->SetActive(false);
    return rt->gameObject();
  });
}

engine::Prefab RewardPrefab(const ScreenValues& s, const HudLayout::End& l) {
  return engine::Prefab("Reward", [s, l] {
    RectTransform* rt = Rect(GameObject::CreateUI("Reward"));
    rt->SetSizeDelta(l.reward.size);
    auto* reward = rt->gameObject()->AddComponent<UI::Reward>();
    reward->rewardImage = AddImage(Place("Icon", rt, l.rewardIcon), s.goldIcon);
    reward->rewardAmount =
        AddText(s, Place("Amount", rt, l.rewardAmount), "x0", l.rewardAmount, engine::TextAnchor::MiddleLeft);
    return rt->gameObject();
  });
}

// The end screen grows in from 70 % and its dimmer fades in, on unscaled time. `panel` is the
// path of the panel below the screen's object.
std::shared_ptr<engine::AnimatorController> ShowAnimation(const std::string& panel = "Panel") {
  engine::AnimationClip show{"Show", 0.35f, false, {}};
  show.curves.push_back({panel, engine::AnimatedProperty::Scale, engine::AnimationCurve::EaseInOut(0, 0.7f, 0.35f, 1)});
  show.curves.push_back({"Dim", engine::AnimatedProperty::Alpha, engine::AnimationCurve::Linear(0, 0, 0.25f, 0.6f)});
  auto controller = std::make_shared<engine::AnimatorController>("EndScreen");
  controller->AddState("Show", std::make_shared<engine::AnimationClip>(std::move(show)));
  return controller;
}

engine::ParticleSystem* Confetti(RectTransform* parent, const ScreenValues& s, const HudLayout::End& l) {
  RectTransform* rt = Place("Confetti", parent, l.confetti);
  const engine::Color colours[] = {{1.0f, 0.82f, 0.2f}, {0.3f, 0.85f, 1.0f}, {1.0f, 0.4f, 0.55f}, {0.5f, 1.0f, 0.45f}};
  engine::ParticleSystem* root = nullptr;
  for (int i = 0; i < 4; ++i) {
    GameObject* go = i == 0 ? rt->gameObject() : GameObject::CreateUI("Confetti" + std::to_string(i), rt);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->SetPlayOnAwake(false);
    p->SetUseUnscaledTime(true);
    p->SetLoop(true);
    p->SetParticleCount(14);
    p->SetStartLifetime(1.6f);
    p->SetStartSpeed(l.confettiSpeed);
    p->SetStartSize(l.confettiSize);
    p->SetStartColor(colours[i]);
    p->SetSprite(s.confetti);
    p->SetRandomSeed(static_cast<std::uint32_t>(17 + i * 31));
    if (!root) root = p;
  }
  return root;
}

// The game screen: the stage bar at the right edge and the food bar with the countdown of the next
// free meal. Its own rectangle catches no touch, so the joystick works everywhere between the
// controls. Both controls start hidden; the start button shows them.
struct GameScreen {
  GameObject* screen;
  UI::StageProgressBar* progress;
  UI::AntSpawner* spawner;
  Transform* foodIcon;
};

GameScreen BuildGameScreen(const Context& c) {
  const ScreenValues& s = c.s;
  const HudLayout::Game& l = c.layout.game;
  RectTransform* game = SafePanel("Game Screen", c.root, c.canvas);

  RectTransform* stage = Place("Stage Progress", game, l.stageProgress);
  auto* progress = stage->gameObject()->AddComponent<UI::StageProgressBar>();
  // Filled from the bottom: its top edge comes down as the colony goes down the stage.
  progress->progressBar = AddBar(stage, s.barBackground, s.barFill, true, 0.0f);
  progress->background = stage->gameObject()->GetComponent<Image>();
  progress->checkpointRef = MarkerPrefab(s, l);
  stage->gameObject()->SetActive(false);

  RectTransform* food = Place("Food", game, l.food);
  auto* spawner = food->gameObject()->AddComponent<UI::AntSpawner>();
  RectTransform* foodIcon = Place("Food Icon", food, l.foodIcon);
  AddImage(foodIcon, s.foodIcon);
  spawner->antFoodProgressBar = AddBar(Place("Food Bar", food, l.foodBar), s.foodBar, s.foodBarFill, false, 3.0f);
  spawner->antCountProgressBar = AddBar(Place("Countdown", food, l.countdown), nullptr, s.countdownFill, false, 0.0f);
  spawner->antFoodText = AddText(s, Place("Food Text", food, l.foodText), "0/0", l.foodText);
  food->gameObject()->SetActive(false);
  return {game->gameObject(), progress, spawner, foodIcon};
}

// The main screen: settings, stage title and gold at the top; the footer with the run's and the
// shop's buttons at the bottom.
struct MainScreen {
  QMButton* settingsButton;
  engine::Text* stageText;
  engine::Text* goldText;
  Transform* goldIcon;
  GameObject* footer;
  QMButton* startButton;
  QMButton* upgradeButton;
};

MainScreen BuildMainScreen(const Context& c, RectTransform* top) {
  const ScreenValues& s = c.s;
  const HudLayout::Main& l = c.layout.main;
  MainScreen m{};
  m.settingsButton = AddButton<QMButton>(s, Place("Settings Button", top, l.settingsButton), s.settingsIcon);
  m.stageText = AddText(s, Place("Stage Title", top, l.stageTitle), "Stage 1", l.stageTitle);
  RectTransform* gold = Place("Gold", top, l.gold);
  AddImage(gold, s.panel);
  RectTransform* goldIcon = Place("Gold Icon", gold, l.goldIcon);
  AddImage(goldIcon, s.goldIcon);
  m.goldIcon = goldIcon;
  m.goldText = AddText(s, Place("Gold Text", gold, l.goldText), "0", l.goldText, engine::TextAnchor::MiddleLeft);

  RectTransform* bottom = SafePanel("Bottom Panel", c.root, c.canvas);
  RectTransform* footer = Place("Footer", bottom, l.footer);
  m.footer = footer->gameObject();
  m.startButton = PlaceButton<QMButton>(s, "Start Button", footer, l.startButton, s.button, "PLAY");
  m.upgradeButton = PlaceButton<QMButton>(s, "Upgrade Button", footer, l.upgradeButton, s.buttonBlue, "Upgrades");
  return m;
}

// The shop: one entry per upgrade, and a back button that returns to the game screen.
struct Shop {
  GameObject* screen;
  std::vector<UI::UpgradeButton*> entries;
  engine::Button* backButton;
};

Shop BuildShop(const Context& c) {
  const ScreenValues& s = c.s;
  const HudLayout::Shop& l = c.layout.shop;
  Shop shop{};
  RectTransform* screen = Stretch("Upgrade Screen", c.root);
  AddImage(screen, nullptr, true)->SetColor(s.dimColor);
  RectTransform* panel = Place("Panel", SafePanel("Safe Area", screen, c.canvas), l.panel);
  AddImage(panel, s.panel);
  AddText(s, Place("Title", panel, l.title), "Upgrades", l.title);
  using Type = UI::UpgradeButton::UpgradeType;
  const Type types[] = {Type::AntCount, Type::MealProduction, Type::GoldMultiplier, Type::MealMultiplier};
  for (int i = 0; i < 4; ++i) {
    HudElement place = l.entry;
    place.position.y -= l.entryStep * static_cast<float>(i);
    RectTransform* row = Place("Entry", panel, place);
    AddImage(row, s.shopEntry);
    auto* entry = row->gameObject()->AddComponent<UI::UpgradeButton>();
    entry->upgradeType = types[i];
    entry->antCountIcon = s.upgradeAnts;
    entry->mealProductionIcon = s.upgradeProduction;
    entry->goldMultiplierIcon = s.upgradeGold;
    entry->mealMultiplierIcon = s.upgradeMeal;
    entry->upgradeIcon = AddImage(Place("Icon", row, l.entryIcon), nullptr);
    const engine::TextAnchor left = engine::TextAnchor::MiddleLeft;
    entry->upgradeTypeText = AddText(s, Place("Title", row, l.entryTitle), "", l.entryTitle, left);
    entry->upgradeBonusText = AddText(s, Place("Bonus", row, l.entryBonus), "", l.entryBonus, left);
    RectTransform* buy = Place("Buy", row, l.buy);
    entry->upgradeButton = AddButton<QMButton>(s, buy, s.button);
    AddImage(Place("Gold", buy, l.buyGold), s.goldIcon);
    entry->upgradeCostText = AddText(s, Place("Cost", buy, l.buyCost), "", l.buyCost);
    entry->upgradeButton->buttonText = entry->upgradeCostText;
    shop.entries.push_back(entry);
  }
  shop.backButton = PlaceButton<engine::Button>(s, "Back Button", panel, l.backButton, s.button, "Back");
  shop.screen = screen->gameObject();
  shop.screen->SetActive(false);
  return shop;
}

// The settings pop-up: the sound and haptics switches, the privacy link outside a run or the way
// back to the menu during one, and the close button.
UI::SettingsController* BuildSettings(const Context& c) {
  const ScreenValues& s = c.s;
  const HudLayout::Settings& l = c.layout.settings;
  RectTransform* pop = Stretch("Settings", c.root);
  auto* settings = pop->gameObject()->AddComponent<UI::SettingsController>();
  AddImage(pop, nullptr, true)->SetColor(s.dimColor);
  RectTransform* panel = Place("Panel", SafePanel("Safe Area", pop, c.canvas), l.panel);
  AddImage(panel, s.panel);
  AddText(s, Place("Title", panel, l.title), "Settings", l.title);
  auto switchRow = [&](const char* name, const HudElement& place, engine::Ref<engine::Image>& icon,
                       engine::Ref<engine::Button>& button, engine::Ref<engine::Text>& state) {
    RectTransform* row = Place(name, panel, place);
    icon = AddImage(Place("Icon", row, l.rowIcon), nullptr);
    AddText(s, Place("Name", row, l.rowName), name, l.rowName, engine::TextAnchor::MiddleLeft);
    button = AddButton<engine::Button>(s, Place("Switch", row, l.rowSwitch), s.button);
    state = AddText(s, Stretch("State", button->transform()), "ON", l.rowState);
  };
  switchRow("Sound", l.soundRow, settings->soundIcon, settings->setSoundButton, settings->soundActiveText);
  switchRow("Haptics", l.hapticsRow, settings->hapticIcon, settings->setHapticButton, settings->hapticActiveText);
  settings->onButtonSprite = s.button;
  settings->offButtonSprite = s.buttonGrey;
  settings->soundActiveIcon = s.soundOn;
  settings->soundMutedIcon = s.soundOff;
  settings->hapticActiveIcon = s.hapticOn;
  settings->hapticMutedIcon = s.hapticOff;
  settings->privacyPolicyUrl = s.privacyPolicyUrl;
  settings->privacyPolicyButton =
      PlaceButton<engine::Button>(s, "Privacy Button", panel, l.privacyButton, s.buttonBlue, "Privacy Policy");
  settings->returnToMenuButton =
      PlaceButton<engine::Button>(s, "Menu Button", panel, l.menuButton, s.buttonBlue, "Main Menu");
  settings->exitButton = PlaceButton<engine::Button>(s, "Close Button", panel, l.closeButton, s.button, "Close");
  auto* animator = pop->gameObject()->AddComponent<engine::Animator>();
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  animator->SetRuntimeAnimatorController(ShowAnimation("Safe Area/Panel"));
  settings->settingsAnimation = animator;
  pop->gameObject()->SetActive(false);
  return settings;
}

// The end screen: a dimmer that takes every touch, the ribbon with the title, the run's reward
// line, the continue button, and confetti for a victory.
UI::EndGameController* BuildEndScreen(const Context& c) {
  const ScreenValues& s = c.s;
  const HudLayout::End& l = c.layout.end;
  RectTransform* end = Stretch("End Screen", c.root);
  auto* endGame = end->gameObject()->AddComponent<UI::EndGameController>();
  AddImage(Stretch("Dim", end), nullptr, true)->SetColor(s.dimColor);
  RectTransform* panel = Place("Panel", end, l.panel);
  AddImage(panel, s.panel);
  RectTransform* ribbon = Place("Ribbon", panel, l.ribbon);
  endGame->victoryRibbon = AddImage(ribbon, s.ribbonVictory);
  endGame->victoryRibbonSprite = s.ribbonVictory;
  endGame->defeatRibbonSprite = s.ribbonDefeat;
  endGame->victoryText = AddText(s, Place("Title", ribbon, l.title), "Victory!", l.title);
  endGame->rewardsParent = Place("Rewards", panel, l.rewards);
  endGame->rewardTemplate = RewardPrefab(s, l);
  endGame->continueButton =
      PlaceButton<engine::Button>(s, "Continue Button", panel, l.continueButton, s.button, "Continue");
  endGame->confettiParticle = Confetti(end, s, l);
  auto* animator = end->gameObject()->AddComponent<engine::Animator>();
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  animator->SetRuntimeAnimatorController(ShowAnimation());
  endGame->endGameAnimation = animator;
  end->gameObject()->SetActive(false);
  return endGame;
}

// Over everything until the publisher's SDK reports ready.
GameObject* BuildWaitingScreen(const Context& c) {
  const HudLayout::Waiting& l = c.layout.waiting;
  RectTransform* waiting = Stretch("Waiting Screen", c.root);
  AddImage(waiting, nullptr, true)->SetColor({0.10f, 0.06f, 0.03f, 1.0f});
  AddImage(Place("Splash", waiting, l.splash), c.s.splash);
  AddText(c.s, Place("Loading", waiting, l.loading), "Loading...", l.loading);
  return waiting->gameObject();
}

}  // namespace

GameHud::Parts GameHud::Build(const SceneData& data) {
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  const Context c{data.screens, data.layout, canvasObject->transform(), canvas};
  auto* ui = canvasObject->AddComponent<Managers::UIManager>();

  // The main screen's top panel first: it is never hidden, so the oldest safe area, which watches
  // the screen for the others, always runs. The game screen, the main screen's panels and the
  // pop-ups' panels keep to the safe area.
  RectTransform* top = SafePanel("Top Panel", c.root, canvas);

  GameScreen game = BuildGameScreen(c);
  ui->gameScreen = game.screen;
  ui->stageProgressBar = game.progress;
  ui->antSpawner = game.spawner;
  ui->bottomFoodIcon = game.foodIcon;

  MainScreen main = BuildMainScreen(c, top);
  ui->settingsButton = main.settingsButton;
  ui->stageText = main.stageText;
  ui->goldText = main.goldText;
  ui->topGoldIcon = main.goldIcon;
  ui->footerObject = main.footer;
  ui->startButton = main.startButton;
  ui->upgradeButton = main.upgradeButton;

  Shop shop = BuildShop(c);
  ui->upgradeScreen = shop.screen;
  for (UI::UpgradeButton* entry : shop.entries) ui->upgradeButtons.push_back(entry);
  engine::Ref<Managers::UIManager> uiRef(ui);
  shop.backButton->onClick.AddListener([uiRef] {
    if (uiRef) uiRef->ShowGameScreen(true);
  });

  // Below the end screen, which a return to the menu opens over it.
  ui->settingsController = BuildSettings(c);
  ui->endGameController = BuildEndScreen(c);
  return {BuildWaitingScreen(c), ui};
}

}  // namespace Tunnelwick::App
