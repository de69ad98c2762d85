/*
 * Fills a HudLayout from JSON by way of small tables: each screen lists its field names, the
 * HudElement each one fills and the kind of entry expected, and ReadScreen hands every row to
 * ReadElement. The kind alone decides which fields an entry must have, so a screen's needs can be
 * read off its table. Plain numbers that belong to a screen rather than to an element are read
 * beside the tables. Reading stops at the first bad field, in table order.
 */
#include "app/HudLayout.h"

#include <initializer_list>

#include "engine/assets/JsonReader.h"

namespace Tunnelwick::App {
namespace {

using engine::JsonReader;
using L = HudLayout::Limits;

// What an entry gives: a placed box; a placed text; a text that fills its parent; a size alone
// (a template its user places).
enum class Kind { Box, Text, Font, Size };

// One row of a screen's table. `element` points into the HudLayout being filled, so a row is only
// good while that layout stays where it is; the tables here live just for the ReadScreen call.
struct Entry {
  const char* name;
  HudElement* element;
  Kind kind;
};

// Both numbers share one range. The length is checked first, so a list of three is refused rather
// than cut to its first two, and `expected` is the message it gives.
engine::Vector2 Pair(const JsonReader& node, float least, float most, const char* expected) {
  if (node.Size() != 2) node.Fail(expected);
  return {node[0].Float(least, most), node[1].Float(least, most)};
}

// With three numbers alpha keeps its starting 1, so [1, 0.5, 0] becomes {1, 0.5, 0, 1}. The length
// check also keeps the loop inside the four slots of `c`.
engine::Color ReadColor(const JsonReader& node) {
  if (node.Size() != 3 && node.Size() != 4) node.Fail("expected [r, g, b] or [r, g, b, a], each 0 to 1");
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < node.Size(); ++i) c[i] = node[i].Float(0.0f, 1.0f);
  return {c[0], c[1], c[2], c[3]};
}

// A box needs anchor, position and size; a text needs those and a font; Font reads only the font
// and colour, Size only the size. Fields a kind doesn't read keep the defaults of HudElement, and
// stray ones in the entry are not looked at.
void ReadElement(const JsonReader& node, HudElement& e, Kind kind) {
  if (kind == Kind::Box || kind == Kind::Text) {
    e.anchor = Pair(node["anchor"], 0.0f, 1.0f, "expected [x, y], each 0 to 1");
    e.position = Pair(node["position"], -L::kPixels, L::kPixels, "expected [x, y] in reference pixels");
    // Without a pivot the element keeps {0.5, 0.5}, so `position` then places its centre.
    if (auto pivot = node.Find("pivot")) e.pivot = Pair(*pivot, 0.0f, 1.0f, "expected [x, y], each 0 to 1");
  }
  if (kind != Kind::Font) e.size = Pair(node["size"], 0.0f, L::kPixels, "expected [width, height] in reference pixels");
  if (kind == Kind::Text || kind == Kind::Font) {
    e.font = node["font"].Float(L::kMinFont, L::kMaxFont);
    // Left empty when absent, so whoever uses the element can tell "no colour given" from a colour
    // that happens to be white.
    if (auto color = node.Find("color")) e.color = ReadColor(*color);
  }
}

void ReadScreen(const JsonReader& node, std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) ReadElement(node[entry.name], *entry.element, entry.kind);
}

}  // namespace

// The loose floats (`entryStep`, `confettiSize`, `confettiSpeed`) have no default in the struct,
// so each must be assigned here before the layout is returned. An element added to a screen needs
// a row in that screen's table, or it silently keeps its defaults.
HudLayout HudLayout::Read(const JsonReader& node) {
  HudLayout l;
  constexpr Kind B = Kind::Box, T = Kind::Text;
  Main& m = l.main;
  ReadScreen(node["main"], {{"settingsButton", &m.settingsButton, B},
                            {"stageTitle", &m.stageTitle, T},
                            {"gold", &m.gold, B},
                            {"goldIcon", &m.goldIcon, B},
                            {"goldText", &m.goldText, T},
                            {"footer", &m.footer, B},
                            {"startButton", &m.startButton, T},
                            {"upgradeButton", &m.upgradeButton, T}});
  Game& g = l.game;
  ReadScreen(node["game"], {{"stageProgress", &g.stageProgress, B},
                            {"marker", &g.marker, Kind::Size},
                            {"markerTick", &g.markerTick, B},
                            {"food", &g.food, B},
                            {"foodIcon", &g.foodIcon, B},
                            {"foodBar", &g.foodBar, B},
                            {"countdown", &g.countdown, B},
                            {"foodText", &g.foodText, T}});
  Shop& s = l.shop;
  JsonReader shop = node["shop"];
  ReadScreen(shop, {{"panel", &s.panel, B},
                    {"title", &s.title, T},
                    {"entry", &s.entry, B},
                    {"entryIcon", &s.entryIcon, B},
                    {"entryTitle", &s.entryTitle, T},
                    {"entryBonus", &s.entryBonus, T},
                    {"buy", &s.buy, B},
                    {"buyGold", &s.buyGold, B},
                    {"buyCost", &s.buyCost, T},
                    {"backButton", &s.backButton, T}});
  // A distance, not an element, so it can't be a table row. With a step of 200 the third entry
  // sits 400 below the first.
  s.entryStep = shop["entryStep"].Float(0.0f, L::kPixels);
  Settings& p = l.settings;
  ReadScreen(node["settings"], {{"panel", &p.panel, B},
                                {"title", &p.title, T},
                                {"soundRow", &p.soundRow, B},
                                {"hapticsRow", &p.hapticsRow, B},
                                {"rowIcon", &p.rowIcon, B},
                                {"rowName", &p.rowName, T},
                                {"rowSwitch", &p.rowSwitch, B},
                                {"rowState", &p.rowState, Kind::Font},
                                {"privacyButton", &p.privacyButton, T},
                                {"menuButton", &p.menuButton, T},
                                {"closeButton", &p.closeButton, T}});
  End& e = l.end;
  JsonReader end = node["end"];
  ReadScreen(end, {{"panel", &e.panel, B},
                   {"ribbon", &e.ribbon, B},
                   {"title", &e.title, T},
                   {"rewards", &e.rewards, B},
                   {"reward", &e.reward, Kind::Size},
                   {"rewardIcon", &e.rewardIcon, B},
                   {"rewardAmount", &e.rewardAmount, T},
                   {"continueButton", &e.continueButton, T},
                   {"confetti", &e.confetti, B}});
  e.confettiSize = end["confettiSize"].Float(0.0f, L::kPixels);
  // Has its own limit because it is pixels per second, not a length on the canvas.
  e.confettiSpeed = end["confettiSpeed"].Float(0.0f, L::kMaxSpeed);
  Waiting& w = l.waiting;
  ReadScreen(node["waiting"], {{"splash", &w.splash, B}, {"loading", &w.loading, T}});
  return l;
}

}  // namespace Tunnelwick::App
