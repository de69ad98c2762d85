/*
 * Finds folders from the process and its environment; failure gives an empty path or nullopt.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine::Paths {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // On Linux this link names the running binary, whatever the working directory is. The error_code
  // overload reports a failure without throwing.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::optional<std::filesystem::path> FromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as unset.
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> UserDataFolder(std::string_view appName) {
  // The XDG rule ignores a relative value.
  if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / appName;
  if (auto home = FromEnvironment("HOME")) return *home / ".local" / "share" / appName;
  return std::nullopt;
}

}  // namespace engine::Paths
