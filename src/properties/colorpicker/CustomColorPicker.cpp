#include "properties/colorpicker/CustomColorPicker.h"

#include "model/constants/KVEventConstants.h"
#include "platform/Clock.h"
#include "platform/ui/PopUpManager.h"

#include <QKeyEvent>

namespace properties {

using model::KVEventConstants;
using platform::ui::PopUpManager;

CustomColorPicker::CustomColorPicker(QWidget* parent) : UIComponent(parent) {
  setName("CustomColorPicker");
  setFocusPolicy(Qt::ClickFocus);
  resize(22, 22);
}

CustomColorPicker::~CustomColorPicker() {
  if (popup_) {
    popup_->removeEventListeners(this);
    popup_->removeAllItems();
    PopUpManager::removePopUp(popup_);
  }
}

void CustomColorPicker::setSelectedColor(std::uint32_t rgb) {
  selectedColor_ = rgb & 0xFFFFFF;
  invalidateDisplayList();
}

void CustomColorPicker::setSelectedAlpha(double alpha) {
  selectedAlpha_ = alpha;
  invalidateDisplayList();
}

void CustomColorPicker::setShowOpacity(bool show) {
  showOpacity_ = show;
  if (popup_) popup_->setShowOpacity(show);
}

void CustomColorPicker::addEvents() {
  if (listening_) return;
  listening_ = true;
  addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { openPopup(); }, this);
}

void CustomColorPicker::removeEvents() {
  listening_ = false;
  removeEventListeners(UIComponent::EVENT_CLICK, this);
  if (popup_) {
    popup_->setPickerEnabled(false);
    QPointer<CustomColorPicker> self(this);
    platform::Clock::instance().callLater([self] {
      if (self) self->closePopup();
    });
  }
}

void CustomColorPicker::openPopup() {
  auto* box = new ColorPickerBox();
  popup_ = box;
  PopUpManager::addPopUp(box, PopUpManager::root(this), false);
  box->initialize();
  positionColorPicker();
  box->setSelectedColor(selectedColor_);
  box->setSelectedAlpha(selectedAlpha_);
  box->addEventListener(KVEventConstants::EVENT_COLOR_CHANGED, [this](platform::Event&) { takeColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_COLOR_PICKER_CHANGED, [this](platform::Event&) { takeColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_ALPHA_CHANGED, [this](platform::Event&) {
    if (!popup_ || !popup_->selectedAlpha()) return;
    selectedAlpha_ = *popup_->selectedAlpha();
    invalidateDisplayList();
    dispatchEvent(KVEventConstants::EVENT_ALPHA_CHANGED);
  }, this);
  box->addEventListener(KVEventConstants::EVENT_CLOSE, [this](platform::Event&) { closePopup(); }, this);
  PopUpManager::setOutsidePressHandler(box, [this](QWidget*) { closePopup(); });
  box->setShowOpacity(showOpacity_);
  setFocus(Qt::MouseFocusReason);
}

void CustomColorPicker::positionColorPicker() {
  if (!popup_ || !popup_->parentWidget()) return;
  const QPoint g = mapTo(popup_->parentWidget(), QPoint(0, 0));
  const int W = width(), H = height(), w = ColorPickerBox::WIDTH, h = ColorPickerBox::HEIGHT;
  int x = popup_->x(), y = popup_->y();
  if (align == ColorPickerBox::ALIGN_LEFT_TOP) {
    x = g.x() - w - 2;
    y = g.y() - (h + 2) + H;
  } else if (align == ColorPickerBox::ALIGN_LEFT_BOTTOM) {
    x = g.x() - w - 2;
    y = g.y();
  } else if (align == ColorPickerBox::ALIGN_RIGHT_TOP) {
    x = g.x() + W + 2;
    y = g.y() - (h + 2) + H;
  } else if (align == ColorPickerBox::ALIGN_RIGHT_BOTTOM) {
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

void CustomColorPicker::takeColour() {
  if (!popup_) return;
  selectedColor_ = popup_->selectedColor();
  invalidateDisplayList();
  QPointer<CustomColorPicker> self(this);
  dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
  if (!self || !popup_) return;
  popup_->setPickerEnabled(false);
  closePopup();
}

void CustomColorPicker::closePopup() {
  if (!popup_ || popup_->pickerEnabled()) return;
  ColorPickerBox* box = popup_;
  popup_ = nullptr;
  box->removeEventListeners(this);
  PopUpManager::setOutsidePressHandler(box, nullptr);
  box->removeEvents();
  box->removeAllItems();
  PopUpManager::removePopUp(box);
}

void CustomColorPicker::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && popup_) {
    closePopup();
    e->accept();
    return;
  }
  UIComponent::keyPressEvent(e);
}

void CustomColorPicker::updateDisplayList(double w, double h) {
  platform::Graphics& g = graphics();
  g.clear();
  g.lineStyle(2, 0xCCCCCC, 1);
  g.beginFill(selectedColor_, selectedAlpha_);
  g.drawRect(1, 1, w - 2, h - 2);
  g.endFill();
  g.noLine();
  // The swatch follows its own layout, and the pop-up follows the swatch.
  positionColorPicker();
  update();
}

}  // namespace properties
