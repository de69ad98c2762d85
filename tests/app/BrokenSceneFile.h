#pragma once
// The shipped scene file with one text replaced, loaded from a folder of its own: the DataError
// it stops with, or nothing when it loads.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "app/GameScene.h"
#include "engine/assets/DataError.h"
#include "support/TempDir.h"

namespace testing_support {

struct BrokenCase {
  const char* name;
  const char* text;    // found in the shipped file...
  const char* broken;  // ...and replaced by this
  const char* field;   // the field the error must name
};

// `found` is false when the shipped file no longer holds `text`.
inline std::optional<engine::DataError> LoadBrokenSceneFile(const TempDir& dir, const BrokenCase& c, bool& found) {
  using Tunnelwick::App::GameScene;
  std::filesystem::create_directories(dir.path() / "Scenes");
  std::ifstream in(Tunnelwick::Data::GamePaths::AssetRoot() / GameScene::kFile);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto at = text.find(c.text);
  found = at != std::string::npos;
  if (!found) return std::nullopt;
  text.replace(at, std::string(c.text).size(), c.broken);
  std::ofstream(dir.path() / GameScene::kFile) << text;
  try {
    GameScene scene(dir.path());
  } catch (const engine::DataError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace testing_support
