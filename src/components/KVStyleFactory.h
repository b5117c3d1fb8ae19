#pragma once

// The names of the application style sheet's text styles, and the theme colour.

#include <cstdint>
#include <string>

namespace components {

class KVStyleFactory {
 public:
  KVStyleFactory() = delete;
  static inline const std::string STYLE_WHITE_CONTENT = "whiteContent";
  static inline const std::string STYLE_BLACK_CONTENT = "blackContent";
  static inline const std::string STYLE_GREY_CONTENT = "greyContent";
  static inline const std::string STYLE_NORMAL_TITLE = "normalTitle";
  static inline const std::string STYLE_COMPONENT_LABEL = "componentLabel";

  // The accent colour of the running application type (24-bit RGB).
  static std::uint32_t getThemeColor();
};

}  // namespace components
