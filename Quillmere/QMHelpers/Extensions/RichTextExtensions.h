#pragma once
#include <string>
#include <string_view>

namespace Quillmere::QMHelpers::Extensions {

class RichTextExtensions {
 public:
  // The colour goes in as given (a name or "#RRGGBB"); the text renderer is the one to judge it.
  static std::string Color(std::string_view self, std::string_view color) {
    std::string text;
    text.reserve(self.size() + color.size() + 16);
    text.append("<color=").append(color).append(">").append(self).append("</color>");
    return text;
  }
};

}  // namespace Quillmere::QMHelpers::Extensions
