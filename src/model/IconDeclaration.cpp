/*
 * Turns icon names into SVG paths, pixmaps and icons under the application folder. Shape icons
 * must be in the fixed list of names, while UI icons are accepted when their file exists. A name
 * that fails gives an empty path, a null pixmap or a null icon, so callers test the result and
 * need not handle errors.
 */
#include "model/IconDeclaration.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "platform/AppPaths.h"
#include "platform/Text.h"

namespace model {

const std::vector<std::string>& IconDeclaration::names() {
  static const std::vector<std::string> all{
      // basic shapes
      "basic_triangle", "basic_oval", "basic_rectangle", "basic_circle", "basic_square", "basic_pantagon",
      "basic_hexagon", "basic_octagon", "basic_right_angled_triangle", "basic_star",
      "basic_rounded_rectangle", "basic_cross", "basic_arrow", "basic_double_headed_arrow", "basic_cylinder",
      // flowchart shapes
      "flowchart_decision", "flowchart_document", "flowchart_data", "flowchart_predefined_data",
      "flowchart_storage_data", "flowchart_sequential_data", "flowchart_direct_data",
      "flowchart_manual_input", "flowchart_card", "flowchart_paper_tape", "flowchart_display",
      "flowchart_manual_operation", "flowchart_preparation", "flowchart_looplimit",
      "flowchart_off_pagereference",
      // other
      "internal_storage"};
  return all;
}

// Exact, case-sensitive match, so a new shape icon needs an entry in names() as well as its file.
bool IconDeclaration::has(std::string_view name) {
  const auto& all = names();
  return std::find(all.begin(), all.end(), name) != all.end();
}

// Says nothing about whether the file exists; picture() and icon() test that themselves.
QString IconDeclaration::iconPath(std::string_view name) {
  if (!has(name)) return {};
  return platform::paths::applicationFolder() + "/assets/icons/shapes/" +
         platform::toQString(std::string(name)) + ".svg";
}

QPixmap IconDeclaration::picture(std::string_view name, QSize size) {
  QString path = iconPath(name);
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  QPixmap pixmap(size);
  // A new pixmap has undefined contents, so it must be cleared before the drawing is laid over it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Without a target rectangle the drawing fills the whole pixmap, so the requested size sets the
  // proportions.
  renderer.render(&painter);
  return pixmap;
}

QIcon IconDeclaration::icon(std::string_view name) {
  QString path = iconPath(name);
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  return QIcon(path);
}

QString IconDeclaration::uiIconPath(std::string_view name) {
  // A name with a slash is refused, since it could lead to another folder.
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  QString path = platform::paths::applicationFolder() + "/assets/icons/ui/" +
                 platform::toQString(std::string(name)) + ".svg";
  return QFileInfo::exists(path) ? path : QString();
}

QIcon IconDeclaration::uiIcon(std::string_view name) {
  QString path = uiIconPath(name);
  return path.isEmpty() ? QIcon() : QIcon(path);
}

}  // namespace model
