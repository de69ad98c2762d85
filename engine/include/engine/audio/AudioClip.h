#pragma once
// A sound clip: the file it is played from. A value; the audio backend loads and caches the
// samples on first play. An empty clip plays nothing.
#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
  std::string name;            // for logs and recorded requests
  std::filesystem::path file;  // absolute, resolved against the asset root when loaded

  bool empty() const { return file.empty(); }
  bool operator==(const AudioClip&) const = default;
};

}  // namespace engine
