#include "platform/device/HardwareKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform::device {

HardwareKeys::HardwareKeys(QWidget* root) : QObject(root) { root->installEventFilter(this); }

bool HardwareKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->isAutoRepeat()) return false;
  switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
      if (onBack) onBack();
      return true;
    case Qt::Key_Menu:
      if (onMenu) onMenu();
      return true;
    default:
      return false;
  }
}

}  // namespace platform::device
