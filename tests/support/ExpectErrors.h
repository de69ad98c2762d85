#pragma once
// Every test fails on an Error line it did not expect: the engine logs a programmer error (an
// assertion, a dead Ref dereferenced) inside a frame and goes on, so without this check such a
// fault would pass silently. A test that provokes errors names them with an ExpectErrors scope.
#include <string>
#include <vector>

namespace testing_support {

// While alive, Error lines that contain one of the fragments are expected. When it goes, each
// fragment must have been seen at least once, so the scope is also the check that the error came.
class ExpectErrors {
 public:
  explicit ExpectErrors(std::string fragment) : ExpectErrors(std::vector<std::string>{std::move(fragment)}) {}
  explicit ExpectErrors(std::vector<std::string> fragments);
  ~ExpectErrors();
  ExpectErrors(const ExpectErrors&) = delete;
  ExpectErrors& operator=(const ExpectErrors&) = delete;

  // Error lines this scope took.
  std::size_t seen() const { return _seen; }

  // Called by the test's log sink; true when an open scope takes the line.
  static bool Take(const std::string& line);

 private:
  std::vector<std::string> _fragments;
  std::vector<bool> _matched;
  std::size_t _seen = 0;
};

// Installs, around every test, a log sink that fails the test on an unexpected Error line and an
// assert handler that throws engine::AssertionFailure. Called once from the tests' main.
void InstallErrorGuard();

}  // namespace testing_support
