/*
 * Turns unexpected Error lines into test failures. Around each test a listener sets the log sink
 * and the assert handler; the sink offers every Error line to the open scopes, which are kept in
 * one shared list, and fails the test when none takes it. Each scope reports its unseen fragments
 * as it closes.
 */
#include "support/ExpectErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace testing_support {
namespace {

std::vector<ExpectErrors*>& OpenScopes() {
  static std::vector<ExpectErrors*> scopes;  // innermost last
  return scopes;
}

class ErrorGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    engine::SetAssertHandler([](const std::string& m) { throw engine::AssertionFailure(m); });
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
      std::string line(text);
      if (level != engine::LogLevel::Error) {
        std::fprintf(stderr, "[%s] %s\n", engine::ToString(level), line.c_str());
        return;
      }
      if (ExpectErrors::Take(line)) return;
      ADD_FAILURE() << "unexpected error logged: " << line;
    });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    engine::Log::SetSink({});
    engine::SetAssertHandler({});
    OpenScopes().clear();
  }
};

}  // namespace

ExpectErrors::ExpectErrors(std::vector<std::string> fragments)
    : _fragments(std::move(fragments)), _matched(_fragments.size(), false) {
  OpenScopes().push_back(this);
}

ExpectErrors::~ExpectErrors() {
  // Removed by value, so scopes need not close in the order they opened.
  std::erase(OpenScopes(), this);
  for (std::size_t i = 0; i < _fragments.size(); ++i)
    if (!_matched[i]) ADD_FAILURE() << "expected an error containing \"" << _fragments[i] << "\", none was logged";
}

bool ExpectErrors::Take(const std::string& line) {
  auto& scopes = OpenScopes();
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    ExpectErrors& s = **it;
    for (std::size_t i = 0; i < s._fragments.size(); ++i) {
      // The first fragment that fits takes the line alone: with {"Ref", "dead Ref"}, the line
      // "dead Ref" marks only "Ref".
      if (line.find(s._fragments[i]) == std::string::npos) continue;
      s._matched[i] = true;
      ++s._seen;
      return true;
    }
  }
  return false;
}

// gtest owns the appended listener and deletes it.
void InstallErrorGuard() { ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorGuard); }

}  // namespace testing_support
