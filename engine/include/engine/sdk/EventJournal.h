#pragma once
// An append-only file of JSON lines, one per notification, so that a developer can see what a
// real SDK would have received. Each line is written and flushed at once. A file that cannot be
// written is reported once and the program goes on; so is anything but a regular file under its
// name (a FIFO there would block the program in its open).
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

class EventJournal {
 public:
  using Value = std::variant<std::int64_t, bool, std::string>;
  using Field = std::pair<std::string_view, Value>;

  explicit EventJournal(std::filesystem::path file);

  // Appends {"time": <UTC ISO 8601>, "sdk": sdk, "event": event, fields...}.
  void Append(std::string_view sdk, std::string_view event, std::initializer_list<Field> fields = {});

  const std::filesystem::path& file() const { return _file; }

 private:
  std::filesystem::path _file;
  bool _failureReported = false;
};

}  // namespace engine
