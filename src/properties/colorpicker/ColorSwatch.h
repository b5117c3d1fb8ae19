#pragma once

// What the two colour swatches have in common: the pop-up a swatch owns, where it stands
// beside the swatch, and how it goes away ("Close", a press outside, Escape, the swatch
// leaving the stage). While the pop-up's eyedropper is on, nothing but turning it off closes
// it. Each swatch adds what it listens to on its own pop-up and how it draws itself.

#include "model/constants/KVEventConstants.h"
#include "platform/Clock.h"
#include "platform/device/HardwareKeys.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/UIComponent.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>

namespace properties {

template <class Box>
class ColorSwatch : public platform::ui::UIComponent, public platform::device::DeviceKeyTaker {
 public:
  explicit ColorSwatch(QWidget* parent) : UIComponent(parent) {}
  ~ColorSwatch() override {
    if (popup_) {
      popup_->removeEventListeners(this);
      popup_->removeAllItems();
      platform::ui::PopUpManager::removePopUp(popup_);
    }
  }

  // Escape closes the open picker first.
  bool takesDeviceKey(int key) const override { return key == Qt::Key_Escape && popup_; }

  std::string align = Box::ALIGN_LEFT_BOTTOM;
  std::optional<QRect> rectBound;
  void setShowOpacity(bool show) {
    showOpacity_ = show;
    if (popup_) popup_->setShowOpacity(show);
  }
  bool showOpacity() const { return showOpacity_; }

  void removeEvents() override {
    listening_ = false;
    removeEventListeners(UIComponent::EVENT_CLICK, this);
    if (popup_) {
      popup_->setPickerEnabled(false);
      QPointer<ColorSwatch> self(this);
      platform::Clock::instance().callLater([self] {
        if (self) self->closePopup();
      });
    }
  }

  // Places the open pop-up beside the swatch by `align`, kept inside rectBound.
  void positionColorPicker() {
    if (!popup_) return;
    QWidget* root = popup_->parentWidget();
    if (!root) return;
    const QPoint g = mapTo(root, QPoint(0, 0));
    const int W = width(), H = height(), w = popup_->width(), h = popup_->height();
    int x = popup_->x(), y = popup_->y();
    if (align == Box::ALIGN_LEFT_TOP) {
      x = g.x() - w - 2;
      y = g.y() - (h + 2) + H;
    } else if (align == Box::ALIGN_LEFT_BOTTOM) {
      x = g.x() - w - 2;
      y = g.y();
    } else if (align == Box::ALIGN_RIGHT_TOP) {
      x = g.x() + W + 2;
      y = g.y() - (h + 2) + H;
    } else if (align == Box::ALIGN_RIGHT_BOTTOM) {
      x = g.x() + W + 2;
      y = g.y();
    }
    if (rectBound) {
      const QRect& r = *rectBound;
      if (x < r.left()) x = r.left() + 5;
      if (x + w > r.left() + r.width()) x = r.left() + r.width() - w - 5;
      if (y < r.top()) y = r.top() + 5;
      if (y + h > r.top() + r.height()) y = r.top() + r.height() - h - 5;
    }
    popup_->move(x, y);
  }

  Box* popup() const { return popup_; }

 protected:
  // Puts a new pop-up up beside the swatch, showing the swatch's colour and opacity, and
  // closes it on its "Close" or a press outside it.
  void showPopup(Box* box) {
    popup_ = box;
    platform::ui::PopUpManager::addPopUp(box, platform::ui::PopUpManager::root(this), false);
    box->initialize();
    positionColorPicker();
    box->setSelectedColor(selectedColor_);
    box->setSelectedAlpha(selectedAlpha_);
    box->setShowOpacity(showOpacity_);
    box->addEventListener(model::KVEventConstants::EVENT_CLOSE, [this](platform::Event&) { closePopup(); }, this);
    platform::ui::PopUpManager::setOutsidePressHandler(box, [this](QWidget*) { closePopup(); });
  }

  virtual void closePopup() {
    if (!popup_ || popup_->pickerEnabled()) return;
    Box* box = popup_;
    popup_ = nullptr;
    box->removeEventListeners(this);
    platform::ui::PopUpManager::setOutsidePressHandler(box, nullptr);
    box->removeEvents();
    box->removeAllItems();
    platform::ui::PopUpManager::removePopUp(box);
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && popup_) {
      closePopup();
      e->accept();
      return;
    }
    UIComponent::keyPressEvent(e);
  }

  std::uint32_t selectedColor_ = 0;
  double selectedAlpha_ = 1;
  bool showOpacity_ = true;
  bool listening_ = false;
  QPointer<Box> popup_;
};

}  // namespace properties
