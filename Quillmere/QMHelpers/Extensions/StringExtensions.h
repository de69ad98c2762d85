#pragma once
#include <string>
#include <string_view>
#include <unordered_set>

namespace Quillmere::QMHelpers::Extensions {

class StringExtensions {
 public:
  // "MealProductionLevel" -> "Meal Production Level": a space before every capital A-Z that
  // follows a word character (ASCII letter, digit or underscore), as the pattern (\B[A-Z]) finds.
  static std::string AddSpacesToCamelCase(std::string_view self);
  // Every byte of s that is in chars becomes replacement; no set (nullptr) leaves s as it is.
  static std::string ReplaceChars(std::string_view s, const std::unordered_set<char>* chars, char replacement);
};

}  // namespace Quillmere::QMHelpers::Extensions
