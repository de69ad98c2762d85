#pragma once
// The user's number conventions, read once at start-up. Only the decimal separator for now: UI
// texts print integers as plain digits, so no grouping is kept.
//
// Process state, not engine state: the app calls InitFromEnvironment before the first frame;
// tests set the separator explicitly and put back what they found.
#include <string>

namespace engine::Locale {

// Takes the numeric locale from the environment as the C library does (the first non-empty of
// LC_ALL, LC_NUMERIC and LANG; none: "C") and keeps its decimal separator. A name the system
// does not know, or one whose separator cannot be read, keeps "." and logs one Warning.
void InitFromEnvironment();

// UTF-8 text, which may be several bytes (U+066B ARABIC DECIMAL SEPARATOR is two). "." until
// set.
const std::string& decimalSeparator();

// Returns the separator it replaces. An empty one is a programmer error (asserts).
std::string SetDecimalSeparator(std::string separator);

}  // namespace engine::Locale
