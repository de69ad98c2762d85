/*
 * Appends JSON text to one string while a stack of open objects and arrays decides which calls are
 * legal and where commas go. Values and opening brackets pass through BeforeValue, which checks
 * the enclosing level. Whatever leaves the stack empty, a closing bracket or a lone top-level
 * value, marks the document complete; after that no further value is accepted and text() can be
 * read.
 */
#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "engine/core/Assert.h"

namespace Quillmere::QMHelpers::SerializationHelpers {

// Array items write their own comma here, except the first. In an object Key has already written
// it, so the value only uses up the pending key. `what` serves the assert messages alone.
void JsonWriter::BeforeValue(const char* what) {
  ENGINE_ASSERT(!_complete, std::string("JsonWriter: ") + what + " after the document is complete");
  if (_levels.empty()) return;
  Level& level = _levels.back();
  if (level.object) {
    ENGINE_ASSERT(level.keyWritten, std::string("JsonWriter: ") + what + " inside an object needs a Key first");
    level.keyWritten = false;
    return;
  }
  if (!level.empty) _text += ',';
  level.empty = false;
}

JsonWriter& JsonWriter::BeginObject() {
  // Must run before the push: it works on the enclosing level, not on the one being opened.
  BeforeValue("an object");
  _text += '{';
  _levels.push_back({true});
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  ENGINE_ASSERT(!_levels.empty() && _levels.back().object, "JsonWriter: EndObject without an open object");
  ENGINE_ASSERT(!_levels.back().keyWritten, "JsonWriter: EndObject right after a Key");
  _levels.pop_back();
  _text += '}';
  // Closing an inner level leaves this false; only the outermost end completes the document.
  _complete = _levels.empty();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue("an array");
  _text += '[';
  _levels.push_back({false});
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  ENGINE_ASSERT(!_levels.empty() && !_levels.back().object, "JsonWriter: EndArray without an open array");
  _levels.pop_back();
  _text += ']';
  _complete = _levels.empty();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  ENGINE_ASSERT(!_levels.empty() && _levels.back().object, "JsonWriter: Key outside an object");
  Level& level = _levels.back();
  ENGINE_ASSERT(!level.keyWritten, "JsonWriter: two Keys in a row");
  // The comma goes before the name, so a second key after {"a":1 continues it as ,"b": and the
  // value follows directly.
  if (!level.empty) _text += ',';
  level.empty = false;
  AppendEscaped(name);
  _text += ':';
  level.keyWritten = true;
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue("a value");
  _text += value ? "true" : "false";
  _complete = _levels.empty();
  return *this;
}

JsonWriter& JsonWriter::Int(int value) {
  BeforeValue("a value");
  _text += std::to_string(value);
  _complete = _levels.empty();
  return *this;
}

JsonWriter& JsonWriter::Float(float value) {
  ENGINE_ASSERT(std::isfinite(value), "JsonWriter: JSON has no NaN or infinity");
  BeforeValue("a value");
  // -0.0f == 0.0f is true, so the sign bit is needed to tell the two zeros apart.
  if (value == 0.0f && std::signbit(value)) {
    _text += "-0.0";  // "-0" would read back as the integer 0
  } else {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null; result.ptr marks the end of the digits.
    _text.append(buffer, result.ptr);
  }
  _complete = _levels.empty();
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue("a value");
  AppendEscaped(value);
  _complete = _levels.empty();
  return *this;
}

void JsonWriter::AppendEscaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  _text += '"';
  for (char c : value) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the < 0x20 test
    // as control characters.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': _text += "\\\""; break;
      case '\\': _text += "\\\\"; break;
      case '\n': _text += "\\n"; break;
      case '\r': _text += "\\r"; break;
      case '\t': _text += "\\t"; break;
      default:
        if (byte < 0x20) {
          _text += "\\u00";
          _text += kHex[byte >> 4];
          _text += kHex[byte & 0xF];
        } else {
          _text += c;
        }
    }
  }
  _text += '"';
}

// Returns a reference into the writer, so copy the text if it must outlive it.
const std::string& JsonWriter::text() const {
  ENGINE_ASSERT(_complete, "JsonWriter: the document is not complete");
  return _text;
}

}  // namespace Quillmere::QMHelpers::SerializationHelpers
