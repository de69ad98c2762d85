#pragma once
// Opening a web address in the system browser. Only http and https addresses are handed to the
// platform, and always as one whole argument, never through a shell: an address from data cannot
// become a command or a local file. Anything else is refused with a logged Error. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // True when the address was handed to the platform (which may still fail to show it).
  bool OpenURL(std::string_view url);

  // An http or https scheme (any case) followed by "//" and a host, and no spaces or control
  // characters anywhere.
  static bool IsWebUrl(std::string_view url);

 protected:
  // The backend's part, called with checked addresses only. False when the platform refused.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace engine
