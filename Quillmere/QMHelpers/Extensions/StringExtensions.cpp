#include "Quillmere/QMHelpers/Extensions/StringExtensions.h"

namespace Quillmere::QMHelpers::Extensions {
namespace {

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string StringExtensions::AddSpacesToCamelCase(std::string_view self) {
  // A plain scan instead of std::regex: same rule, no pattern compiled per call.
  std::string text;
  text.reserve(self.size() + self.size() / 4);
  for (std::size_t i = 0; i < self.size(); ++i) {
    char c = self[i];
    if (c >= 'A' && c <= 'Z' && i > 0 && IsWordChar(self[i - 1])) text += ' ';
    text += c;
  }
  return text;
}

std::string StringExtensions::ReplaceChars(std::string_view s, const std::unordered_set<char>* chars,
                                           char replacement) {
  std::string text(s);
  if (!chars) return text;
  for (char& c : text)
    if (chars->contains(c)) c = replacement;
  return text;
}

}  // namespace Quillmere::QMHelpers::Extensions
