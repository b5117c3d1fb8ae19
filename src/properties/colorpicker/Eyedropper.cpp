/*
 * Reads colours under the pointer from a still image of the pop-up's parent. start() takes the
 * image and puts an event filter on the whole application; outside the pop-up, the filter turns
 * moves into onMove and presses into onPick. The filter can outlive stop(), because the release
 * that ends a press still has to be swallowed.
 */
#include "properties/colorpicker/Eyedropper.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace properties {

Eyedropper::Eyedropper(QWidget* popup) : QObject(popup), popup_(popup) {}

Eyedropper::~Eyedropper() {
  if (filtering_) qApp->removeEventFilter(this);
}

void Eyedropper::start() {
  if (on_) return;
  on_ = true;
  QWidget* stage = popup_ ? popup_->parentWidget() : nullptr;
  // The flag is already set here, so with a hidden or parentless pop-up isOn() is true while there
  // is no snapshot and no filter.
  if (!stage || !popup_->isVisible()) return;
  stage_ = stage;
  const int w = std::min(stage->width(), MAX_SIDE), h = std::min(stage->height(), MAX_SIDE);
  snapshot_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  snapshot_.fill(Qt::white);
  stage->render(&snapshot_, QPoint(), QRegion(0, 0, w, h), QWidget::DrawChildren);
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
}

void Eyedropper::stop() {
  on_ = false;
  snapshot_ = QImage();
  // If onPick calls stop(), the button is still down; the filter then stays until eventFilter has
  // taken the release and calls release() itself.
  if (!swallowRelease_) release();
}

void Eyedropper::release() {
  if (filtering_) qApp->removeEventFilter(this);
  filtering_ = false;
  stage_ = nullptr;
}

std::uint32_t Eyedropper::colourAt(QPoint p) const {
  if (p.x() < 0 || p.y() < 0 || p.x() >= snapshot_.width() || p.y() >= snapshot_.height()) return 0;
  return snapshot_.pixel(p) & 0xFFFFFF;
}

bool Eyedropper::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  if (!press && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || !stage_ || !popup_ || w->window() != stage_->window()) return false;
  // Tested before on_, since the release may come after its own press has switched the eyedropper
  // off.
  if (type == QEvent::MouseButtonRelease && swallowRelease_) {
    swallowRelease_ = false;
    if (!on_) release();
    return true;
  }
  if (!on_) return false;
  const QPoint p = stage_->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
  if (popup_->geometry().contains(p)) return false;  // inside: the pop-up's own controls work
  if (type == QEvent::MouseButtonRelease) return true;
  const std::uint32_t colour = colourAt(p);
  if (press) {
    swallowRelease_ = true;
    if (onPick) onPick(colour);
  } else if (onMove) {
    onMove(colour);
  }
  return true;
}

}  // namespace properties
