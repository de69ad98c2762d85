#pragma once
// Where a program finds itself and keeps its user's data. Nothing here creates a folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::Paths {

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableFolder();

// The user's data folder for `appName`, by the XDG rule: $XDG_DATA_HOME/<app> when that variable
// holds an absolute path, else $HOME/.local/share/<app>; nothing when HOME is unset or empty too
// (the folder the program happens to start in is no place for a user's data).
std::optional<std::filesystem::path> UserDataFolder(std::string_view appName);

// The value of an environment variable as a path; nothing when it is unset or empty.
std::optional<std::filesystem::path> FromEnvironment(const char* variable);

}  // namespace engine::Paths
