#pragma once
// The folder that holds the game's data (tuning tables, level data, sprites, sounds).
#include <filesystem>
#include <optional>

namespace engine {

class AssetRoot {
 public:
  // The first of: `override` (it must be an existing folder, else DataError: a root asked for
  // by name is never replaced by another); `assets` beside the executable; `assets` in the
  // source tree this program was built from. DataError when none exists.
  static std::filesystem::path Find(const std::optional<std::filesystem::path>& override = std::nullopt);

  // The source tree's `assets` folder as known at build time; it may no longer exist.
  static std::filesystem::path SourceTreeFolder();
};

}  // namespace engine
