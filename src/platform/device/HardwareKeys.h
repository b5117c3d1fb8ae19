#pragma once

// The device's Back and Menu keys. On a desktop, Escape stands for Back and the keyboard's
// Menu key for Menu. The watcher sees the key presses that reach the watched root widget,
// that is the ones no control inside it has taken for itself (a dialog's own Escape, a text
// field's keys), and suppresses the platform's own action for both keys.

#include <QObject>

#include <functional>

class QWidget;

namespace platform::device {

class HardwareKeys : public QObject {
 public:
  explicit HardwareKeys(QWidget* root);
  std::function<void()> onBack;
  std::function<void()> onMenu;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform::device
