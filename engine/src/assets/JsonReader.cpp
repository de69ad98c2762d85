#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/RegularFile.h"

namespace engine {
namespace {

// Parses again only to learn where the first error lies: the DOM parser's exceptions carry a
// position for syntax errors but not for a number that overflows.
class ErrorLocator final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<std::size_t> position;
  std::string reason;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
    position = at;
    reason = e.what();
    return false;
  }
};

// nlohmann's text without its "[json.exception.parse_error.101] parse error at line 1, column 4: "
// prefix, since the caller states the place itself.
std::string Reason(std::string text) {
  if (text.starts_with("[json.exception.")) {
    auto end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  if (text.starts_with("parse error")) {
    auto colon = text.find(": ");
    if (colon != std::string::npos) text.erase(0, colon + 2);
  }
  return text;
}

// " at line L, column C: reason", lines and columns counted from 1.
std::string DescribeParseError(std::string_view text, const nlohmann::json::exception& e) {
  ErrorLocator locator;
  try {
    nlohmann::json::sax_parse(text, &locator);
  } catch (const nlohmann::json::exception&) {}
  if (!locator.position) return ": " + Reason(e.what());
  std::size_t at = std::min(*locator.position, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  // The position is that of the last character read, counted from 1.
  std::size_t column = at > lineStart ? at - lineStart : 1;
  return " at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + Reason(locator.reason);
}

// A bound in its shortest spelling that reads back as itself: 0.01, not 0.00999999978.
std::string Spell(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

struct JsonReader::Document {
  std::filesystem::path file;
  nlohmann::json root;
};

JsonReader::JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* node, std::string field)
    : _document(std::move(document)), _node(node), _field(std::move(field)) {}

JsonReader JsonReader::Load(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> text = RegularFile::Read(file, error);
  if (!text) throw DataError(file, "", "the file is missing or cannot be read: " + error);
  return Parse(*text, file);
}

JsonReader JsonReader::Parse(std::string_view text, const std::filesystem::path& name) {
  auto document = std::make_shared<Document>();
  document->file = name;
  try {
    document->root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only parse_error: a number too large for a double (1e400) is an out_of_range.
    throw DataError(name, "", "not valid JSON" + DescribeParseError(text, e));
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
  if (index >= size)
    Fail("expected at least " + std::to_string(index + 1) + " elements, found " + std::to_string(size));
  return JsonReader(_document, &(*_node)[index], _field + "[" + std::to_string(index) + "]");
}

std::size_t JsonReader::Size() const {
  if (!_node->is_array()) Fail("expected an array, found " + TypeName(*_node));
  return _node->size();
}

std::size_t JsonReader::Size(std::size_t most) const {
  std::size_t size = Size();
  if (size > most)
    Fail("holds " + std::to_string(size) + " elements; at most " + std::to_string(most) + " are allowed");
  return size;
}

int JsonReader::Int(int least, int most) const {
  int v = Int();
  if (v < least || v > most)
    Fail("must be between " + std::to_string(least) + " and " + std::to_string(most) + ", not " + std::to_string(v));
  return v;
}

float JsonReader::Float(float least, float most) const {
  float v = Float();
  if (!(v >= least && v <= most))
    Fail("must be between " + Spell(least) + " and " + Spell(most) + ", not " + _node->dump());
  return v;
}

int JsonReader::Int() const {
  if (!_node->is_number()) Fail("expected an integer, found " + TypeName(*_node));
  // Every 32-bit integer is exact as a double, and the conversion from 64 bits keeps order, so
  // one range test serves all three kinds of number.
  double v = _node->get<double>();
  // JSON has one kind of number: 40.0 and 4e1 are the integer 40.
  if (std::trunc(v) != v) Fail("expected an integer, found " + _node->dump());
  if (v < static_cast<double>(std::numeric_limits<int>::min()) ||
      v > static_cast<double>(std::numeric_limits<int>::max()))
    Fail("the integer " + _node->dump() + " does not fit in 32 bits");
  return static_cast<int>(v);
}

float JsonReader::Float() const {
  if (!_node->is_number()) Fail("expected a number, found " + TypeName(*_node));
  double v = _node->get<double>();
  // Converting a double beyond float's range is undefined, and in practice gives infinity. Values
  // within half a float step above the largest float round to it, so the largest float written
  // out in its shortest decimal form (3.4028235e+38) reads back as itself.
  const double largest = static_cast<double>(std::numeric_limits<float>::max());
  const double roundsToLargest = largest + std::ldexp(1.0, 103);
  if (!std::isfinite(v) || std::fabs(v) >= roundsToLargest)
    Fail("the number " + _node->dump() + " is outside float's finite range");
  if (std::fabs(v) > largest) return static_cast<float>(std::copysign(largest, v));
  return static_cast<float>(v);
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
