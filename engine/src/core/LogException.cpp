/*
 * Rethrows a captured exception to recover its type, then logs its text, or a fixed phrase for
 * types outside std::exception.
 */
#include "core/LogException.h"

#include "engine/core/Log.h"

namespace engine::detail {

void LogException(const std::string& where, std::exception_ptr error) {
  try {
    // The pointer must not be null: rethrowing a null exception_ptr is undefined.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(where + ": " + e.what());
  } catch (...) {
    Log::Error(where + ": unknown exception");
  }
}

}  // namespace engine::detail
