/*
 * Turns the root widget's resize events into callbacks for the new size and for a change of
 * orientation.
 */
#include "platform/device/Orientation.h"

#include <QEvent>
#include <QWidget>

namespace platform::device {

OrientationWatcher::OrientationWatcher(QWidget* root)
    : QObject(root), root_(root), current_(orientationOf(root->width(), root->height())) {
  root->installEventFilter(this);
}

bool OrientationWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == root_ && event->type() == QEvent::Resize) {
    Orientation next = orientationOf(root_->width(), root_->height());
    // Runs before current_ is updated, so orientation() still gives the old value inside this
    // callback.
    if (onStageResize) onStageResize(root_->width(), root_->height());
    if (next != current_) {
      current_ = next;
      if (onOrientationChange) onOrientationChange(next);
    }
  }
  return false;
}

}  // namespace platform::device
