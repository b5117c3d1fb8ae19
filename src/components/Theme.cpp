/*
 * Copies the theme colours from the model at the first call; later calls return that same copy.
 */
#include "components/Theme.h"

#include "model/ManageModel.h"

namespace components {

const ThemeColors& theme() {
  static const ThemeColors t = [] {
    const auto& m = model::ManageModel::instance().objTheme;
    ThemeColors c;
    c.headerColor = m.headerColor;
    c.fontColor = m.fontColor;
    c.bgColor = m.bgColor;
    return c;
  }();
  return t;
}

}  // namespace components
