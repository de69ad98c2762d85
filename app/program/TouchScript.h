#pragma once
// A touch script: finger events played into the input at given frames, so that a headless run
// can press buttons and steer the colony the same way every time (screenshots, bug reports).
//
//   # frame  event  finger  x    y      (screen pixels, y up; frame 1 is the first)
//   30       down   0       540  420
//   31       up     0       540  420
//
// Blank lines and lines starting with '#' are skipped. Frames must not go backwards.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {
class InputSystem;
}

namespace Tunnelwick::App {

class TouchScript {
 public:
  enum class Kind { Down, Move, Up };
  struct Event {
    long long frame;
    Kind kind;
    int finger;
    engine::Vector2 position;
  };

  // Far above an hour of steering at 60 frames a second, and small enough to read at once.
  static constexpr std::uintmax_t kMaxBytes = 16 * 1024 * 1024;

  // Nothing, with `error` naming the line, when a line is malformed, or saying why when the file
  // cannot be read: missing, not a regular file (a folder, a FIFO, /dev/zero) or past kMaxBytes.
  static std::optional<TouchScript> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<TouchScript> Parse(const std::string& text, std::string& error);

  // Queues the events of `frame` (counted from 1) before that frame runs.
  void Feed(long long frame, engine::InputSystem& input);
  const std::vector<Event>& events() const { return _events; }

 private:
  std::vector<Event> _events;
  std::size_t _next = 0;
};

}  // namespace Tunnelwick::App
