/*
 * Finds the folder of assets: the one asked for, else the one beside the executable, else the one
 * in the source tree.
 */
#include "engine/assets/AssetRoot.h"

#include <system_error>

#include "engine/assets/DataError.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// With the error code overload, a path that cannot be examined counts as no folder instead of
// throwing.
bool IsFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path AssetRoot::SourceTreeFolder() {
  // This file is <root>/engine/src/assets/AssetRoot.cpp; the build passes absolute paths.
  std::filesystem::path self(__FILE__);
  if (!self.is_absolute()) return {};
  return self.parent_path().parent_path().parent_path().parent_path() / "assets";
}

std::filesystem::path AssetRoot::Find(const std::optional<std::filesystem::path>& override) {
  // A folder asked for but absent is an error; falling back would hide the mistake by loading
  // other assets.
  if (override) {
    if (!IsFolder(*override)) throw DataError(*override, "", "the asset folder asked for does not exist");
    return std::filesystem::absolute(*override);
  }
  if (std::filesystem::path exe = Paths::ExecutableFolder(); !exe.empty() && IsFolder(exe / "assets"))
    return exe / "assets";
  if (std::filesystem::path source = SourceTreeFolder(); IsFolder(source)) return source;
  throw DataError("assets", "", "no asset folder beside the executable or in the source tree");
}

}  // namespace engine
