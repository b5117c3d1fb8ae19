#pragma once

// A holder for one icon graphic that can be tapped; a touch anywhere on it reaches the
// holder itself.

#include "platform/ui/UIComponent.h"

#include <QImage>

namespace components {

class CustomIcon : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit CustomIcon(QWidget* parent = nullptr);
  // Replaces the graphic; with isDefaultIconWidth on, the holder takes its size.
  void setIcon(QWidget* graphic);
  void setIcon(const QImage& picture);
  QWidget* icon() const { return icon_; }
  void setIsDefaultIconWidth(bool v) { isDefaultIconWidth_ = v; }
  bool isDefaultIconWidth() const { return isDefaultIconWidth_; }
  void setIsBG(bool v) {
    isBG_ = v;
    invalidateDisplayList();
  }
  bool isBG() const { return isBG_; }
  void setIconStyle(const std::string& s) {
    iconStyle_ = s;
    invalidateDisplayList();
  }
  const std::string& iconStyle() const { return iconStyle_; }
  // Off: no touches and opacity 0.6.
  void setEnabled(bool enabled);

 protected:
  void updateDisplayList(double w, double h) override;
  void drawBG(double w, double h);

 private:
  QWidget* icon_ = nullptr;
  bool isDefaultIconWidth_ = true;
  bool isBG_ = false;
  std::string iconStyle_ = "none";
};

}  // namespace components
