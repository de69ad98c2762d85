/*
 * Checks how engine::Locale chooses the decimal separator from the environment and how
 * ToMinimalString shows it. Tests typically put a ScopedDecimalSeparator and a LogCapture in
 * place, fix the environment variables, call InitFromEnvironment and then look at the separator
 * and the warnings. The separator is global state, so the scoped objects must be in place before
 * that call.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "Quillmere/QMHelpers/Extensions/IntegerExtensions.h"
#include "ScopedDecimalSeparator.h"
#include "engine/core/Assert.h"
#include "engine/platform/Locale.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

using engine::LogLevel;
using Quillmere::QMHelpers::Extensions::IntegerExtensions;
using testing_support::LogCapture;
using testing_support::ScopedDecimalSeparator;
using testing_support::ScopedEnv;

// The three variables the C library reads for the numeric locale, each set or unset.
struct Environment {
  // The three are set together, so that a value from the developer's own shell can't decide a
  // test's outcome.
  ScopedEnv all, numeric, lang;
  Environment(const char* lcAll, const char* lcNumeric, const char* lang)
      : all("LC_ALL", lcAll), numeric("LC_NUMERIC", lcNumeric), lang("LANG", lang) {}
};

// newlocale returns null for a name it can't load. The locale object serves as a probe and is
// freed at once; the process's current locale stays as it is.
bool Installed(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  if (!locale) return false;
  freelocale(locale);
  return true;
}

TEST(LocaleTest, TheCLocaleGivesAPoint) {
  // Starting from a comma means the point expected below must come from InitFromEnvironment and
  // not be left over.
  ScopedDecimalSeparator restore(",");
  LogCapture log;
  Environment env("C", nullptr, nullptr);
  engine::Locale::InitFromEnvironment();
  EXPECT_EQ(engine::Locale::decimalSeparator(), ".");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(1500), "1.5k");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(LocaleTest, NothingSetMeansTheCLocale) {
  ScopedDecimalSeparator restore(",");
  LogCapture log;
  Environment env(nullptr, nullptr, nullptr);
  engine::Locale::InitFromEnvironment();
  EXPECT_EQ(engine::Locale::decimalSeparator(), ".");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(LocaleTest, AnUnknownNameFallsBackToAPointWithOneWarning) {
  ScopedDecimalSeparator restore(",");
  LogCapture log;
  Environment env(nullptr, nullptr, "xx_NOWHERE.UTF-8");
  EXPECT_NO_THROW(engine::Locale::InitFromEnvironment());
  EXPECT_EQ(engine::Locale::decimalSeparator(), ".");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "xx_NOWHERE.UTF-8"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Unknown names tell which variable was read: only that one is named in the warning.
TEST(LocaleTest, TheVariablesAreReadInTheCLibrarysOrder) {
  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* warned;  // nullptr: no warning
  };
  // In the last two rows a "C" ends the search, so the unknown names after it must raise no
  // warning.
  const Case cases[] = {
      {"xx_ALL", "xx_NUMERIC", "xx_LANG", "xx_ALL"},
      {"", "xx_NUMERIC", "xx_LANG", "xx_NUMERIC"},  // an empty variable counts as unset
      {nullptr, nullptr, "xx_LANG", "xx_LANG"},
      {"C", "xx_NUMERIC", "xx_LANG", nullptr},
      {nullptr, "C", "xx_LANG", nullptr},
  };
  ScopedDecimalSeparator restore;
  for (const Case& c : cases) {
    // A new capture per row, so that the expected count of one doesn't add up over the table.
    LogCapture log;
    Environment env(c.lcAll, c.lcNumeric, c.lang);
    engine::Locale::InitFromEnvironment();
    // LANG is appended without a null check, so a row must always give a lang.
    std::string where = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") +
                        " LC_NUMERIC=" + (c.lcNumeric ? c.lcNumeric : "(unset)") + " LANG=" + c.lang;
    if (c.warned) {
      EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << where;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warned)) << where;
    } else {
      EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << where;
    }
    EXPECT_EQ(engine::Locale::decimalSeparator(), ".") << where;
  }
}

TEST(LocaleTest, AnEmptySeparatorIsRefused) {
  ScopedDecimalSeparator restore(",");
  // A refused value must also leave the old separator in force.
  EXPECT_THROW(engine::Locale::SetDecimalSeparator(""), engine::AssertionFailure);
  EXPECT_EQ(engine::Locale::decimalSeparator(), ",");
}

// Named locales exist only where they are installed (`locale -a`); scripts/deps generates them.
struct NamedLocale {
  // GoogleTest allows letters, digits and underscores in a test name, so "de_DE.UTF-8" can't serve
  // as one.
  const char* caseName;
  const char* locale;
  const char* separator;
  const char* text1500;
};

class NamedLocaleTest : public ::testing::TestWithParam<NamedLocale> {};

TEST_P(NamedLocaleTest, GivesItsDecimalSeparatorWhole) {
  const NamedLocale& c = GetParam();
  // Without this stop, a missing locale would show up as a puzzling "." from the fallback instead
  // of naming its cause.
  ASSERT_TRUE(Installed(c.locale)) << c.locale << " is not installed (scripts/deps generates it)";
  ScopedDecimalSeparator restore;
  LogCapture log;
  // LC_ALL stays unset because it would override LC_NUMERIC, and LANG is "C" so that a comma can't
  // come from there.
  Environment env(nullptr, c.locale, "C");
  engine::Locale::InitFromEnvironment();
  // U+066B takes two bytes in UTF-8, so keeping just the first char of the separator would fail
  // for Pashto.
  EXPECT_EQ(engine::Locale::decimalSeparator(), c.separator);
  EXPECT_EQ(IntegerExtensions::ToMinimalString(1500), c.text1500);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in NamedLocale's namespace;
// otherwise parameters print as raw bytes.
void PrintTo(const NamedLocale& c, std::ostream* os) { *os << c.locale; }

INSTANTIATE_TEST_SUITE_P(Locales, NamedLocaleTest,
                         ::testing::Values(NamedLocale{"CUtf8", "C.UTF-8", ".", "1.5k"},
                                           NamedLocale{"German", "de_DE.UTF-8", ",", "1,5k"},
                                           NamedLocale{"GermanLatin1", "de_DE.ISO-8859-1", ",", "1,5k"},
                                           NamedLocale{"Pashto", "ps_AF.UTF-8", "\u066b", "1\u066b5k"}),
                         [](const ::testing::TestParamInfo<NamedLocale>& info) {
                           return std::string(info.param.caseName);
                         });

}  // namespace
