/*
 * Turns script text into a list of events in frame order, then queues them into the input as their
 * frames come up. Load reads the file and leaves the rest to Parse, putting the file name before
 * any error. Feed moves a cursor forward through the list and relies on the order Parse enforces,
 * so a script plays once.
 */
#include "app/program/TouchScript.h"

#include <cmath>
#include <sstream>

#include "engine/input/InputSystem.h"
#include "engine/platform/RegularFile.h"

namespace Tunnelwick::App {

std::optional<TouchScript> TouchScript::Load(const std::filesystem::path& file, std::string& error) {
  std::optional<std::string> text = engine::RegularFile::Read(file, error, kMaxBytes);
  if (!text) {
    error = "cannot read the touch script " + file.string() + ": " + error;
    return std::nullopt;
  }
  std::optional<TouchScript> script = Parse(*text, error);
  if (!script) error = file.string() + ": " + error;
  return script;
}

std::optional<TouchScript> TouchScript::Parse(const std::string& text, std::string& error) {
  TouchScript script;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first) || first[0] == '#') continue;
    Event e{};
    std::string kind, rest;
    std::istringstream frame(first);
    // The eof test wants the whole word to be a number: "30x" reads as 30 but leaves the x and
    // fails. Another word after Y fails too, so a remark needs its own line.
    bool ok = static_cast<bool>(frame >> e.frame) && frame.eof() && e.frame >= 1 &&
              static_cast<bool>(fields >> kind >> e.finger >> e.position.x >> e.position.y) && !(fields >> rest) &&
              e.finger >= 0 && std::isfinite(e.position.x) && std::isfinite(e.position.y);
    if (ok && kind == "down") e.kind = Kind::Down;
    else if (ok && kind == "move") e.kind = Kind::Move;
    else if (ok && kind == "up") e.kind = Kind::Up;
    else ok = false;
    if (!ok) {
      error = "line " + std::to_string(number) + ": expected FRAME down|move|up FINGER X Y";
      return std::nullopt;
    }
    // Equal frames are allowed and keep their order in the file; 30 followed by 29 is refused.
    if (!script._events.empty() && e.frame < script._events.back().frame) {
      error = "line " + std::to_string(number) + ": frame " + std::to_string(e.frame) + " comes after frame " +
              std::to_string(script._events.back().frame);
      return std::nullopt;
    }
    script._events.push_back(e);
  }
  return script;
}

void TouchScript::Feed(long long frame, engine::InputSystem& input) {
  // Events of earlier frames are taken too, so if frame 3 was not fed, its events go in with frame
  // 4.
  for (; _next < _events.size() && _events[_next].frame <= frame; ++_next) {
    const Event& e = _events[_next];
    switch (e.kind) {
      case Kind::Down: input.QueueFingerDown(e.finger, e.position); break;
      case Kind::Move: input.QueueFingerMove(e.finger, e.position); break;
      case Kind::Up: input.QueueFingerUp(e.finger, e.position); break;
    }
  }
}

}  // namespace Tunnelwick::App
