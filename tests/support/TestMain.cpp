/*
 * Installs the error guard before running the tests, whose result becomes the exit code.
 */
#include <gtest/gtest.h>

#include "support/ExpectErrors.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::InstallErrorGuard();
  return RUN_ALL_TESTS();
}
