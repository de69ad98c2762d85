#include "Quillmere/QMHelpers/Extensions/StringExtensions.h"

#include <algorithm>
#include <iterator>

namespace Quillmere::QMHelpers::Extensions {
namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

constexpr CodePointRange kWordRanges[] = {
#include "Quillmere/QMHelpers/Extensions/WordCharacterRanges.inc"
};

bool IsAsciiWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsWordCodePoint(char32_t c) {
  if (c < 0x80) return IsAsciiWordChar(static_cast<unsigned char>(c));
  auto after = std::upper_bound(std::begin(kWordRanges), std::end(kWordRanges), c,
                                [](char32_t value, const CodePointRange& r) { return value < r.first; });
  return after != std::begin(kWordRanges) && c <= std::prev(after)->last;
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point whose UTF-8 sequence starts at text[i], and its length in bytes. A byte that
// starts no well-formed sequence (stray continuation, overlong form, surrogate, past U+10FFFF)
// stands alone as kInvalid, which is no word character.
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  length = 1;
  std::size_t count = 0;  // continuation bytes
  char32_t minimum = 0;   // the lowest code point that needs this many bytes
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3;
    minimum = 0x10000;
  } else {
    return kInvalid;
  }
  if (i + count >= text.size()) return kInvalid;
  char32_t c = lead & (0x3F >> count);
  for (std::size_t k = 1; k <= count; ++k) {
    unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
  length = count + 1;
  return c;
}

}  // namespace

std::string StringExtensions::AddSpacesToCamelCase(std::string_view self) {
  // A plain scan instead of a regular expression: same rule, no pattern compiled per call.
  std::string text;
  text.reserve(self.size() + self.size() / 4);
  bool afterWordChar = false;
  for (std::size_t i = 0; i < self.size();) {
    auto c = static_cast<unsigned char>(self[i]);
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z' && afterWordChar) text += ' ';
      text += self[i];
      afterWordChar = IsAsciiWordChar(c);
      ++i;
      continue;
    }
    std::size_t length = 1;
    char32_t codePoint = DecodeAt(self, i, length);
    text.append(self.substr(i, length));
    afterWordChar = codePoint != kInvalid && IsWordCodePoint(codePoint);
    i += length;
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
