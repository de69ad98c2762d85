#include "engine/assets/JsonReader.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonReader::Document {
  std::filesystem::path file;
  nlohmann::json root;
};

JsonReader::JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* node, std::string field)
    : _document(std::move(document)), _node(node), _field(std::move(field)) {}

JsonReader JsonReader::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file, "", "the file is missing or cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file);
}

JsonReader JsonReader::Parse(std::string_view text, const std::filesystem::path& name) {
  auto document = std::make_shared<Document>();
  document->file = name;
  try {
    document->root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(name, "", std::string("not valid JSON: ") + e.what());
  }
  const nlohmann::json* root = &document->root;
  return JsonReader(std::move(document), root, "");
}

const std::filesystem::path& JsonReader::file() const { return _document->file; }

std::string JsonReader::TypeName(const nlohmann::json& node) { return node.type_name(); }

void JsonReader::Fail(const std::string& problem) const { throw DataError(_document->file, _field, problem); }

bool JsonReader::IsArray() const { return _node->is_array(); }
bool JsonReader::IsObject() const { return _node->is_object(); }

std::optional<JsonReader> JsonReader::Find(std::string_view field) const {
  if (!_node->is_object()) Fail("expected an object, found " + TypeName(*_node));
  auto it = _node->find(field);
  if (it == _node->end()) return std::nullopt;
  std::string path = _field.empty() ? std::string(field) : _field + "." + std::string(field);
  return JsonReader(_document, &*it, std::move(path));
}

JsonReader JsonReader::operator[](std::string_view field) const {
  if (auto found = Find(field)) return *found;
  std::string path = _field.empty() ? std::string(field) : _field + "." + std::string(field);
  throw DataError(_document->file, path, "missing");
}

JsonReader JsonReader::operator[](std::size_t index) const {
  std::size_t size = Size();
  if (index >= size) Fail("expected at least " + std::to_string(index + 1) + " elements, found " + std::to_string(size));
  return JsonReader(_document, &(*_node)[index], _field + "[" + std::to_string(index) + "]");
}

std::size_t JsonReader::Size() const {
  if (!_node->is_array()) Fail("expected an array, found " + TypeName(*_node));
  return _node->size();
}

int JsonReader::Int() const {
  if (_node->is_number_unsigned()) {
    auto v = _node->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) Fail("the integer does not fit in 32 bits");
    return static_cast<int>(v);
  }
  if (_node->is_number_integer()) {
    auto v = _node->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail("the integer does not fit in 32 bits");
    return static_cast<int>(v);
  }
  Fail("expected an integer, found " + (_node->is_number_float() ? std::string("a fraction") : TypeName(*_node)));
}

float JsonReader::Float() const {
  if (!_node->is_number()) Fail("expected a number, found " + TypeName(*_node));
  return _node->get<float>();
}

bool JsonReader::Bool() const {
  if (!_node->is_boolean()) Fail("expected true or false, found " + TypeName(*_node));
  return _node->get<bool>();
}

std::string JsonReader::String() const {
  if (!_node->is_string()) Fail("expected a string, found " + TypeName(*_node));
  return _node->get<std::string>();
}

}  // namespace engine
