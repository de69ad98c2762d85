#include "app/GameHud.h"

#include <memory>
#include <string>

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

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A UI element: `anchor` is both anchors (a point of the parent), unless `anchorMax` spans.
RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Vector2 pivot = {0.5f, 0.5f}) {
  RectTransform* rt = Rect(GameObject::CreateUI(name, parent));
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// Spans the whole parent.
RectTransform* Stretch(const std::string& name, Transform* parent) {
  RectTransform* rt = Rect(GameObject::CreateUI(name, parent));
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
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
  if (sprite && sprite->border.left > 0) image->SetType(Image::Type::Sliced);
  image->SetRaycastTarget(hit);
  return image;
}

engine::Text* AddText(RectTransform* rt, const std::string& text, float size, engine::Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* label = rt->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  label->SetRaycastTarget(false);
  return label;
}

template <typename B>
B* AddButton(RectTransform* rt, const SpritePtr& sprite, const std::string& caption, float size, engine::Color color) {
  Image* image = AddImage(rt, sprite, true);
  auto* button = rt->gameObject()->template AddComponent<B>();
  button->SetTargetGraphic(image);
  if (!caption.empty()) {
    engine::Text* text = AddText(Stretch("Label", rt), caption, size, color);
    if constexpr (std::is_same_v<B, QMButton>) button->buttonText = text;
  }
  return button;
}

// A horizontal or vertical bar: its track, and a filled image above it that the bar drives.
engine::ProgressBar* AddBar(RectTransform* rt, const SpritePtr& track, const SpritePtr& fill, bool vertical,
                            float speed) {
  if (track) AddImage(rt, track);
  RectTransform* fillRect = Stretch("Fill", rt);
  Image* image = AddImage(fillRect, fill);
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(vertical ? Image::FillMethod::Vertical : Image::FillMethod::Horizontal);
  image->SetFillOrigin(0);
  auto* bar = fillRect->gameObject()->AddComponent<engine::ProgressBar>();
  bar->SetFillImage(image);
  bar->SetAnimationSpeed(speed);
  return bar;
}

engine::Prefab MarkerPrefab(const ScreenValues& s) {
  return engine::Prefab("StageMarker", [s] {
    RectTransform* rt = Rect(GameObject::CreateUI("StageMarker"));
    rt->SetSizeDelta({28, 72});
    auto* marker = rt->gameObject()->AddComponent<UI::StageProgressCheckpoint>();
    marker->image = AddImage(rt, s.marker);
    marker->defaultSprite = s.marker;
    marker->activeSprite = s.markerActive;
    marker->bossSprite = s.markerBoss;
    RectTransform* tick = Element("Tick", rt, {0.5f, 0.5f}, {0, 0}, {56, 56});
    AddImage(tick, s.tick);
    marker->completeMark = tick->gameObject();
    tick->gameObject()->SetActive(false);
    return rt->gameObject();
  });
}

engine::Prefab RewardPrefab(const ScreenValues& s) {
  return engine::Prefab("Reward", [s] {
    RectTransform* rt = Rect(GameObject::CreateUI("Reward"));
    rt->SetSizeDelta({360, 110});
    auto* reward = rt->gameObject()->AddComponent<UI::Reward>();
    reward->rewardImage = AddImage(Element("Icon", rt, {0, 0.5f}, {55, 0}, {96, 96}), s.goldIcon);
    reward->rewardAmount = AddText(Element("Amount", rt, {0, 0.5f}, {130, 0}, {230, 100}, {0, 0.5f}), "x0", 80,
                                   s.textColor, engine::TextAnchor::MiddleLeft);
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

engine::ParticleSystem* Confetti(RectTransform* parent, const ScreenValues& s) {
  RectTransform* rt = Element("Confetti", parent, {0.5f, 0.72f}, {0, 0}, {10, 10});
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
    p->SetStartSpeed(520.0f);
    p->SetStartSize(22.0f);
    p->SetStartColor(colours[i]);
    p->SetSprite(s.confetti);
    p->SetRandomSeed(static_cast<std::uint32_t>(17 + i * 31));
    if (!root) root = p;
  }
  return root;
}

}  // namespace

GameHud::Parts GameHud::Build(const SceneData& data) {
  const ScreenValues& s = data.screens;
  const engine::Color text = s.textColor;
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  Transform* root = canvasObject->transform();
  auto* ui = canvasObject->AddComponent<Managers::UIManager>();

  // The main screen's top panel first: it is never hidden, so the oldest safe area, which watches
  // the screen for the others, always runs.
  RectTransform* top = SafePanel("Top Panel", root, canvas);

  // The game screen: the stage bar at the right edge and, at the bottom, the food bar with the
  // countdown of the next free meal. Its own rectangle catches no touch, so the joystick works
  // everywhere between the controls. It keeps to the safe area, as do the main screen's top and
  // bottom panels and the pop-ups' panels.
  RectTransform* game = SafePanel("Game Screen", root, canvas);
  ui->gameScreen = game->gameObject();

  RectTransform* stage = Element("Stage Progress", game, {1, 0.5f}, {-70, 80}, {48, 900});
  auto* progress = stage->gameObject()->AddComponent<UI::StageProgressBar>();
  // Filled from the bottom: its top edge comes down as the colony goes down the stage.
  progress->progressBar = AddBar(stage, s.barBackground, s.barFill, true, 0.0f);
  progress->background = stage->gameObject()->GetComponent<Image>();
  progress->checkpointRef = MarkerPrefab(s);
  ui->stageProgressBar = progress;
  stage->gameObject()->SetActive(false);

  RectTransform* food = Element("Food", game, {0.5f, 0}, {0, 250}, {560, 150});
  auto* spawner = food->gameObject()->AddComponent<UI::AntSpawner>();
  RectTransform* foodIcon = Element("Food Icon", food, {0, 0.5f}, {40, 10}, {96, 96});
  AddImage(foodIcon, s.foodIcon);
  ui->bottomFoodIcon = foodIcon;
  spawner->antFoodProgressBar = AddBar(Element("Food Bar", food, {0, 0.5f}, {100, 20}, {400, 40}, {0, 0.5f}),
                                       s.foodBar, s.foodBarFill, false, 3.0f);
  spawner->antCountProgressBar =
      AddBar(Element("Countdown", food, {0, 0.5f}, {100, -22}, {400, 20}, {0, 0.5f}), nullptr, s.countdownFill, false, 0.0f);
  spawner->antFoodText = AddText(Element("Food Text", food, {0, 0.5f}, {300, 20}, {400, 40}), "0/0", 34, text);
  ui->antSpawner = spawner;
  food->gameObject()->SetActive(false);

  // The main screen's top: settings, stage title, gold; then the footer with the two buttons.
  auto* settings = AddButton<QMButton>(Element("Settings Button", top, {0, 1}, {100, -110}, {128, 128}), s.settingsIcon,
                                       "", 0, text);
  ui->settingsButton = settings;

  ui->stageText = AddText(Element("Stage Title", top, {0.5f, 1}, {0, -300}, {800, 120}), "Stage 1", 96, text);

  RectTransform* gold = Element("Gold", top, {1, 1}, {-190, -110}, {300, 100});
  AddImage(gold, s.panel);
  RectTransform* goldIcon = Element("Gold Icon", gold, {0, 0.5f}, {50, 0}, {84, 84});
  AddImage(goldIcon, s.goldIcon);
  ui->topGoldIcon = goldIcon;
  ui->goldText = AddText(Element("Gold Text", gold, {0, 0.5f}, {110, 0}, {180, 80}, {0, 0.5f}), "0", 56, text,
                         engine::TextAnchor::MiddleLeft);

  RectTransform* bottom = SafePanel("Bottom Panel", root, canvas);
  RectTransform* footer = Element("Footer", bottom, {0.5f, 0}, {0, 0}, {1080, 560}, {0.5f, 0});
  ui->footerObject = footer->gameObject();
  ui->startButton = AddButton<QMButton>(Element("Start Button", footer, {0.5f, 0}, {0, 420}, {560, 180}), s.button,
                                        "PLAY", 84, text);
  ui->upgradeButton = AddButton<QMButton>(Element("Upgrade Button", footer, {0.5f, 0}, {0, 200}, {440, 140}),
                                          s.buttonBlue, "Upgrades", 56, text);

  // The shop: one entry per upgrade, and a back button that returns to the game screen.
  RectTransform* shop = Stretch("Upgrade Screen", root);
  AddImage(shop, nullptr, true)->SetColor(s.dimColor);
  RectTransform* shopPanel = Element("Panel", SafePanel("Safe Area", shop, canvas), {0.5f, 0.5f}, {0, 0}, {940, 1400});
  AddImage(shopPanel, s.panel);
  AddText(Element("Title", shopPanel, {0.5f, 1}, {0, -100}, {800, 120}), "Upgrades", 84, text);
  using Type = UI::UpgradeButton::UpgradeType;
  const Type types[] = {Type::AntCount, Type::MealProduction, Type::GoldMultiplier, Type::MealMultiplier};
  for (int i = 0; i < 4; ++i) {
    RectTransform* row = Element("Entry", shopPanel, {0.5f, 1}, {0, -300.0f - 230.0f * static_cast<float>(i)}, {860, 200});
    AddImage(row, s.shopEntry);
    auto* entry = row->gameObject()->AddComponent<UI::UpgradeButton>();
    entry->upgradeType = types[i];
    entry->antCountIcon = s.upgradeAnts;
    entry->mealProductionIcon = s.upgradeProduction;
    entry->goldMultiplierIcon = s.upgradeGold;
    entry->mealMultiplierIcon = s.upgradeMeal;
    entry->upgradeIcon = AddImage(Element("Icon", row, {0, 0.5f}, {100, 0}, {128, 128}), nullptr);
    entry->upgradeTypeText =
        AddText(Element("Title", row, {0, 0.5f}, {190, 30}, {360, 70}, {0, 0.5f}), "", 54, text, engine::TextAnchor::MiddleLeft);
    entry->upgradeBonusText =
        AddText(Element("Bonus", row, {0, 0.5f}, {190, -35}, {360, 60}, {0, 0.5f}), "", 44, {0.7f, 1.0f, 0.6f},
                engine::TextAnchor::MiddleLeft);
    RectTransform* buy = Element("Buy", row, {1, 0.5f}, {-150, 0}, {260, 130});
    entry->upgradeButton = AddButton<QMButton>(buy, s.button, "", 0, text);
    AddImage(Element("Gold", buy, {0, 0.5f}, {55, 4}, {64, 64}), s.goldIcon);
    entry->upgradeCostText = AddText(Element("Cost", buy, {0, 0.5f}, {160, 4}, {150, 70}), "", 50, text);
    entry->upgradeButton->buttonText = entry->upgradeCostText;
    ui->upgradeButtons.push_back(entry);
  }
  auto* back = AddButton<engine::Button>(Element("Back Button", shopPanel, {0.5f, 0}, {0, 140}, {440, 140}), s.button,
                                         "Back", 56, text);
  engine::Ref<Managers::UIManager> uiRef(ui);
  back->onClick.AddListener([uiRef] {
    if (uiRef) uiRef->ShowGameScreen(true);
  });
  ui->upgradeScreen = shop->gameObject();
  shop->gameObject()->SetActive(false);

  // The settings pop-up: the sound and haptics switches, the privacy link outside a run or the
  // way back to the menu during one, and the close button. Below the end screen, which a return
  // to the menu opens over it.
  RectTransform* pop = Stretch("Settings", root);
  auto* settingsPopUp = pop->gameObject()->AddComponent<UI::SettingsController>();
  AddImage(pop, nullptr, true)->SetColor(s.dimColor);
  RectTransform* popPanel = Element("Panel", SafePanel("Safe Area", pop, canvas), {0.5f, 0.5f}, {0, 0}, {860, 1000});
  AddImage(popPanel, s.panel);
  AddText(Element("Title", popPanel, {0.5f, 1}, {0, -100}, {800, 120}), "Settings", 84, text);
  auto switchRow = [&](const char* name, float y, engine::Ref<engine::Image>& icon, engine::Ref<engine::Button>& button,
                       engine::Ref<engine::Text>& state) {
    RectTransform* row = Element(name, popPanel, {0.5f, 1}, {0, y}, {760, 150});
    icon = AddImage(Element("Icon", row, {0, 0.5f}, {70, 0}, {112, 112}), nullptr);
    AddText(Element("Name", row, {0, 0.5f}, {150, 0}, {300, 80}, {0, 0.5f}), name, 56, text, engine::TextAnchor::MiddleLeft);
    button = AddButton<engine::Button>(Element("Switch", row, {1, 0.5f}, {-130, 0}, {240, 120}), s.button, "", 0, text);
    state = AddText(Stretch("State", button->transform()), "ON", 50, text);
  };
  switchRow("Sound", -280, settingsPopUp->soundIcon, settingsPopUp->setSoundButton, settingsPopUp->soundActiveText);
  switchRow("Haptics", -450, settingsPopUp->hapticIcon, settingsPopUp->setHapticButton, settingsPopUp->hapticActiveText);
  settingsPopUp->onButtonSprite = s.button;
  settingsPopUp->offButtonSprite = s.buttonGrey;
  settingsPopUp->soundActiveIcon = s.soundOn;
  settingsPopUp->soundMutedIcon = s.soundOff;
  settingsPopUp->hapticActiveIcon = s.hapticOn;
  settingsPopUp->hapticMutedIcon = s.hapticOff;
  settingsPopUp->privacyPolicyUrl = s.privacyPolicyUrl;
  settingsPopUp->privacyPolicyButton = AddButton<engine::Button>(
      Element("Privacy Button", popPanel, {0.5f, 0}, {0, 330}, {520, 130}), s.buttonBlue, "Privacy Policy", 50, text);
  settingsPopUp->returnToMenuButton = AddButton<engine::Button>(
      Element("Menu Button", popPanel, {0.5f, 0}, {0, 330}, {520, 130}), s.buttonBlue, "Main Menu", 50, text);
  settingsPopUp->exitButton =
      AddButton<engine::Button>(Element("Close Button", popPanel, {0.5f, 0}, {0, 150}, {440, 140}), s.button, "Close", 56, text);
  auto* popAnimator = pop->gameObject()->AddComponent<engine::Animator>();
  popAnimator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  popAnimator->SetRuntimeAnimatorController(ShowAnimation("Safe Area/Panel"));
  settingsPopUp->settingsAnimation = popAnimator;
  ui->settingsController = settingsPopUp;
  pop->gameObject()->SetActive(false);

  // The end screen: a dimmer that takes every touch, the ribbon with the title, the run's reward
  // line, the continue button, and confetti for a victory.
  RectTransform* end = Stretch("End Screen", root);
  auto* endGame = end->gameObject()->AddComponent<UI::EndGameController>();
  AddImage(Stretch("Dim", end), nullptr, true)->SetColor(s.dimColor);
  RectTransform* panel = Element("Panel", end, {0.5f, 0.5f}, {0, 40}, {900, 1000});
  AddImage(panel, s.panel);
  RectTransform* ribbon = Element("Ribbon", panel, {0.5f, 1}, {0, -40}, {860, 240});
  endGame->victoryRibbon = AddImage(ribbon, s.ribbonVictory);
  endGame->victoryRibbonSprite = s.ribbonVictory;
  endGame->defeatRibbonSprite = s.ribbonDefeat;
  endGame->victoryText = AddText(Element("Title", ribbon, {0.5f, 0.5f}, {0, 14}, {800, 140}), "Victory!", 100, text);
  RectTransform* rewards = Element("Rewards", panel, {0.5f, 0.5f}, {0, 30}, {360, 110});
  endGame->rewardsParent = rewards;
  endGame->rewardTemplate = RewardPrefab(s);
  endGame->continueButton = AddButton<engine::Button>(Element("Continue Button", panel, {0.5f, 0}, {0, 170}, {520, 170}),
                                                      s.button, "Continue", 72, text);
  endGame->confettiParticle = Confetti(end, s);
  auto* animator = end->gameObject()->AddComponent<engine::Animator>();
  animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  animator->SetRuntimeAnimatorController(ShowAnimation());
  endGame->endGameAnimation = animator;
  ui->endGameController = endGame;
  end->gameObject()->SetActive(false);

  // Over everything until the publisher's SDK reports ready.
  RectTransform* waiting = Stretch("Waiting Screen", root);
  AddImage(waiting, nullptr, true)->SetColor({0.10f, 0.06f, 0.03f, 1.0f});
  AddImage(Element("Splash", waiting, {0.5f, 0.5f}, {0, 0}, {1080, 1920}), s.splash);
  AddText(Element("Loading", waiting, {0.5f, 0}, {0, 200}, {800, 80}), "Loading...", 48, text);
  return {waiting->gameObject(), ui};
}

}  // namespace Tunnelwick::App
