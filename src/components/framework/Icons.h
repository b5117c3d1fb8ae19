#pragma once

// The theme's pictures, drawn in code and looked up by name (the icon "classes" that
// controls and data items name). Other libraries add theirs with registerIcon().

#include <QImage>

#include <functional>
#include <string>

namespace components {

class Icons {
 public:
  using Factory = std::function<QImage()>;
  // A fresh picture of that name; a null image for an unknown name.
  static QImage get(const std::string& name);
  static bool has(const std::string& name);
  static void registerIcon(const std::string& name, Factory factory);

  static inline const std::string CLOSE = "close_icon";
  static inline const std::string CONTACT_SEARCH = "contact_search";
  static inline const std::string CONTACTS_USER_DEFAULT = "contacts_user_default";
  static inline const std::string CHECKBOX_SELECTED = "CheckBoxSelected";
  static inline const std::string CHECKBOX_DESELECTED = "CheckBoxDeselected";
  static inline const std::string SLIDER_THUMB = "sliderThumb_icon";
};

}  // namespace components
