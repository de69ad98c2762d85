#pragma once
// Bad data found while loading: names the file and the field so a designer can mend it.
// Thrown only while loading (start-up, before the frame loop); never inside a frame.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
 public:
  // `field` is a path into the document such as "Upgrades[2].Cost"; empty for the whole file.
  DataError(std::filesystem::path file, std::string field, const std::string& problem);

  const std::filesystem::path& file() const { return _file; }
  const std::string& field() const { return _field; }

 private:
  std::filesystem::path _file;
  std::string _field;
};

}  // namespace engine
