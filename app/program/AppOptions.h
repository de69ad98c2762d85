#pragma once
// The command line of `tunnelwick`.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2Int.h"

namespace Tunnelwick::App {

struct AppOptions {
  bool headless = false;                            // no window: a 1080 x 1920 screen unless `size`
  std::optional<long long> frames;                  // stop after this many frames (at least 1)
  std::optional<std::filesystem::path> screenshot;  // the last frame as a PNG
  std::optional<std::filesystem::path> dataDir;     // the saves and events.jsonl
  std::optional<std::filesystem::path> touches;     // a touch script played into the input
  std::optional<engine::Vector2Int> size;           // the screen in pixels: headless, or the window's first size
  std::optional<engine::Rect> safeArea;             // pixels, origin bottom left: a notch to play against
  bool developer = false;                           // the debug console's options on screen
  bool help = false;

  // The options of a command line without the program's name; nothing, with `error` saying why,
  // when an option is unknown, lacks its value or has a bad one. "--name=value" is "--name value".
  static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

}  // namespace Tunnelwick::App
