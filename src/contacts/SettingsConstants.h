#pragma once

// The profile form's constants: the country list (its first entry is the prompt), the
// prompt text and the update endpoint.

#include <string>
#include <vector>

namespace contacts {

struct SettingsConstants {
  static inline const std::string PLEASE_SELECT_TEXT = "-- Please select --";
  static inline const std::string STR_URL_UPDATE_PROFILE = "submitProfileX.do";
  // 236 entries: the prompt, then the country names as they are shown and sent.
  static const std::vector<std::string>& COUNTRIES();
};

}  // namespace contacts
