#pragma once

// The pictures of the panels, the edit toolbar, the zoom buttons and the align pop-up: the
// application's own SVG files under assets/icons/ui/, rendered at the size a control shows
// them and registered with the UI kit by name, so that list rows can name them too.

#include <QImage>

#include <string>

namespace properties {

// The picture of that name at size x size pixels; a null image when there is no such file.
QImage panelIcon(const std::string& name, int size);
// Registers every icon that the property panels' lists name (once).
void registerPanelIcons();

}  // namespace properties
