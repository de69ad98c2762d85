/*
 * Filters addresses before they reach the platform's Open. OpenURL passes on only what IsWebUrl
 * accepts, and otherwise logs the refusal and returns false.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsSpaceOrControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

// Only the first argument is lowered, so the second must already be lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// The address as a log line can carry it: control characters would forge further lines.
std::string Printable(std::string_view url) {
  std::string text(url);
  for (char& c : text)
    if (IsSpaceOrControl(c) && c != ' ') c = '?';
  return text;
}

}  // namespace

bool UrlOpener::IsWebUrl(std::string_view url) {
  // One space or control character anywhere rejects the whole address; nothing is trimmed.
  for (char c : url)
    if (IsSpaceOrControl(c)) return false;
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, colon);
  if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) return false;
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return false;
  std::string_view host = rest.substr(2);
  return !host.empty() && host.front() != '/';
}

bool UrlOpener::OpenURL(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Error("Refused to open '" + Printable(url) + "': only http and https addresses are opened");
    return false;
  }
  return Open(std::string(url));
}

}  // namespace engine
