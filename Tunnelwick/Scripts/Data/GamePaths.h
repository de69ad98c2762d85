#pragma once
// Where the game finds its data and keeps its saves.
//
// Settings (environment variables, for tests, a second player profile or an installed copy):
//   TUNNELWICK_ASSETS    the asset folder; otherwise `assets` beside the executable, otherwise the
//                        source tree's `assets`. A folder named here must exist.
//   TUNNELWICK_DATA_DIR  the save folder; otherwise $XDG_DATA_HOME/tunnelwick, otherwise
//                        ~/.local/share/tunnelwick. It is created when first written.
// An explicit argument (from the command line, say) wins over both. With none of them and no
// HOME there is no save folder: SaveFolder refuses rather than save into the current folder.
#include <filesystem>
#include <optional>

namespace Tunnelwick::Data {

class GamePaths {
 public:
  static constexpr const char* kAssetsVariable = "TUNNELWICK_ASSETS";
  static constexpr const char* kDataVariable = "TUNNELWICK_DATA_DIR";
  static constexpr const char* kAppName = "tunnelwick";

  GamePaths() = delete;

  // Throws engine::DataError when no asset folder is found.
  static std::filesystem::path AssetRoot(const std::optional<std::filesystem::path>& override = std::nullopt);
  // Throws std::runtime_error, with a one-line message naming the settings, when there is none.
  static std::filesystem::path SaveFolder(const std::optional<std::filesystem::path>& override = std::nullopt);
  // The saved keys: <save folder>/prefs.sqlite3.
  static std::filesystem::path PrefsFile(const std::optional<std::filesystem::path>& saveFolder = std::nullopt);
  // What the SDK stand-ins were told: <save folder>/events.jsonl.
  static std::filesystem::path EventsFile(const std::optional<std::filesystem::path>& saveFolder = std::nullopt);
};

}  // namespace Tunnelwick::Data
