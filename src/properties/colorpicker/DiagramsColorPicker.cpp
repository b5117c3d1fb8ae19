#include "properties/colorpicker/DiagramsColorPicker.h"

#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Clock.h"
#include "platform/Matrix.h"
#include "platform/ui/PopUpManager.h"

#include <QKeyEvent>

namespace properties {

using model::KVEventConstants;
using platform::ui::PopUpManager;

DiagramsColorPicker::DiagramsColorPicker(QWidget* parent) : UIComponent(parent) {
  setName("DiagramsColorPicker");
  setFocusPolicy(Qt::ClickFocus);
}

DiagramsColorPicker::~DiagramsColorPicker() {
  if (popup_) {
    popup_->removeEventListeners(this);
    popup_->removeAllItems();
    PopUpManager::removePopUp(popup_);
  }
}

void DiagramsColorPicker::setSelectedColor(std::uint32_t rgb) {
  selectedColor_ = rgb & 0xFFFFFF;
  draw();
}

void DiagramsColorPicker::setSelectedAlpha(double alpha) {
  selectedAlpha_ = alpha;
  draw();
}

void DiagramsColorPicker::setType(const std::string& type) {
  type_ = type;
  draw();
}

void DiagramsColorPicker::setShowOpacity(bool show) {
  showOpacity_ = show;
  if (popup_) popup_->setShowOpacity(show);
}

void DiagramsColorPicker::setControlEnabled(bool enabled) {
  enabled_ = enabled;
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
  draw();
}

void DiagramsColorPicker::addEvents() {
  if (listening_) return;
  listening_ = true;
  addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) {
    if (enabled_) openPopup();
  }, this);
}

void DiagramsColorPicker::removeEvents() {
  listening_ = false;
  removeEventListeners(UIComponent::EVENT_CLICK, this);
  if (popup_) {
    popup_->setPickerEnabled(false);
    QPointer<DiagramsColorPicker> self(this);
    platform::Clock::instance().callLater([self] {
      if (self) self->closePopup();
    });
  }
}

void DiagramsColorPicker::openPopup() {
  pressed_ = true;
  draw();
  auto* box = new DiagramsColorPickerBox();
  box->isAlphaRequired = isAlphaRequired;
  box->isGradientRequired = isGradientRequired;
  box->isGradientSelected = isGradientSelected;
  popup_ = box;
  QWidget* root = PopUpManager::root(this);
  PopUpManager::addPopUp(box, root, false);
  box->initialize();
  positionColorPicker();
  box->setSelectedColor(selectedColor_);
  box->setSelectedAlpha(selectedAlpha_);
  box->setShowOpacity(showOpacity_);
  box->addEventListener(KVEventConstants::EVENT_COLOR_CHANGED, [this](platform::Event&) { takePopupColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_COLOR_PICKER_CHANGED, [this](platform::Event&) { takePopupColour(); }, this);
  box->addEventListener(KVEventConstants::EVENT_ALPHA_CHANGED, [this](platform::Event& e) {
    selectedAlpha_ = e.data().toNumber();
    draw();
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_ALPHA_CHANGED, true, false, e.data()));
  }, this);
  box->addEventListener(model::KVDiagramEventConstants::EVENT_APPLY_GRADIENT, [this](platform::Event& e) {
    dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_APPLY_GRADIENT, true, false, e.data()));
  }, this);
  box->addEventListener(KVEventConstants::EVENT_CLOSE, [this](platform::Event&) { closePopup(); }, this);
  PopUpManager::setOutsidePressHandler(box, [this](QWidget*) { closePopup(); });
  setFocus(Qt::MouseFocusReason);
}

void DiagramsColorPicker::positionColorPicker() {
  if (!popup_) return;
  QWidget* root = popup_->parentWidget();
  if (!root) return;
  const QPoint g = mapTo(root, QPoint(0, 0));
  const int W = width(), H = height(), w = popup_->width(), h = popup_->height();
  int x = popup_->x(), y = popup_->y();
  if (align == DiagramsColorPickerBox::ALIGN_LEFT_TOP) {
    x = g.x() - w - 2;
    y = g.y() - (h + 2) + H;
  } else if (align == DiagramsColorPickerBox::ALIGN_LEFT_BOTTOM) {
    x = g.x() - w - 2;
    y = g.y();
  } else if (align == DiagramsColorPickerBox::ALIGN_RIGHT_TOP) {
    x = g.x() + W + 2;
    y = g.y() - (h + 2) + H;
  } else if (align == DiagramsColorPickerBox::ALIGN_RIGHT_BOTTOM) {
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

void DiagramsColorPicker::takePopupColour() {
  if (!popup_) return;
  selectedColor_ = popup_->selectedColor();
  draw();
  QPointer<DiagramsColorPicker> self(this);
  dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
  if (self && popup_) popup_->setPickerEnabled(false);
}

void DiagramsColorPicker::closePopup() {
  pressed_ = false;
  draw();
  if (!popup_ || popup_->pickerEnabled()) return;
  DiagramsColorPickerBox* box = popup_;
  popup_ = nullptr;
  box->removeEventListeners(this);
  PopUpManager::setOutsidePressHandler(box, nullptr);
  box->removeEvents();
  box->removeAllItems();
  PopUpManager::removePopUp(box);
}

void DiagramsColorPicker::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && popup_) {
    closePopup();
    e->accept();
    return;
  }
  UIComponent::keyPressEvent(e);
}

void DiagramsColorPicker::updateDisplayList(double, double) { draw(); }

void DiagramsColorPicker::draw() {
  platform::Graphics& g = graphics();
  g.clear();
  const double W = width(), H = height();
  if (W <= 0 || H <= 0) return;
  g.noLine();
  g.beginFill(0x3D3D3D, 1);
  g.drawRoundRect(0, 1, W, H, 6, 6);
  g.endFill();
  g.beginFill(0x242424, 1);
  g.drawRoundRect(0, 0, W, H, 6, 6);
  g.endFill();
  platform::GradientStyle grad;
  grad.colors = pressed_ ? std::vector<std::uint32_t>{0xBFBFBF, 0x7F7F7F, 0x4A4A4A}
                         : std::vector<std::uint32_t>{0x505050, 0x3A3A3A, 0x222222};
  grad.alphas = {1, 1, 1};
  grad.ratios = {0, 15, 255};
  grad.matrix = platform::Matrix::gradientBox(W - 2, H - 2, 1.5707963267948966, 1, 1);
  g.beginGradientFill(grad);
  g.drawRoundRect(1, 1, W - 2, H - 2, 4, 4);
  g.endFill();
  const double glyphAlpha = enabled_ ? 1 : 0.5;
  auto polygon = [&](std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    std::pair<double, double> start{};
    for (const auto& p : pts) {
      if (first) {
        g.moveTo(p.first, p.second);
        start = p;
        first = false;
      } else {
        g.lineTo(p.first, p.second);
      }
    }
    g.lineTo(start.first, start.second);
  };
  if (type_ == "fill") {
    g.beginFill(0xFFFFFF, 0.1);
    g.drawRect(9, 7, W - 18, H - 15);
    g.endFill();
    g.beginFill(selectedColor_, glyphAlpha);
    g.drawRect(10, 8, W - 20, H - 17);
    g.endFill();
  } else if (type_ == "text") {
    g.beginFill(0xFFFFFF, 0.1);
    polygon({{11, 8}, {26, 8}, {26, 13}, {21, 13}, {21, 22}, {16, 22}, {16, 13}, {11, 13}});
    g.endFill();
    g.beginFill(selectedColor_, glyphAlpha);
    polygon({{12, 9}, {25, 9}, {25, 12}, {20, 12}, {20, 21}, {17, 21}, {17, 12}, {12, 12}});
    g.endFill();
  } else if (type_ == "stroke") {
    g.beginFill(0xFFFFFF, 0.1);
    g.drawRect(8, 6, W - 16, H - 14);
    g.drawRect(13, 11, W - 26, H - 24);
    g.endFill();
    g.beginFill(selectedColor_, glyphAlpha);
    g.drawRect(9, 7, W - 18, H - 16);
    g.drawRect(12, 10, W - 24, H - 22);
    g.endFill();
  }
  update();
}

}  // namespace properties
