/*
 * Checks where user data and assets are looked up. UserDataFolder depends on environment
 * variables, which ScopedEnv sets for one block at a time, while AssetRoot::Find takes an explicit
 * folder or searches by itself.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRoot.h"
#include "engine/assets/DataError.h"
#include "engine/platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

TEST(PathsTest, UserDataFolderFollowsTheXdgRule) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(Paths::UserDataFolder("tunnelwick"), "/data/home/tunnelwick");
  }
  {
    // A relative XDG_DATA_HOME is skipped, and the path is built from HOME instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Paths::UserDataFolder("tunnelwick"), "/home/player/.local/share/tunnelwick");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Paths::UserDataFolder("tunnelwick"), "/home/player/.local/share/tunnelwick");
  }
}

TEST(PathsTest, WithoutAHomeThereIsNoUserDataFolder) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
  };
  // An empty HOME counts the same as an unset one, and a relative XDG_DATA_HOME does not make up
  // for it, so the result is nullopt.
  for (const Case& c : {Case{"HomeUnset", nullptr, nullptr}, Case{"HomeEmpty", nullptr, ""},
                        Case{"HomeEmptyAndXdgRelative", "relative/ignored", ""}}) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Paths::UserDataFolder("tunnelwick"), std::nullopt);
  }
}

TEST(AssetRootTest, AnOverrideMustExist) {
  TempDir dir;
  EXPECT_EQ(AssetRoot::Find(dir.path()), dir.path());
  // A missing override is an error, with no fallback to the source tree.
  EXPECT_THROW(AssetRoot::Find(dir / "missing"), DataError);
}

TEST(AssetRootTest, WithoutAnOverrideTheSourceTreeIsFound) {
  // The test executable has no assets beside it.
  auto root = AssetRoot::Find();
  EXPECT_EQ(root, AssetRoot::SourceTreeFolder());
  EXPECT_TRUE(std::filesystem::is_directory(root));
}

}  // namespace
