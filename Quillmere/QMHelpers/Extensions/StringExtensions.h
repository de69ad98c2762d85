#pragma once
#include <string>
#include <string_view>
#include <unordered_set>

namespace Quillmere::QMHelpers::Extensions {

class StringExtensions {
 public:
  // "MealProductionLevel" -> "Meal Production Level": a space before every capital A-Z that
  // follows a word character, as the pattern (\B[A-Z]) finds. Word characters are those of \w in
  // any script: letters, combining marks, decimal digits and connector punctuation such as the
  // underscore, so "CaféBar" gives "Café Bar". The text is UTF-8; a malformed byte is no letter.
  static std::string AddSpacesToCamelCase(std::string_view self);
  // Every byte of s that is in chars becomes replacement; no set (nullptr) leaves s as it is.
  static std::string ReplaceChars(std::string_view s, const std::unordered_set<char>* chars, char replacement);
};

}  // namespace Quillmere::QMHelpers::Extensions
