#pragma once
// Reads a JSON data file into plain structs, field by field, and reports the first bad value as a
// DataError that names the file and the field ("Upgrades[2].Cost").
//
//   JsonReader doc = JsonReader::Load(root / "TuningData/AntCount.json");
//   int cost = doc["Upgrades"][0]["Cost"].Int();
//
// A reader is a cheap handle on one node of a document it shares; it stays valid after the
// reader it came from is gone.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DataError.h"

namespace engine {

class JsonReader {
 public:
  // A missing file, or one that is not valid JSON (a number beyond a double, 1e400, included),
  // throws DataError naming it and, for bad JSON, the line and column.
  static JsonReader Load(const std::filesystem::path& file);
  // For documents that do not come from a file; `name` stands in for the file in messages.
  static JsonReader Parse(std::string_view text, const std::filesystem::path& name);

  // A member that must be there; this node must be an object.
  JsonReader operator[](std::string_view field) const;
  // A member that may be missing.
  std::optional<JsonReader> Find(std::string_view field) const;
  // An element of an array; this node must be an array with more than `index` elements.
  JsonReader operator[](std::size_t index) const;
  // The length of this node, which must be an array.
  std::size_t Size() const;
  // The same, for a list the caller bounds: more than `most` elements is a DataError, so that a
  // runaway file is refused before anything is built from it.
  std::size_t Size(std::size_t most) const;

  bool IsArray() const;
  bool IsObject() const;

  int Int() const;      // a whole number within 32 bits; 40.0 and 4e1 read as 40
  float Float() const;  // a number within float's finite range (so 1.797e308 is rejected)
  bool Bool() const;
  std::string String() const;
  // The same, within [least, most]; outside it is a DataError naming both ends.
  int Int(int least, int most) const;
  float Float(float least, float most) const;

  // Reports a problem with this node's value.
  [[noreturn]] void Fail(const std::string& problem) const;

  const std::filesystem::path& file() const;
  // Where this node sits in the document: "" for the root, else like "Upgrades[2].Cost".
  const std::string& field() const { return _field; }

 private:
  struct Document;
  JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* node, std::string field);
  static std::string TypeName(const nlohmann::json& node);

  std::shared_ptr<const Document> _document;
  const nlohmann::json* _node;
  std::string _field;
};

}  // namespace engine
