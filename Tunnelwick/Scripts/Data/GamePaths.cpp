/*
 * Resolves the asset and save locations: an explicit argument first, then an environment variable,
 * then the engine's default. Both file paths are built on SaveFolder, so they follow the same
 * choice.
 */
#include "Tunnelwick/Scripts/Data/GamePaths.h"

#include "engine/assets/AssetRoot.h"
#include "engine/platform/Paths.h"

namespace Tunnelwick::Data {

std::filesystem::path GamePaths::AssetRoot(const std::optional<std::filesystem::path>& override) {
  // The environment is consulted only without an override; the remaining fallbacks are left to
  // Find.
  return engine::AssetRoot::Find(override ? override : engine::Paths::FromEnvironment(kAssetsVariable));
}

std::filesystem::path GamePaths::SaveFolder(const std::optional<std::filesystem::path>& override) {
  if (override) return *override;
  if (auto fromEnvironment = engine::Paths::FromEnvironment(kDataVariable)) return *fromEnvironment;
  return engine::Paths::UserDataFolder(kAppName);
}

std::filesystem::path GamePaths::PrefsFile(const std::optional<std::filesystem::path>& saveFolder) {
  return SaveFolder(saveFolder) / "prefs.sqlite3";
}

std::filesystem::path GamePaths::EventsFile(const std::optional<std::filesystem::path>& saveFolder) {
  return SaveFolder(saveFolder) / "events.jsonl";
}

}  // namespace Tunnelwick::Data
