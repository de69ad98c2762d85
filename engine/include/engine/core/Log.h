#pragma once
// The engine's debug log. Tests swap the sink to capture what was written.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // Replaces the sink and returns the previous one; an empty sink restores stderr.
  static Sink SetSink(Sink sink);
};

const char* ToString(LogLevel level);

}  // namespace engine
