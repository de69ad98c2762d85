/*
 * Reads the scene file, and the level files it names, into one SceneData, checking ranges and
 * names on the way so that the builders need not check them again. The sprite list comes first and
 * becomes a map by name; later blocks look their sprites up in it and share them. The map itself
 * is dropped when loading ends, while the sprites live on in the values that hold them. Each block
 * has its own reader, built from a few helpers that fix the range for a kind of number.
 */
#include "app/SceneData.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "engine/assets/JsonReader.h"

namespace Tunnelwick::App {
namespace {

using engine::JsonReader;
using L = SceneData::Limits;
using Sprites = std::map<std::string, SpritePtr>;

// This and the one-line helpers below tie a kind of number to one range, so a changed limit
// reaches every field read through them.
float Length(const JsonReader& node) { return node.Float(L::kMinSize, L::kMaxSize); }
float Speed(const JsonReader& node) { return node.Float(L::kMinSpeed, L::kMaxSpeed); }
float Force(const JsonReader& node) { return node.Float(L::kMinForce, L::kMaxForce); }
// The only range here besides Order that is the same on both sides of zero.
float Coordinate(const JsonReader& node) { return node.Float(-L::kDistance, L::kDistance); }
float PixelsPerUnit(const JsonReader& node) { return node.Float(L::kMinPixelsPerUnit, L::kMaxPixelsPerUnit); }
float Scale(const JsonReader& node) { return node.Float(L::kMinScale, L::kMaxScale); }
// At least 1, so a sprite's rectangle never has an empty side.
int Pixels(const JsonReader& node) { return node.Int(1, L::kPixels); }
int Order(const JsonReader& node) { return node.Int(-L::kOrder, L::kOrder); }

// Alpha is 1 unless a fourth number gives it: [0.2, 0.4, 0.6] is opaque.
engine::Color ReadColor(const JsonReader& node) {
  if (node.Size() != 3 && node.Size() != 4) node.Fail("expected [r, g, b] or [r, g, b, a], each 0 to 1");
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < node.Size(); ++i) c[i] = node[i].Float(0.0f, 1.0f);
  return {c[0], c[1], c[2], c[3]};
}

// The length is checked first, so a third number is an error and not ignored.
engine::Vector2 ReadPoint(const JsonReader& node) {
  if (node.Size() != 2) node.Fail("expected [x, y]");
  return {Coordinate(node[0]), Coordinate(node[1])};
}

// The rectangle starts at 0, 0 and takes its size from the file, not from the picture, which is
// not opened here.
SpritePtr ReadSpriteDef(const JsonReader& node) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = node["name"].String();
  sprite->texture = node["texture"].String();
  if (sprite->texture.empty()) node["texture"].Fail("a sprite needs a texture");
  JsonReader size = node["size"];
  if (size.Size() != 2) size.Fail("expected [width, height] in pixels");
  int w = Pixels(size[0]), h = Pixels(size[1]);
  sprite->rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  sprite->pixelsPerUnit = PixelsPerUnit(node["pixelsPerUnit"]);
  // Optional; without it the sprite keeps its default border. The four sides come in the order
  // left, bottom, right, top.
  if (auto border = node.Find("border")) {
    if (border->Size() != 4) border->Fail("expected [left, bottom, right, top] in pixels");
    auto side = [&](std::size_t i) { return (*border)[i].Float(0.0f, static_cast<float>(L::kPixels)); };
    sprite->border = {side(0), side(1), side(2), side(3)};
    // Opposite sides may meet but not overlap: on a sprite 64 wide, 32 and 32 pass, while 40 and
    // 30 make 70 and fail.
    if (sprite->border.left + sprite->border.right > w || sprite->border.bottom + sprite->border.top > h)
      border->Fail("the border is wider than the sprite");
  }
  return sprite;
}

// Fields that name the same sprite get the same object, not copies. An unknown name fails at the
// field that uses it, which is where the mistake is easiest to find.
SpritePtr Named(const Sprites& sprites, const JsonReader& node) {
  auto it = sprites.find(node.String());
  if (it == sprites.end()) node.Fail("no sprite is named \"" + node.String() + "\" in sprites");
  return it->second;
}

// Designated initialisers must follow the order in which AntValues declares its members, so a
// field moved there has to move here too.
AntValues ReadAnt(const JsonReader& node, const Sprites& sprites) {
  return AntValues{.maxSpeed = Speed(node["maxSpeed"]),
                   .seekForce = Force(node["seekForce"]),
                   .seekRadius = Length(node["seekRadius"]),
                   .avoidForce = Force(node["avoidForce"]),
                   .avoidRadius = Length(node["avoidRadius"]),
                   .attackRadius = Length(node["attackRadius"]),
                   .sprite = Named(sprites, node["sprite"]),
                   .colliderSize = Length(node["colliderSize"]),
                   .dustColor = ReadColor(node["dustColor"]),
                   .deathColor = ReadColor(node["deathColor"])};
}

// `initialAntCount` is the level's to give for enemies and the boss.
ColonyValues ReadColony(const JsonReader& node, const Sprites& sprites, bool hasInitialCount) {
  ColonyValues c{};
  // Without an initial count the field isn't read at all and stays 0; the number of ants then
  // comes from elsewhere, as the level's `ants` does.
  c.initialAntCount = hasInitialCount ? node["initialAntCount"].Int(1, L::kAnts) : 0;
  c.antLimit = node["antLimit"].Int(1, L::kVisibleAnts);
  c.powerIndicateLimit = node["powerIndicateLimit"].Int(0, L::kAnts);
  // Read from 0 upwards rather than through Speed, whose lower bound is L::kMinSpeed.
  c.speed = node["speed"].Float(0.0f, L::kMaxSpeed);
  c.attackRadius = Length(node["attackRadius"]);
  c.ant = ReadAnt(node["ant"], sprites);
  c.labelSize = Length(node["labelSize"]);
  c.labelColor = ReadColor(node["labelColor"]);
  c.labelOutlineWidth = Length(node["labelOutlineWidth"]);
  c.labelOutlineColor = ReadColor(node["labelOutlineColor"]);
  return c;
}

// Serves both the `enemy` and the `boss` block, which therefore have the same fields. The values
// are matched to EnemyValues by position.
EnemyValues ReadEnemy(const JsonReader& node, const Sprites& sprites) {
  return {ReadColony(node, sprites, false), Force(node["seekForce"]), Length(node["noticeRadius"])};
}

// The delay may be 0, but the duration has a lower bound of its own, L::kMinSeconds.
FlightValues ReadFlight(const JsonReader& node, const Sprites& sprites) {
  return {Named(sprites, node["sprite"]), node["duration"].Float(L::kMinSeconds, L::kMaxSeconds),
          node["delay"].Float(0.0f, L::kMaxSeconds), node["hudScale"].Float(L::kMinScale, L::kMaxScale)};
}

// Goes through the kinds in table order, so the wave's elements end up grouped by kind (foods,
// then gates, and so on) whatever the order of the lists in the file. Within one kind they keep
// the file's order.
WaveDef ReadWave(const JsonReader& node) {
  WaveDef w;
  w.name = node["name"].String();
  w.startY = Coordinate(node["startY"]);
  w.endY = Coordinate(node["endY"]);
  // Lower means a smaller y: 10 to -20 is a wave, and equal lines are refused too, so a wave
  // always has some height.
  if (!(w.endY < w.startY)) node["endY"].Fail("the end line must lie below the start line");
  const std::vector<ElementKind>& kinds = ElementKinds();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    auto list = node.Find(kinds[kind].list);
    // A missing list just means the wave has none of that kind.
    if (!list) continue;
    for (std::size_t i = 0, n = list->Size(kinds[kind].most); i < n; ++i) {
      JsonReader entry = (*list)[i];
      JsonReader at = entry["at"];
      // Stores the row's index, by which the builder can later be found in the same table.
      ElementDef element{kind, ReadPoint(at), {}};
      // The lines themselves count as inside: between 10 and -20, a y of 10 passes and 10.5 fails.
      // Only y is held to the wave; x has just the general coordinate range.
      if (element.at.y > w.startY || element.at.y < w.endY) at.Fail("lies outside the wave, between startY and endY");
      // Pushed in the order the row names them, because the builders pick them out by index. Every
      // number is required, even one that may be 0.
      for (const ElementKind::Number& number : kinds[kind].numbers)
        element.numbers.push_back(entry[number.field].Int(number.least, number.most));
      w.elements.push_back(std::move(element));
    }
  }
  return w;
}

// The sprite must be read before the tip, since the tip is checked against the sprite's size in
// pixels.
HandValues ReadHand(const JsonReader& node, const Sprites& sprites) {
  HandValues h{};
  h.sprite = Named(sprites, node["sprite"]);
  h.tip = ReadPoint(node["tip"]);
  // The edges are allowed: on a sprite 100 wide an x of 100 passes and 101 fails.
  if (h.tip.x < 0.0f || h.tip.y < 0.0f || h.tip.x > h.sprite->rect.width || h.tip.y > h.sprite->rect.height)
    node["tip"].Fail("must lie inside the sprite");
  h.tapScale = Scale(node["tapScale"]);
  JsonReader keys = node["tapCurve"];
  if (keys.Size(L::kCurveKeys) < 2) keys.Fail("a tap needs at least two keys, [time, value] from time 0 to 1");
  std::vector<engine::Keyframe> frames;
  for (std::size_t i = 0; i < keys.Size(); ++i) {
    JsonReader key = keys[i];
    if (key.Size() != 2 && key.Size() != 4) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
    // A key of two numbers keeps both tangents at 0, so the curve is flat at that key; the long
    // form gives the slopes before and after it.
    engine::Keyframe f{key[0].Float(0.0f, 1.0f), key[1].Float(-L::kMaxScale, L::kMaxScale), 0.0f, 0.0f};
    if (key.Size() == 4)
      f.inTangent = key[2].Float(-L::kMaxSlope, L::kMaxSlope), f.outTangent = key[3].Float(-L::kMaxSlope, L::kMaxSlope);
    // Times must strictly rise: 0, 0.5, 0.5 fails at the third key. Two keys at one time would
    // leave no span to interpolate over.
    if (!frames.empty() && !(f.time > frames.back().time)) key[0].Fail("keys must follow each other in time");
    frames.push_back(f);
  }
  h.tapCurve = engine::AnimationCurve(std::move(frames));
  return h;
}

// The four values are matched to the struct by position. The listener is compared with the one
// name known here, so a misspelt one fails at start-up.
ScreenRatioValues ReadScreenRatio(const JsonReader& node) {
  ScreenRatioValues r{Scale(node["wideValue"]), Scale(node["normalValue"]), Scale(node["longValue"]),
                      Scale(node["longestValue"]), node["listener"].String()};
  if (r.listener != ScreenRatioValues::kHandleScreenRatio)
    node["listener"].Fail(std::string("names no listener; the one there is: ") + ScreenRatioValues::kHandleScreenRatio);
  return r;
}

// The map's key is the sprite's own name, which is what the other blocks refer to.
Sprites ReadSprites(const JsonReader& list) {
  Sprites sprites;
  for (std::size_t i = 0, n = list.Size(L::kSprites); i < n; ++i) {
    SpritePtr s = ReadSpriteDef(list[i]);
    // emplace leaves the first sprite in place and reports false, so a repeated name is an error
    // at the later entry instead of a silent replacement.
    if (!sprites.emplace(s->name, s).second) list[i]["name"].Fail("a second sprite of this name");
  }
  return sprites;
}

// A whole picture of the given size, for the background and the stick, which name their textures.
SpritePtr ReadPicture(const JsonReader& node, const char* name, float ppu) {
  JsonReader size = node["size"];
  if (size.Size() != 2) size.Fail("expected [width, height] in pixels");
  auto s = std::make_shared<engine::Sprite>();
  // The name is set by the caller and the picture never enters the sprite map, so no other block
  // can refer to it by this name.
  s->name = name;
  s->texture = node["texture"].String();
  s->rect = {0.0f, 0.0f, static_cast<float>(Pixels(size[0])), static_cast<float>(Pixels(size[1]))};
  s->pixelsPerUnit = ppu;
  return s;
}

CameraValues ReadCamera(const JsonReader& node) {
  float size = Length(node["orthographicSize"]);
  return {size, ReadColor(node["backgroundColor"])};
}

// Both pictures share one pixels-per-unit value, so equal pixel sizes cover equal lengths in the
// world.
BackgroundValues ReadBackground(const JsonReader& node) {
  float ppu = PixelsPerUnit(node["pixelsPerUnit"]);
  SpritePtr top = ReadPicture(node["top"], "SoilTop", ppu);
  SpritePtr tile = ReadPicture(node["tile"], "Soil", ppu);
  return {top, tile, Order(node["sortingOrder"])};
}

// Ring and knob share one scale, as the background's pictures do.
JoystickValues ReadJoystick(const JsonReader& node) {
  JoystickValues j{};
  float ppu = PixelsPerUnit(node["pixelsPerUnit"]);
  j.ring = ReadPicture(node["ring"], "JoystickRing", ppu);
  j.knob = ReadPicture(node["knob"], "JoystickKnob", ppu);
  j.color = ReadColor(node["color"]);
  JsonReader screen = node["referenceScreen"];
  if (screen.Size() != 2) screen.Fail("expected [width, height] in pixels");
  j.referenceScreen = {Pixels(screen[0]), Pixels(screen[1])};
  j.referenceRadius = node["referenceRadius"].Float(1.0f, static_cast<float>(L::kPixels));
  // A fraction from 0 to 1, not a number of pixels.
  j.deadZone = node["deadZone"].Float(0.0f, 1.0f);
  j.multiplier = node["multiplier"].Float(L::kMinScale, L::kMaxScale);
  j.dynamic = node["dynamic"].Bool();
  j.sortingOrder = Order(node["sortingOrder"]);
  return j;
}

// The one colony that has to give `initialAntCount` in the scene file, hence the `true`.
PlayerValues ReadPlayer(const JsonReader& node, const Sprites& sprites) {
  PlayerValues p{};
  p.colony = ReadColony(node, sprites, true);
  // Stops at 0.99, so a full 1 is refused.
  p.screenEdgeOffset = node["screenEdgeOffset"].Float(0.0f, 0.99f);
  p.spawnPoint = ReadPoint(node["spawnPoint"]);
  return p;
}

TrailValues ReadTrail(const JsonReader& node) {
  TrailValues t{};
  t.pointDistance = Length(node["pointDistance"]);
  t.width = Length(node["width"]);
  t.color = ReadColor(node["color"]);
  t.sortingOrder = Order(node["sortingOrder"]);
  return t;
}

// Starts value-initialised, so a member added to ElementValues but not read here stays at zero or
// null without an error. Each sprite is given by name, and each size goes through Length.
ElementValues ReadElements(const JsonReader& node, const Sprites& sprites) {
  ElementValues e{};
  e.food = Named(sprites, node["food"]);
  e.gate = Named(sprites, node["gate"]);
  e.rock = Named(sprites, node["rock"]);
  e.obstacle = Named(sprites, node["obstacle"]);
  e.labelFrame = Named(sprites, node["labelFrame"]);
  e.checkpoint = Named(sprites, node["checkpoint"]);
  e.alert = Named(sprites, node["alert"]);
  e.spark = Named(sprites, node["spark"]);
  e.foodSize = Length(node["foodSize"]);
  e.gateWidth = Length(node["gateWidth"]);
  e.gateHeight = Length(node["gateHeight"]);
  e.rockSize = Length(node["rockSize"]);
  e.labelSize = Length(node["labelSize"]);
  e.foodReward = ReadFlight(node["foodReward"], sprites);
  e.goldReward = ReadFlight(node["goldReward"], sprites);
  e.foodEffect = ReadColor(node["foodEffect"]);
  e.rockEffect = ReadColor(node["rockEffect"]);
  e.obstacleEffect = ReadColor(node["obstacleEffect"]);
  e.sortingOrder = Order(node["sortingOrder"]);
  return e;
}

// The sprites are read through a table of field names and the members they fill, so a new one
// needs a single row. Every sprite in it is required.
ScreenValues ReadScreens(const JsonReader& node, const Sprites& sprites) {
  ScreenValues s{};
  struct Field {
    const char* name;
    SpritePtr* sprite;
  };
  // The first row spells out Field so that the compiler can deduce the list's type; the rest then
  // convert from plain braces.
  for (Field f : {Field{"button", &s.button},
                  {"buttonBlue", &s.buttonBlue},
                  {"settingsIcon", &s.settingsIcon},
                  {"goldIcon", &s.goldIcon},
                  {"foodIcon", &s.foodIcon},
                  {"panel", &s.panel},
                  {"ribbonVictory", &s.ribbonVictory},
                  {"ribbonDefeat", &s.ribbonDefeat},
                  {"confetti", &s.confetti},
                  {"barBackground", &s.barBackground},
                  {"barFill", &s.barFill},
                  {"marker", &s.marker},
                  {"markerActive", &s.markerActive},
                  {"markerBoss", &s.markerBoss},
                  {"tick", &s.tick},
                  {"foodBar", &s.foodBar},
                  {"foodBarFill", &s.foodBarFill},
                  {"countdownFill", &s.countdownFill},
                  {"splash", &s.splash},
                  {"buttonGrey", &s.buttonGrey},
                  {"soundOn", &s.soundOn},
                  {"soundOff", &s.soundOff},
                  {"hapticOn", &s.hapticOn},
                  {"hapticOff", &s.hapticOff},
                  {"upgradeAnts", &s.upgradeAnts},
                  {"upgradeProduction", &s.upgradeProduction},
                  {"upgradeGold", &s.upgradeGold},
                  {"upgradeMeal", &s.upgradeMeal},
                  {"shopEntry", &s.shopEntry}})
    *f.sprite = Named(sprites, node[f.name]);
  s.textColor = ReadColor(node["textColor"]);
  s.dimColor = ReadColor(node["dimColor"]);
  s.privacyPolicyUrl = node["privacyPolicyUrl"].String();
  return s;
}

// The tutorial stage, then the stages in cycle order, each from the level file it names.
void ReadLevels(const JsonReader& node, const std::filesystem::path& assetRoot, SceneData& d) {
  // Level files are named relative to the asset folder, not to the scene file's own folder.
  d.tutorial = SceneData::LoadStage(JsonReader::Load(assetRoot / node["tutorial"].String()));
  JsonReader stages = node["stages"];
  std::size_t count = stages.Size(L::kStages);
  // The tutorial doesn't count: with a tutorial and an empty list, loading still fails.
  if (count == 0) stages.Fail("the game needs at least one stage");
  for (std::size_t i = 0; i < count; ++i)
    d.stages.push_back(SceneData::LoadStage(JsonReader::Load(assetRoot / stages[i].String())));
}

}  // namespace

// Reads one level file that has already been parsed. Any error in a wave ends the whole load, so a
// stage is never returned with waves left out.
StageDef SceneData::LoadStage(const JsonReader& doc) {
  StageDef stage;
  stage.name = doc["name"].String();
  JsonReader waves = doc["waves"];
  std::size_t count = waves.Size(Limits::kWaves);
  if (count == 0) waves.Fail("a stage needs at least one wave");
  for (std::size_t i = 0; i < count; ++i) stage.waves.push_back(ReadWave(waves[i]));
  // Required even for the tutorial, which is read by this same method. The level gives only the
  // number; the boss's other values come from the scene file.
  stage.bossAnts = doc["boss"]["ants"].Int(1, Limits::kAnts);
  return stage;
}

// Returns the data as const, so all holders share one set of values that none of them can change
// through the pointer.
std::shared_ptr<const SceneData> SceneData::Load(const std::filesystem::path& assetRoot) {
  JsonReader doc = JsonReader::Load(assetRoot / "Scenes/Game.json");
  auto d = std::make_shared<SceneData>();
  d->assetRoot = assetRoot;
  // Must come before the blocks that name sprites: the player, the enemies, the elements, the
  // screens and the tutorial hand all look them up here.
  Sprites sprites = ReadSprites(doc["sprites"]);
  d->camera = ReadCamera(doc["camera"]);
  d->background = ReadBackground(doc["background"]);
  d->joystick = ReadJoystick(doc["joystick"]);
  d->player = ReadPlayer(doc["player"], sprites);
  d->enemy = ReadEnemy(doc["enemy"], sprites);
  d->boss = ReadEnemy(doc["boss"], sprites);
  d->trail = ReadTrail(doc["trail"]);
  d->elements = ReadElements(doc["elements"], sprites);
  d->screens = ReadScreens(doc["screens"], sprites);
  d->layout = HudLayout::Read(doc["layout"]);
  d->hand = ReadHand(doc["tutorialHand"], sprites);
  d->screenRatio = ReadScreenRatio(doc["screenRatio"]);
  // Checked now; the manager that plays them reads them again when the scene is built.
  d->sounds = std::make_shared<const JsonReader>(doc["sounds"]);
  // Takes the asset folder as well as the block.
  Managers::ConfigManager::CheckSounds(*d->sounds, assetRoot);
  // The tuning tables are loaded from the asset folder by their own reader, not from a block of
  // the scene file.
  d->tables = std::make_shared<const TuningData::TuningTables>(TuningData::TuningTables::Load(assetRoot));
  // Adds to `*d` in place, as it fills two members, the tutorial and the list of stages.
  ReadLevels(doc["levels"], assetRoot, *d);
  return d;
}

}  // namespace Tunnelwick::App
