#pragma once
// Reading and appending to files that must be plain files on disk. A FIFO, a device or a folder
// under an expected name is refused with a reason instead of being opened in a way that can block
// (a FIFO waits for its other end) or never end (/dev/zero). Each check is made on the opened
// file itself, so nothing can be swapped in between the check and the use.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine::RegularFile {

// The whole file when it is a regular file of at most `maxBytes`; otherwise nothing, with `error`
// saying why, to follow the file's name ("not a regular file (a folder)").
std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

// Appends `bytes` to `file`, created when missing; false, with `error`, when it is not a regular
// file or not every byte could be written.
bool Append(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace engine::RegularFile
