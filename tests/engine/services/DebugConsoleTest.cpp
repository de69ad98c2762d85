/*
 * Registers callbacks in a debug console under a category and a name, then runs them through that
 * pair and checks which ones ran. Categories, and the options inside one, are expected in the
 * order they were added. Each test builds its own console, so no registration carries over to the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/debug/DebugConsole.h"

using engine::DebugConsole;

namespace {

TEST(DebugConsoleTest, OptionsAreGroupedAndInvokedByCategoryAndName) {
  DebugConsole console;
  std::vector<std::string> ran;
  console.AddOption("Utilities", "Gain1000Gold", [&] { ran.push_back("gold"); });
  console.AddOption("Cheats", "Win", [&] { ran.push_back("win"); });
  console.AddOption("Utilities", "Reset", [&] { ran.push_back("reset"); });

  EXPECT_EQ(console.Categories(), (std::vector<std::string>{"Utilities", "Cheats"}));
  auto utilities = console.OptionsIn("Utilities");
  ASSERT_EQ(utilities.size(), 2u);
  EXPECT_EQ(utilities[0]->name, "Gain1000Gold");
  EXPECT_EQ(utilities[1]->name, "Reset");

  EXPECT_TRUE(console.Invoke("Utilities", "Gain1000Gold"));
  // The name exists, but under Utilities: both halves of the pair must match, so this returns
  // false and runs nothing.
  EXPECT_FALSE(console.Invoke("Cheats", "Gain1000Gold"));
  EXPECT_FALSE(console.Invoke("Utilities", "Missing"));
  EXPECT_EQ(ran, (std::vector<std::string>{"gold"}));
}

TEST(DebugConsoleTest, RegisteringTheSameOptionAgainReplacesItsAction) {
  DebugConsole console;
  int first = 0, second = 0;
  console.AddOption("Utilities", "Gain1000Gold", [&] { ++first; });
  console.AddOption("Utilities", "Gain1000Gold", [&] { ++second; });
  EXPECT_EQ(console.Options().size(), 1u);
  console.Invoke("Utilities", "Gain1000Gold");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(DebugConsoleTest, AnOptionMayRemoveItselfWhileRunning) {
  DebugConsole console;
  int runs = 0;
  console.AddOption("Utilities", "Once", [&] {
    ++runs;
    // This removes the entry whose callback is still executing, so Invoke must not rely on that
    // entry after the call. The first Invoke still returns true; the second finds nothing.
    console.RemoveOption("Utilities", "Once");
  });
  EXPECT_TRUE(console.Invoke("Utilities", "Once"));
  EXPECT_FALSE(console.Invoke("Utilities", "Once"));
  EXPECT_EQ(runs, 1);
}

}  // namespace
