#include "platform/device/HardwareKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform::device {

HardwareKeys::HardwareKeys(QWidget* root) : QObject(root), root_(root) {
  // Watching the application rather than the root sees a key at the control it was sent to,
  // before that control may accept it.
  qApp->installEventFilter(this);
}

HardwareKeys::~HardwareKeys() {
  if (qApp) qApp->removeEventFilter(this);
}

bool HardwareKeys::isDeviceKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Back || key == Qt::Key_Menu; }

bool HardwareKeys::handle(int key) {
  if (key == Qt::Key_Menu) {
    if (onMenu) onMenu();
  } else if (onBack) {
    onBack();
  }
  return true;
}

bool HardwareKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!isDeviceKey(key->key()) || !root_) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target || (target != root_ && !root_->isAncestorOf(target))) return false;
  // A control that claims the key gets it; what it passes on comes back here at its parent.
  for (QWidget* w = target; w; w = w == root_ ? nullptr : w->parentWidget()) {
    if (auto* taker = dynamic_cast<DeviceKeyTaker*>(w); taker && taker->takesDeviceKey(key->key())) return false;
  }
  if (type == QEvent::ShortcutOverride) {
    // No shortcut of a control may take the key either; the press follows.
    event->accept();
    return true;
  }
  if (key->isAutoRepeat()) return true;
  return handle(key->key());
}

}  // namespace platform::device
