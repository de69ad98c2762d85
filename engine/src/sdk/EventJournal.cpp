#include "engine/sdk/EventJournal.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"

namespace engine {
namespace {

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // strftime has no field for fractions of a second, so the milliseconds are taken apart:
  // 1700000000123 leaves 123.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis));
  return full;
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path file) : _file(std::move(file)) {}

void EventJournal::Append(std::string_view sdk, std::string_view event, std::initializer_list<Field> fields) {
  std::string line = "{\"time\":";
  AppendQuoted(line, UtcNow());
  line += ",\"sdk\":";
  AppendQuoted(line, sdk);
  line += ",\"event\":";
  AppendQuoted(line, event);
  for (const auto& [name, value] : fields) {
    line += ',';
    AppendQuoted(line, name);
    line += ':';
    if (auto* i = std::get_if<std::int64_t>(&value)) line += std::to_string(*i);
    else if (auto* b = std::get_if<bool>(&value)) line += *b ? "true" : "false";
    else AppendQuoted(line, std::get<std::string>(value));
  }
  line += "}\n";

  std::error_code ec;
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  std::string error;
  if (!RegularFile::Append(_file, line, error) && !_failureReported) {
    _failureReported = true;
    Log::Warning("Could not write the SDK event journal " + _file.string() + ": " + error);
  }
}

}  // namespace engine
