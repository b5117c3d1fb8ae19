/*
 * A departing row stays in the container while a tween moves it aside, and it is removed as an
 * element when the tween ends. Rows on their way out are held in leaving_, which rows() filters
 * against, and slides_ owns the tweens.
 */
#include "share/SharedListItemContainer.h"

#include "platform/ui/Tween.h"

#include <QScrollArea>

#include <algorithm>

namespace share {

SharedListItemContainer::SharedListItemContainer(QWidget* parent) : SkinnableContainer(parent) {
  setName("SharedListItemContainer");
  setStyleName("VContainer");
  setStyle("horizontalScrollPolicy", "off");
  setStyle("backgroundAlpha", 0.0);
}

SharedListItemContainer::~SharedListItemContainer() = default;

void SharedListItemContainer::removeWithEffect(QWidget* row) {
  // A second request for a row already sliding is ignored, so it gets one tween and one removal.
  if (!row || std::find(leaving_.begin(), leaving_.end(), row) != leaving_.end()) return;
  leaving_.push_back(row);
  auto tween = std::make_unique<platform::ui::Tween>(row);
  tween->setDuration(REMOVE_DURATION);
  tween->moveX(row->x(), row->x() + row->width());
  platform::ui::Tween* raw = tween.get();
  QPointer<QWidget> guard(row);
  raw->onEnd([this, guard, raw] {
    if (guard) {
      std::erase(leaving_, guard.data());
      removeElement(guard);
    }
    // The tween is dropped after its own notice has finished.
    platform::ui::Tween* self = raw;
    // Erasing here would destroy the tween, and this lambda with it, while its end notice is still
    // running.
    QMetaObject::invokeMethod(this, [this, self] {
      std::erase_if(slides_, [self](const auto& t) { return t.get() == self; });
    }, Qt::QueuedConnection);
  });
  slides_.push_back(std::move(tween));
  raw->play();
}

std::vector<QWidget*> SharedListItemContainer::rows() const {
  std::vector<QWidget*> out;
  for (int i = 0; i < numElements(); ++i) {
    QWidget* w = getElementAt(i);
    if (std::find(leaving_.begin(), leaving_.end(), w) == leaving_.end()) out.push_back(w);
  }
  return out;
}

}  // namespace share
