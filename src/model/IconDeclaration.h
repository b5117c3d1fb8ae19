#pragma once

// The registry of the shape icons: an icon name (a shapes library entry's `icon`) gives its
// picture, one of the application's own SVG files under assets/icons/shapes/. A name that
// the registry does not hold gives no picture.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace model {

struct IconDeclaration {
  // The registered names, in registry order.
  static const std::vector<std::string>& names();
  static bool has(std::string_view name);
  // The picture's file, an empty text for a name that is not registered.
  static QString iconPath(std::string_view name);
  // The picture rendered at the size (a null pixmap for a name that is not registered or a
  // file that cannot be read).
  static QPixmap picture(std::string_view name, QSize size = QSize(40, 40));
  static QIcon icon(std::string_view name);

  // The application's interface icons (toolbar, tabs, menus, arrowheads, connector kinds,
  // sharing), SVG files under assets/icons/ui/ named after the icon: "prop_edit_undo",
  // "shape_icon", "icon_zoom_reset" and so on. An empty text or a null icon when the file
  // is missing.
  static QString uiIconPath(std::string_view name);
  static QIcon uiIcon(std::string_view name);
};

}  // namespace model
