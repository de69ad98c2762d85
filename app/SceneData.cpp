#include "app/SceneData.h"

#include <cmath>
#include <string>

#include "engine/assets/JsonReader.h"

namespace Tunnelwick::App {
namespace {

using engine::JsonReader;
using Sprites = std::map<std::string, SpritePtr>;

float Positive(const JsonReader& node) {
  float v = node.Float();
  if (!(v > 0.0f)) node.Fail("must be more than 0");
  return v;
}

float NotNegative(const JsonReader& node) {
  float v = node.Float();
  if (v < 0.0f) node.Fail("must not be negative");
  return v;
}

int AtLeast(const JsonReader& node, int least) {
  int v = node.Int();
  if (v < least) node.Fail("must be at least " + std::to_string(least));
  return v;
}

engine::Color ReadColor(const JsonReader& node) {
  if (node.Size() != 3 && node.Size() != 4) node.Fail("expected [r, g, b] or [r, g, b, a], each 0 to 1");
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < node.Size(); ++i) {
    c[i] = node[i].Float();
    if (c[i] < 0.0f || c[i] > 1.0f) node[i].Fail("must be between 0 and 1");
  }
  return {c[0], c[1], c[2], c[3]};
}

engine::Vector2 ReadPoint(const JsonReader& node) {
  if (node.Size() != 2) node.Fail("expected [x, y]");
  return {node[0].Float(), node[1].Float()};
}

SpritePtr ReadSpriteDef(const JsonReader& node) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = node["name"].String();
  sprite->texture = node["texture"].String();
  if (sprite->texture.empty()) node["texture"].Fail("a sprite needs a texture");
  JsonReader size = node["size"];
  if (size.Size() != 2) size.Fail("expected [width, height] in pixels");
  int w = size[0].Int(), h = size[1].Int();
  if (w <= 0 || h <= 0) size.Fail("a sprite's size must be positive");
  sprite->rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  sprite->pixelsPerUnit = Positive(node["pixelsPerUnit"]);
  if (auto border = node.Find("border")) {
    if (border->Size() != 4) border->Fail("expected [left, bottom, right, top] in pixels");
    sprite->border = {NotNegative((*border)[0]), NotNegative((*border)[1]), NotNegative((*border)[2]),
                      NotNegative((*border)[3])};
    if (sprite->border.left + sprite->border.right > w || sprite->border.bottom + sprite->border.top > h)
      border->Fail("the border is wider than the sprite");
  }
  return sprite;
}

SpritePtr Named(const Sprites& sprites, const JsonReader& node) {
  auto it = sprites.find(node.String());
  if (it == sprites.end()) node.Fail("no sprite is named \"" + node.String() + "\" in sprites");
  return it->second;
}

AntValues ReadAnt(const JsonReader& node, const Sprites& sprites) {
  return AntValues{.maxSpeed = Positive(node["maxSpeed"]),
                   .seekForce = Positive(node["seekForce"]),
                   .seekRadius = Positive(node["seekRadius"]),
                   .avoidForce = Positive(node["avoidForce"]),
                   .avoidRadius = Positive(node["avoidRadius"]),
                   .attackRadius = Positive(node["attackRadius"]),
                   .sprite = Named(sprites, node["sprite"]),
                   .colliderSize = Positive(node["colliderSize"]),
                   .dustColor = ReadColor(node["dustColor"]),
                   .deathColor = ReadColor(node["deathColor"])};
}

// `initialAntCount` is the level's to give for enemies and the boss.
ColonyValues ReadColony(const JsonReader& node, const Sprites& sprites, bool hasInitialCount) {
  ColonyValues c{};
  c.initialAntCount = hasInitialCount ? AtLeast(node["initialAntCount"], 1) : 0;
  c.antLimit = AtLeast(node["antLimit"], 1);
  c.powerIndicateLimit = AtLeast(node["powerIndicateLimit"], 0);
  c.speed = NotNegative(node["speed"]);
  c.attackRadius = Positive(node["attackRadius"]);
  c.ant = ReadAnt(node["ant"], sprites);
  c.labelSize = Positive(node["labelSize"]);
  c.labelColor = ReadColor(node["labelColor"]);
  return c;
}

EnemyValues ReadEnemy(const JsonReader& node, const Sprites& sprites) {
  return {ReadColony(node, sprites, false), Positive(node["seekForce"]), Positive(node["noticeRadius"])};
}

FlightValues ReadFlight(const JsonReader& node, const Sprites& sprites) {
  return {Named(sprites, node["sprite"]), Positive(node["duration"]), NotNegative(node["delay"]),
          Positive(node["hudScale"])};
}

WaveDef ReadWave(const JsonReader& node) {
  WaveDef w;
  w.name = node["name"].String();
  w.startY = node["startY"].Float();
  w.endY = node["endY"].Float();
  if (!(w.endY < w.startY)) node["endY"].Fail("the end line must lie below the start line");
  auto inside = [&](const JsonReader& at) {
    engine::Vector2 p = ReadPoint(at);
    if (p.y > w.startY || p.y < w.endY) at.Fail("lies outside the wave, between startY and endY");
    return p;
  };
  auto each = [&](const char* field, auto read) {
    if (auto list = node.Find(field))
      for (std::size_t i = 0; i < list->Size(); ++i) read((*list)[i]);
  };
  each("foods", [&](const JsonReader& f) { w.foods.push_back({inside(f["at"]), AtLeast(f["value"], 1)}); });
  each("gates", [&](const JsonReader& g) { w.gates.push_back({inside(g["at"]), AtLeast(g["multiplier"], 1)}); });
  each("rocks", [&](const JsonReader& r) {
    w.rocks.push_back({inside(r["at"]), AtLeast(r["power"], 1), AtLeast(r["gold"], 0), false});
  });
  each("obstacles", [&](const JsonReader& r) { w.rocks.push_back({inside(r["at"]), AtLeast(r["power"], 1), 0, true}); });
  each("enemies", [&](const JsonReader& e) { w.enemies.push_back({inside(e["at"]), AtLeast(e["ants"], 1)}); });
  return w;
}

HandValues ReadHand(const JsonReader& node, const Sprites& sprites) {
  HandValues h{};
  h.sprite = Named(sprites, node["sprite"]);
  h.tip = ReadPoint(node["tip"]);
  if (h.tip.x < 0.0f || h.tip.y < 0.0f || h.tip.x > h.sprite->rect.width || h.tip.y > h.sprite->rect.height)
    node["tip"].Fail("must lie inside the sprite");
  h.tapScale = Positive(node["tapScale"]);
  JsonReader keys = node["tapCurve"];
  if (keys.Size() < 2) keys.Fail("a tap needs at least two keys, [time, value] from time 0 to 1");
  std::vector<engine::Keyframe> frames;
  for (std::size_t i = 0; i < keys.Size(); ++i) {
    JsonReader key = keys[i];
    if (key.Size() != 2 && key.Size() != 4) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
    engine::Keyframe f{key[0].Float(), key[1].Float(), 0.0f, 0.0f};
    if (key.Size() == 4) f.inTangent = key[2].Float(), f.outTangent = key[3].Float();
    if (f.time < 0.0f || f.time > 1.0f) key[0].Fail("must be between 0 and 1");
    if (!frames.empty() && !(f.time > frames.back().time)) key[0].Fail("keys must follow each other in time");
    frames.push_back(f);
  }
  h.tapCurve = engine::AnimationCurve(std::move(frames));
  return h;
}

ScreenRatioValues ReadScreenRatio(const JsonReader& node) {
  ScreenRatioValues r{Positive(node["wideValue"]), Positive(node["normalValue"]), Positive(node["longValue"]),
                      Positive(node["longestValue"]), node["listener"].String()};
  if (r.listener != ScreenRatioValues::kHandleScreenRatio)
    node["listener"].Fail(std::string("names no listener; the one there is: ") + ScreenRatioValues::kHandleScreenRatio);
  return r;
}

}  // namespace

StageDef SceneData::LoadStage(const JsonReader& doc) {
  StageDef stage;
  stage.name = doc["name"].String();
  JsonReader waves = doc["waves"];
  if (waves.Size() == 0) waves.Fail("a stage needs at least one wave");
  for (std::size_t i = 0; i < waves.Size(); ++i) stage.waves.push_back(ReadWave(waves[i]));
  stage.bossAnts = AtLeast(doc["boss"]["ants"], 1);
  return stage;
}

std::shared_ptr<const SceneData> SceneData::Load(const std::filesystem::path& assetRoot) {
  JsonReader doc = JsonReader::Load(assetRoot / "Scenes/Game.json");
  auto d = std::make_shared<SceneData>();
  d->assetRoot = assetRoot;

  Sprites sprites;
  JsonReader list = doc["sprites"];
  for (std::size_t i = 0; i < list.Size(); ++i) {
    SpritePtr s = ReadSpriteDef(list[i]);
    if (!sprites.emplace(s->name, s).second) list[i]["name"].Fail("a second sprite of this name");
  }

  JsonReader camera = doc["camera"];
  d->orthographicSize = Positive(camera["orthographicSize"]);
  d->background = ReadColor(camera["backgroundColor"]);

  JsonReader background = doc["background"];
  float ppu = Positive(background["pixelsPerUnit"]);
  auto tileSprite = [](const JsonReader& node, const char* name, float ppu) {
    JsonReader size = node["size"];
    if (size.Size() != 2) size.Fail("expected [width, height] in pixels");
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->texture = node["texture"].String();
    s->rect = {0.0f, 0.0f, static_cast<float>(AtLeast(size[0], 1)), static_cast<float>(AtLeast(size[1], 1))};
    s->pixelsPerUnit = ppu;
    return SpritePtr(s);
  };
  d->topTile = tileSprite(background["top"], "SoilTop", ppu);
  d->tile = tileSprite(background["tile"], "Soil", ppu);
  d->backgroundOrder = background["sortingOrder"].Int();

  JsonReader joystick = doc["joystick"];
  float stickPpu = Positive(joystick["pixelsPerUnit"]);
  d->ring = tileSprite(joystick["ring"], "JoystickRing", stickPpu);
  d->knob = tileSprite(joystick["knob"], "JoystickKnob", stickPpu);
  JsonReader screen = joystick["referenceScreen"];
  if (screen.Size() != 2) screen.Fail("expected [width, height] in pixels");
  d->referenceScreen = {AtLeast(screen[0], 1), AtLeast(screen[1], 1)};
  d->referenceRadius = Positive(joystick["referenceRadius"]);
  d->deadZone = joystick["deadZone"].Float();
  if (d->deadZone < 0.0f || d->deadZone > 1.0f) joystick["deadZone"].Fail("must be between 0 and 1");
  d->multiplier = joystick["multiplier"].Float();
  d->dynamic = joystick["dynamic"].Bool();
  d->joystickOrder = joystick["sortingOrder"].Int();

  JsonReader player = doc["player"];
  d->player.colony = ReadColony(player, sprites, true);
  d->player.screenEdgeOffset = player["screenEdgeOffset"].Float();
  if (d->player.screenEdgeOffset < 0.0f || d->player.screenEdgeOffset >= 1.0f)
    player["screenEdgeOffset"].Fail("must be at least 0 and below 1");
  d->player.spawnPoint = ReadPoint(player["spawnPoint"]);
  d->enemy = ReadEnemy(doc["enemy"], sprites);
  d->boss = ReadEnemy(doc["boss"], sprites);

  JsonReader trail = doc["trail"];
  d->trail = {Positive(trail["pointDistance"]), Positive(trail["width"]), ReadColor(trail["color"]),
              trail["sortingOrder"].Int()};

  JsonReader el = doc["elements"];
  ElementValues& e = d->elements;
  e.food = Named(sprites, el["food"]);
  e.gate = Named(sprites, el["gate"]);
  e.rock = Named(sprites, el["rock"]);
  e.obstacle = Named(sprites, el["obstacle"]);
  e.labelFrame = Named(sprites, el["labelFrame"]);
  e.checkpoint = Named(sprites, el["checkpoint"]);
  e.alert = Named(sprites, el["alert"]);
  e.spark = Named(sprites, el["spark"]);
  e.foodSize = Positive(el["foodSize"]);
  e.gateWidth = Positive(el["gateWidth"]);
  e.gateHeight = Positive(el["gateHeight"]);
  e.rockSize = Positive(el["rockSize"]);
  e.labelSize = Positive(el["labelSize"]);
  e.foodReward = ReadFlight(el["foodReward"], sprites);
  e.goldReward = ReadFlight(el["goldReward"], sprites);
  e.foodEffect = ReadColor(el["foodEffect"]);
  e.rockEffect = ReadColor(el["rockEffect"]);
  e.obstacleEffect = ReadColor(el["obstacleEffect"]);
  e.sortingOrder = el["sortingOrder"].Int();

  JsonReader sc = doc["screens"];
  ScreenValues& s = d->screens;
  struct Field {
    const char* name;
    SpritePtr* sprite;
  };
  for (Field f : {Field{"button", &s.button}, {"buttonBlue", &s.buttonBlue}, {"settingsIcon", &s.settingsIcon},
                  {"goldIcon", &s.goldIcon}, {"foodIcon", &s.foodIcon}, {"panel", &s.panel},
                  {"ribbonVictory", &s.ribbonVictory}, {"ribbonDefeat", &s.ribbonDefeat}, {"confetti", &s.confetti},
                  {"barBackground", &s.barBackground}, {"barFill", &s.barFill}, {"marker", &s.marker},
                  {"markerActive", &s.markerActive}, {"markerBoss", &s.markerBoss}, {"tick", &s.tick},
                  {"foodBar", &s.foodBar}, {"foodBarFill", &s.foodBarFill}, {"countdownFill", &s.countdownFill},
                  {"splash", &s.splash}, {"buttonGrey", &s.buttonGrey}, {"soundOn", &s.soundOn},
                  {"soundOff", &s.soundOff}, {"hapticOn", &s.hapticOn}, {"hapticOff", &s.hapticOff},
                  {"upgradeAnts", &s.upgradeAnts}, {"upgradeProduction", &s.upgradeProduction},
                  {"upgradeGold", &s.upgradeGold}, {"upgradeMeal", &s.upgradeMeal}, {"shopEntry", &s.shopEntry}})
    *f.sprite = Named(sprites, sc[f.name]);
  s.textColor = ReadColor(sc["textColor"]);
  s.dimColor = ReadColor(sc["dimColor"]);
  s.privacyPolicyUrl = sc["privacyPolicyUrl"].String();
  d->hand = ReadHand(doc["tutorialHand"], sprites);
  d->screenRatio = ReadScreenRatio(doc["screenRatio"]);

  // Checked now by name only; the files are read when the scene is built.
  d->sounds = std::make_shared<const JsonReader>(doc["sounds"]);
  d->tables = std::make_shared<const TuningData::TuningTables>(TuningData::TuningTables::Load(assetRoot));

  JsonReader levels = doc["levels"];
  d->tutorial = LoadStage(JsonReader::Load(assetRoot / levels["tutorial"].String()));
  JsonReader stages = levels["stages"];
  if (stages.Size() == 0) stages.Fail("the game needs at least one stage");
  for (std::size_t i = 0; i < stages.Size(); ++i) d->stages.push_back(LoadStage(JsonReader::Load(assetRoot / stages[i].String())));
  return d;
}

}  // namespace Tunnelwick::App
