/*
 * Works out the asset and save folders from an explicit argument first and the environment second.
 * Nothing is cached, so a changed variable counts from the next call.
 */
#include "Tunnelwick/Scripts/Data/GamePaths.h"

#include <stdexcept>
#include <string>

#include "engine/assets/AssetRoot.h"
#include "engine/platform/Paths.h"

namespace Tunnelwick::Data {

std::filesystem::path GamePaths::AssetRoot(const std::optional<std::filesystem::path>& override) {
  return engine::AssetRoot::Find(override ? override : engine::Paths::FromEnvironment(kAssetsVariable));
}

// The argument is returned as given, with no check that it exists or can be written.
std::filesystem::path GamePaths::SaveFolder(const std::optional<std::filesystem::path>& override) {
  if (override) return *override;
  if (auto fromEnvironment = engine::Paths::FromEnvironment(kDataVariable)) return *fromEnvironment;
  if (auto user = engine::Paths::UserDataFolder(kAppName)) return *user;
  throw std::runtime_error(std::string("no folder for the saves: HOME is unset or empty; set HOME, ") + kDataVariable +
                           " or XDG_DATA_HOME, or pass --data-dir DIR");
}

// Goes through SaveFolder, so it follows the same precedence and throws the same error when no
// folder is found.
std::filesystem::path GamePaths::PrefsFile(const std::optional<std::filesystem::path>& saveFolder) {
  return SaveFolder(saveFolder) / "prefs.sqlite3";
}

std::filesystem::path GamePaths::EventsFile(const std::optional<std::filesystem::path>& saveFolder) {
  return SaveFolder(saveFolder) / "events.jsonl";
}

}  // namespace Tunnelwick::Data
