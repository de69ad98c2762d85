// The URL opener hands only http and https addresses to the platform, whole; everything else is
// refused with an Error line and never reaches a backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/null/RecordingUrlOpener.h"
#include "engine/backends/sdl/SdlUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "support/ExpectErrors.h"

using namespace engine;

namespace {

// The name becomes the suffix of the generated test's name, so it must be unique within its list
// and hold just letters, digits or underscores. The url is a std::string so that it can carry a
// NUL byte.
struct UrlCase {
  const char* name;
  std::string url;
};

std::string CaseName(const testing::TestParamInfo<UrlCase>& info) { return info.param.name; }

class UrlOpenerAccepts : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerAccepts, HandsTheWholeAddressToTheBackend) {
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.OpenURL(GetParam().url));
  // Comparing with a one-element list checks two things at once: the backend was called exactly
  // once, and the address arrived unaltered, so "HTTPS" keeps its capitals and the quotes and
  // semicolon stay unescaped.
  EXPECT_EQ(opener.opened(), std::vector<std::string>{GetParam().url});
}

INSTANTIATE_TEST_SUITE_P(
    WebAddresses, UrlOpenerAccepts,
    testing::Values(UrlCase{"Https", "https://example.com/privacy"}, UrlCase{"Http", "http://example.com"},
                    UrlCase{"UpperCaseScheme", "HTTPS://example.com/a?b=c&d=e#f"},
                    UrlCase{"QuotesAndSemicolonsStayOneArgument", "https://example.com/';rm${IFS}x;'"}),
    CaseName);

class UrlOpenerRefuses : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerRefuses, LogsAnErrorAndOpensNothing) {
  RecordingUrlOpener opener;
  // Declared before the call because the refusal is logged during OpenURL.
  testing_support::ExpectErrors expected("only http and https addresses are opened");
  EXPECT_FALSE(opener.OpenURL(GetParam().url));
  EXPECT_TRUE(opener.opened().empty());
}

// NulByte passes its length, 22: 20 characters up to the last slash, then the NUL and the x.
// Without the length the string would stop at the NUL and become an ordinary, acceptable address.
INSTANTIATE_TEST_SUITE_P(
    OtherAddresses, UrlOpenerRefuses,
    testing::Values(UrlCase{"Empty", ""}, UrlCase{"LocalFile", "file:///etc/passwd"},
                    UrlCase{"Script", "javascript:alert(1)"}, UrlCase{"Mail", "mailto:someone@example.com"},
                    UrlCase{"NoScheme", "example.com/privacy"}, UrlCase{"SchemeWithoutSlashes", "https:example.com"},
                    UrlCase{"NoHost", "https://"}, UrlCase{"PathInsteadOfHost", "https:///etc/passwd"},
                    UrlCase{"LookalikeScheme", "httpx://example.com"},
                    UrlCase{"OptionLike", "--help https://example.com"}, UrlCase{"Space", "https://example.com/a b"},
                    UrlCase{"Newline", "https://example.com/\nrm -rf ~"},
                    UrlCase{"NulByte", std::string("https://example.com/\0x", 22)}),
    CaseName);

// The newline in the address must come out as a single '?', which keeps the quoted address and the
// text after it on one log line.
TEST(UrlOpenerTest, TheRefusalLineCannotForgeFurtherLogLines) {
  RecordingUrlOpener opener;
  testing_support::ExpectErrors expected("'https://example.com/?Error: forged'");
  EXPECT_FALSE(opener.OpenURL("https://example.com/\nError: forged"));
}

// There is no recorder to ask here, so the evidence is the false result together with the same
// refusal line the recording opener logs.
TEST(UrlOpenerTest, TheSdlBackendNeverSeesARefusedAddress) {
  SdlUrlOpener opener;
  testing_support::ExpectErrors expected("only http and https addresses are opened");
  EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
}

}  // namespace
