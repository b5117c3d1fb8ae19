/*
 * Keeps two compile-time heights and a few shared texts under one scope, so a change made here
 * reaches each file that uses the names once it is rebuilt.
 */
#pragma once

// Sizes and words of shared controls and dialogs.

#include <string>

namespace model {

struct KVConstants {
  static constexpr int INT_BUTTON_HEIGHT = 40;
  static constexpr int INT_PANEL_HEADER_HEIGHT = 40;
  static inline const std::string STR_ICON_STYLE_NONE = "none";
  static inline const std::string STR_ICON_STYLE_ROUNDED = "rounded";
  static inline const std::string STR_FILE_NEW = "new";
  static inline const std::string STR_FILE_CLONE = "clone";
  static inline const std::string REGISTER_SUCCESS_MESSAGE = "User added successfully.";
};

}  // namespace model
