/*
 * Joins file, optional field and problem into one message, as in "a.json: field size[0]: missing",
 * and keeps file and field apart for callers.
 */
#include "engine/assets/DataError.h"

namespace engine {
namespace {

std::string Describe(const std::filesystem::path& file, const std::string& field, const std::string& problem) {
  std::string text = file.string();
  if (!field.empty()) text += ": field " + field;
  return text + ": " + problem;
}

}  // namespace

// The base is initialised before the members, so Describe reads both arguments before they are
// moved from.
DataError::DataError(std::filesystem::path file, std::string field, const std::string& problem)
    : std::runtime_error(Describe(file, field, problem)), _file(std::move(file)), _field(std::move(field)) {}

}  // namespace engine
