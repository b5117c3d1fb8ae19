/*
 * Maps style names to text styles, and pairs of control kind and style name to skin factories.
 * Text styles are fixed in code, while skin factories must be registered in a shared map before a
 * control asks for one.
 */
#include "components/framework/Style.h"

#include "components/KVStyleFactory.h"

namespace components {

QFont TextStyle::font() const {
  QFont f(QString::fromStdString(family));
  // Rounds to the nearest pixel, so 12.5 gives 13, and stays at 1 or more because Qt rejects pixel
  // sizes of zero or below.
  f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  f.setBold(bold);
  return f;
}

TextStyle StyleSheet::defaultTextStyle() { return TextStyle{}; }

TextStyle StyleSheet::textStyle(const std::string& n) {
  TextStyle s;
  if (n == KVStyleFactory::STYLE_WHITE_CONTENT) {
    s.size = 13;
    s.color = 0xFFFFFF;
  } else if (n == KVStyleFactory::STYLE_BLACK_CONTENT) {
    s.size = 13;
    s.color = 0x000000;
  } else if (n == KVStyleFactory::STYLE_GREY_CONTENT) {
    s.size = 12;
    s.color = 0x999999;
  } else if (n == KVStyleFactory::STYLE_NORMAL_TITLE) {
    s.size = 15;
    s.bold = true;
    s.color = 0xFFFFFF;
  } else if (n == KVStyleFactory::STYLE_COMPONENT_LABEL) {
    s.size = 13;
    s.bold = true;
    s.color = 0xFFFFFF;
  }
  return s;
}

namespace {
std::map<std::pair<std::string, std::string>, SkinFactory>& table() {
  static std::map<std::pair<std::string, std::string>, SkinFactory> t;
  return t;
}
}  // namespace

void SkinRegistry::registerSkin(const std::string& kind, const std::string& styleName, SkinFactory factory) {
  table()[{kind, styleName}] = std::move(factory);
}

std::unique_ptr<Skin> SkinRegistry::create(const std::string& kind, const std::string& styleName) {
  auto& t = table();
  auto it = t.find({kind, styleName});
  // An unregistered style name falls back to the kind's default skin. The caller must handle null
  // when that is missing too.
  if (it == t.end()) it = t.find({kind, ""});
  if (it == t.end() || !it->second) return nullptr;
  return it->second();
}

// Checks the exact pair without the fallback, so create() may still return a skin when this is
// false.
bool SkinRegistry::has(const std::string& kind, const std::string& styleName) {
  return table().count({kind, styleName}) != 0;
}

void SkinRegistry::clear() { table().clear(); }

}  // namespace components
