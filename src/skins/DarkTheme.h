#pragma once

// Binds the dark theme's skins to the control kinds and style names. The application and
// the tests call it once at start-up (a static library has no reliable static
// initialisers).

namespace skins {

void registerDarkTheme();

}  // namespace skins
