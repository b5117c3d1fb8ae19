#pragma once

// Puts the properties bar and the edit toolbar behind the canvas's and the operations'
// up-call interface (called at start-up).

namespace properties {

void registerProperties();

}  // namespace properties
