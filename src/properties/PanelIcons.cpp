#include "properties/PanelIcons.h"

#include "components/framework/Icons.h"
#include "model/IconDeclaration.h"

#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <utility>

namespace properties {

QImage panelIcon(const std::string& name, int size) {
  // The panels are rebuilt whenever a document closes; each icon is read and rendered from
  // its file once and then handed out as a shared copy.
  static std::map<std::pair<std::string, int>, QImage> rendered;
  auto key = std::make_pair(name, size);
  if (auto it = rendered.find(key); it != rendered.end()) return it->second;
  const QString path = model::IconDeclaration::uiIconPath(name);
  if (path.isEmpty()) return {};
  QSvgRenderer svg(path);
  if (!svg.isValid()) return {};
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
  }
  rendered.emplace(std::move(key), image);
  return image;
}

void registerPanelIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  // Rows of the drop-down lists (35 high) and of the align pop-up (44 high).
  const char* rowIcons[] = {"icon_step_connector", "icon_curve_connector", "icon_straight_connector",
                            "prop_arrow_none",     "prop_arrow_start_simple", "prop_arrow_start_hollow",
                            "prop_arrow_end_simple", "prop_arrow_end_hollow", "text_align_left",
                            "text_align_center",   "text_align_right"};
  for (const char* n : rowIcons) {
    std::string name = n;
    components::Icons::registerIcon(name, [name] { return panelIcon(name, 30); });
  }
  const char* alignIcons[] = {"icon_align_left", "icon_align_center", "icon_align_right",
                              "icon_align_top",  "icon_align_middle", "icon_align_bottom"};
  for (const char* n : alignIcons) {
    std::string name = n;
    components::Icons::registerIcon(name, [name] { return panelIcon(name, 26); });
  }
}

}  // namespace properties
