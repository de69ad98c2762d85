/*
 * Turns the command-line words into an AppOptions value in one pass from left to right, and holds
 * the help text as one literal. Each word is first split into a name and an optional inline value,
 * then matched against a chain of names whose branches convert and check the value. Parsing stops
 * at the first bad word, with the reason left in the caller's string and no options returned.
 * Nothing is opened or looked up here, so a path is only checked for being non-empty.
 */
#include "app/program/AppOptions.h"

#include <charconv>

namespace Tunnelwick::App {
namespace {

// Whole numbers separated by `separator`, all of the text; nothing when it is anything else.
std::optional<std::vector<int>> Numbers(const std::string& text, char separator, std::size_t count) {
  // With 'x' and a count of 2, "1080x1920" gives 1080, steps over the x, gives 1920 and ends
  // exactly at the end of the text. "1080x" fails because no digits are left to read.
  std::vector<int> numbers;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (numbers.size() < count) {
    int n = 0;
    // from_chars skips no spaces and takes no plus sign, but it does accept a minus, so callers
    // check the ranges themselves. A number too large for int comes back as an error.
    auto [next, ec] = std::from_chars(at, end, n);
    if (ec != std::errc()) return std::nullopt;
    numbers.push_back(n);
    at = next;
    // A separator is expected only between numbers, so none is consumed after the last one.
    if (numbers.size() < count) {
      if (at == end || *at != separator) return std::nullopt;
      ++at;
    }
  }
  // Left-over text, as in "10x20x30" for two numbers, rejects the whole value.
  if (at != end) return std::nullopt;
  return numbers;
}

}  // namespace
}  // namespace Tunnelwick::App

namespace Tunnelwick::App {

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so a value may itself contain one. A single-dash word such as
    // "-h=1" stays whole and ends up as an unknown option.
    if (std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      // Moves the loop's own index on, so the value is not read again as an option. The next word
      // is taken even when it starts with dashes.
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    auto flag = [&](bool& field) {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      field = true;
      return true;
    };
    auto path = [&](std::optional<std::filesystem::path>& field) {
      std::optional<std::string> v = value();
      // "--touches=" has an inline value that is empty, so it is refused here instead of taking
      // the next word.
      if (!v || v->empty()) {
        error = name + " needs a " + (name == "--data-dir" ? "folder" : "file");
        return false;
      }
      field = *v;
      return true;
    };

    bool ok = true;
    if (name == "--headless") {
      ok = flag(options.headless);
    } else if (name == "--dev") {
      ok = flag(options.developer);
    } else if (name == "--help" || name == "-h") {
      ok = flag(options.help);
    } else if (name == "--screenshot") {
      ok = path(options.screenshot);
    } else if (name == "--data-dir") {
      ok = path(options.dataDir);
    } else if (name == "--touches") {
      ok = path(options.touches);
    } else if (name == "--frames") {
      std::optional<std::string> v = value();
      long long n = 0;
      // Without a value the placeholder result carries no error code, so the check below has to
      // test v first, before it dereferences it.
      auto [end, ec] = v ? std::from_chars(v->data(), v->data() + v->size(), n) : std::from_chars_result{nullptr, {}};
      if (!v || ec != std::errc() || end != v->data() + v->size() || n < 1) {
        error = "--frames needs a whole number of frames, at least 1" + (v ? ", not '" + *v + "'" : std::string());
        return std::nullopt;
      }
      options.frames = n;
    } else if (name == "--size") {
      std::optional<std::string> v = value();
      std::optional<std::vector<int>> n = v ? Numbers(*v, 'x', 2) : std::nullopt;
      if (!n || (*n)[0] < 1 || (*n)[1] < 1) {
        error = "--size needs WIDTHxHEIGHT in pixels, each at least 1" + (v ? ", not '" + *v + "'" : std::string());
        return std::nullopt;
      }
      options.size = engine::Vector2Int{(*n)[0], (*n)[1]};
    } else if (name == "--safe-area") {
      std::optional<std::string> v = value();
      std::optional<std::vector<int>> n = v ? Numbers(*v, ',', 4) : std::nullopt;
      if (!n || (*n)[0] < 0 || (*n)[1] < 0 || (*n)[2] < 1 || (*n)[3] < 1) {
        error =
            "--safe-area needs X,Y,WIDTH,HEIGHT in pixels from the bottom left, the corner at least 0 and the sides at "
            "least 1" +
            (v ? ", not '" + *v + "'" : std::string());
        return std::nullopt;
      }
      options.safeArea = engine::Rect{static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                      static_cast<float>((*n)[2]), static_cast<float>((*n)[3])};
    } else {
      error = "unknown option '" + args[i] + "'";
      return std::nullopt;
    }
    // The lambdas have already set the error text by now.
    if (!ok) return std::nullopt;
  }
  return options;
}

std::string AppOptions::Usage() {
  return "usage: tunnelwick [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--touches FILE]\n"
         "                  [--size WxH] [--safe-area X,Y,W,H] [--dev]\n"
         "\n"
         "  --headless         run without a window, on a screen that nobody sees (1080 x 1920\n"
         "                     unless --size says otherwise)\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write the last frame as a PNG (headless: drawn offscreen)\n"
         "  --data-dir DIR     keep the saves and events.jsonl in DIR (default: $TUNNELWICK_DATA_DIR,\n"
         "                     else $XDG_DATA_HOME/tunnelwick, else ~/.local/share/tunnelwick)\n"
         "  --touches FILE     play the touches of FILE into the input, one per line:\n"
         "                     FRAME down|move|up FINGER X Y (screen pixels, y up; frames from 1)\n"
         "  --size WxH         the screen's size in pixels (headless; in a window, its first size)\n"
         "  --safe-area X,Y,W,H\n"
         "                     the part of the screen free of notches and bars, in pixels from\n"
         "                     the bottom left (default: the whole screen)\n"
         "  --dev              developer mode: the debug console's options on screen\n"
         "                     (F1 or the backquote key shows and hides them, and starts it)\n"
         "  --help             this text\n";
}

}  // namespace Tunnelwick::App
