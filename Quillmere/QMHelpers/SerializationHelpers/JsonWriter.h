#pragma once
// Writes one JSON document, value by value, in the layout that engine::JsonReader reads back:
// the saving half of the data helpers' JSON path. Compact text, no whitespace.
//
//   JsonWriter w;
//   w.BeginObject().Key("width").Int(3).Key("values").BeginArray().Bool(true).EndArray().EndObject();
//   std::string text = w.text();
//
// Misuse (a value without its key inside an object, a second top-level value, an unbalanced
// end, a float JSON cannot hold) is a programmer error and asserts.
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::QMHelpers::SerializationHelpers {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next value; only inside an object.
  JsonWriter& Key(std::string_view name);

  JsonWriter& Bool(bool value);
  JsonWriter& Int(int value);
  // The shortest text that reads back as the same float. NaN and the infinities assert.
  JsonWriter& Float(float value);
  // UTF-8 text, written as it is apart from the escapes JSON needs.
  JsonWriter& String(std::string_view value);

  // The finished document; asserts while a value, an object or an array is still missing.
  const std::string& text() const;

 private:
  struct Level {
    bool object;
    bool empty = true;
    bool keyWritten = false;
  };
  void BeforeValue(const char* what);
  void AppendEscaped(std::string_view value);

  std::vector<Level> _levels;
  std::string _text;
  bool _complete = false;
};

}  // namespace Quillmere::QMHelpers::SerializationHelpers
