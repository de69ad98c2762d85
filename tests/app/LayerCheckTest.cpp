// scripts/check-layers run on a small tree of its own: the app's scene may include the engine's
// public headers, the kit, the game and its own headers, and nothing of a backend or the program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class LayerCheckTest : public testing::Test {
 protected:
  LayerCheckTest() {
    // The real script is copied into the temporary tree and run from there, so the test follows
    // the script as it is in the repository.
    fs::path root = Tunnelwick::Data::GamePaths::AssetRoot().parent_path();
    fs::create_directories(dir.path() / "scripts");
    fs::copy_file(root / "scripts/check-layers", dir.path() / "scripts/check-layers");
    for (const char* folder : {"Quillmere", "Tunnelwick", "engine/src", "engine/backends/box2d", "app/program"})
      fs::create_directories(dir.path() / folder);
    // The headers that the tests include exist but include nothing themselves, so a finding can
    // only come from a file the test wrote.
    Write("engine/include/engine/core/Color.h", "#pragma once\n");
    Write("engine/backends/box2d/Box2DPhysicsWorld2D.h", "#pragma once\n");
    Write("app/program/GameSystems.h", "#pragma once\n");
    Write("app/SceneData.h", "#pragma once\n");
  }

  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((dir.path() / file).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before Check runs. Writing a file again replaces it.
    std::ofstream(dir.path() / file) << text;
  }

  // The check's exit status and what it printed.
  std::pair<int, std::string> Check() const {
    // Error output is joined to the normal output, so a message is found on whichever it was
    // printed. The quotes keep a path with spaces whole.
    std::string command = "bash '" + (dir.path() / "scripts/check-layers").string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose returns a wait status, from which the exit code must be unpacked; -1 stands for a
    // script that did not exit by itself.
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  testing_support::TempDir dir;
};

TEST_F(LayerCheckTest, TheSceneMayIncludeTheEngineAndItsOwnHeaders) {
  Write("app/GameScene.cpp", "#include \"app/SceneData.h\"\n#include \"engine/core/Color.h\"\n#include <vector>\n");
  // The program may use the very backend and library that the next test forbids to the scene.
  Write("app/program/Application.cpp", "#include \"engine/backends/box2d/Box2DPhysicsWorld2D.h\"\n#include <SDL.h>\n");
  auto [status, out] = Check();
  EXPECT_EQ(status, 0) << out;
}

TEST_F(LayerCheckTest, ASceneFileThatIncludesABackendOrTheProgramFails) {
  struct Case {
    const char* include;
    const char* says;
  };
  for (const Case& c : {Case{"\"engine/backends/box2d/Box2DPhysicsWorld2D.h\"", "not a public engine header"},
                        Case{"\"app/program/GameSystems.h\"", "not the program"}, Case{"<SDL.h>", "not a library"}}) {
    SCOPED_TRACE(c.include);
    // Each case overwrites the same file, so only its own include is judged. It is the file's
    // first line, hence the ":1:" expected below.
    Write("app/GameScene.cpp", std::string("#include ") + c.include + "\n");
    auto [status, out] = Check();
    // Exactly 1 is asked for, so a script that bash could not start, status 127, does not pass for
    // a finding.
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("app/GameScene.cpp:1:"), std::string::npos) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
}

TEST_F(LayerCheckTest, TheGameMayNotIncludeTheApp) {
  Write("Tunnelwick/Scripts/Thing.h", "#include \"app/SceneData.h\"\n");
  auto [status, out] = Check();
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("include no part of the app"), std::string::npos) << out;
}

}  // namespace
