/*
 * Checks where the game's save files and assets are looked for, given environment variables and an
 * optional folder argument. A test pins the variables that matter to it with ScopedEnv objects,
 * and inner scopes override outer ones for a few lines. For saves the argument wins over
 * TUNNELWICK_DATA_DIR, which wins over XDG_DATA_HOME.
 */
#include <gtest/gtest.h>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "engine/assets/DataError.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using testing_support::ScopedEnv;
using Tunnelwick::Data::GamePaths;

namespace {

TEST(GamePathsTest, SavesGoToTheDataFolderUnlessASettingSaysOtherwise) {
  ScopedEnv data("TUNNELWICK_DATA_DIR", nullptr);
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
  EXPECT_EQ(GamePaths::PrefsFile(), "/xdg/tunnelwick/prefs.sqlite3");
  EXPECT_EQ(GamePaths::EventsFile(), "/xdg/tunnelwick/events.jsonl");
  {
    ScopedEnv profile("TUNNELWICK_DATA_DIR", "/profiles/second");
    EXPECT_EQ(GamePaths::PrefsFile(), "/profiles/second/prefs.sqlite3");
    // The variable is still set in this scope, so this shows the argument outranking it.
    EXPECT_EQ(GamePaths::PrefsFile(std::filesystem::path("/from/command/line")), "/from/command/line/prefs.sqlite3");
  }
}

TEST(GamePathsTest, WithoutAHomeOrASettingTheSaveFolderIsRefusedNamingTheSettings) {
  ScopedEnv data("TUNNELWICK_DATA_DIR", nullptr);
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  // An empty HOME, not just a missing one, must count as having no home.
  ScopedEnv home("HOME", "");
  try {
    GamePaths::SaveFolder();
    ADD_FAILURE() << "a save folder without a home";
  } catch (const std::runtime_error& e) {
    std::string message = e.what();
    for (const char* setting : {"HOME", "TUNNELWICK_DATA_DIR", "XDG_DATA_HOME", "--data-dir"})
      EXPECT_NE(message.find(setting), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
  EXPECT_EQ(GamePaths::SaveFolder(std::filesystem::path("/from/command/line")), "/from/command/line");
}

TEST(GamePathsTest, TheAssetFolderCanBeNamedAndMustThenExist) {
  testing_support::TempDir dir;
  {
    ScopedEnv assets("TUNNELWICK_ASSETS", dir.path().c_str());
    EXPECT_EQ(GamePaths::AssetRoot(), dir.path());
  }
  {
    // A named folder that is missing throws; it does not fall back to the default.
    ScopedEnv assets("TUNNELWICK_ASSETS", (dir / "missing").c_str());
    EXPECT_THROW(GamePaths::AssetRoot(), engine::DataError);
  }
  ScopedEnv assets("TUNNELWICK_ASSETS", nullptr);
  EXPECT_TRUE(std::filesystem::exists(GamePaths::AssetRoot() / "TuningData" / "ProductionConfig.json"));
}

}  // namespace
