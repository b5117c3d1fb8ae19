#pragma once

// The colours of the dark panels (the session's theme record).

#include <cstdint>

namespace components {

struct ThemeColors {
  std::uint32_t headerColor = 0x363636;
  std::uint32_t fontColor = 0xFFFFFF;
  std::uint32_t bgColor = 0x4C4C4C;
};

const ThemeColors& theme();

}  // namespace components
