/*
 * Keeps the process-wide decimal separator for numbers as UTF-8 text. InitFromEnvironment picks
 * the locale from the environment and replaces the separator; any failure is logged and leaves
 * ".", so the stored text is never empty. SetDecimalSeparator overrides it directly.
 */
#include "engine/platform/Locale.h"

#include <cstdlib>
#include <exception>
#include <locale>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine::Locale {
namespace {

// A function-local static is built on first use, so even code running during static initialisation
// finds it ready.
std::string& Separator() {
  static std::string separator = ".";
  return separator;
}

std::string NumericLocaleName() {
  // The order is the POSIX precedence, and a variable set to an empty string counts as unset.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "C";
}

// Empty for a value that is no Unicode scalar.
std::string EncodeUtf8(char32_t c) {
  std::string text;
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two-byte form: U+066B splits into 0x19 and 0x2B, giving the bytes D9 AB.
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

}  // namespace

void InitFromEnvironment() {
  std::string name = NumericLocaleName();
  std::string separator;
  try {
    // The wide facet gives the separator as one code point whatever the locale's own encoding,
    // so a separator of several bytes arrives whole.
    std::locale locale(name);
    // Can throw nothing for a bad name itself; the std::locale constructor above does, and the
    // handler below then finds the separator still empty.
    separator = EncodeUtf8(static_cast<char32_t>(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point()));
    if (separator.empty()) Log::Warning("locale " + name + " names no usable decimal separator; using \".\"");
  } catch (const std::exception& e) {
    Log::Warning("locale " + name + " is not available (" + e.what() + "); numbers use \".\"");
  }
  Separator() = separator.empty() ? std::string(".") : std::move(separator);
}

const std::string& decimalSeparator() { return Separator(); }

std::string SetDecimalSeparator(std::string separator) {
  ENGINE_ASSERT(!separator.empty(), "a decimal separator cannot be empty");
  // Hands back the previous separator so that a caller can restore it later.
  return std::exchange(Separator(), std::move(separator));
}

}  // namespace engine::Locale
