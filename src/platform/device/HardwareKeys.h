#pragma once

// The device's Back and Menu keys. On a desktop, Escape stands for Back and the keyboard's
// Menu key for Menu. The watcher sees every press of these keys meant for the watched root
// or any control inside it, before that control does, so that no button, tab, list or
// pop-up that happens to hold the keyboard focus can swallow them; the keys' own platform
// action is suppressed. A control that gives one of the keys a meaning of its own (a dialog
// that closes on Escape) says so by implementing DeviceKeyTaker: while it or a control
// inside it has the focus and it claims the key, the key goes to it as any key does, and
// reaches the watcher only if the control passes it on. Typing keys are never touched.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace platform::device {

// Implemented by a control that handles Back or Menu itself.
class DeviceKeyTaker {
 public:
  virtual ~DeviceKeyTaker() = default;
  // Whether the control wants `key` (Qt::Key_Escape, Qt::Key_Back or Qt::Key_Menu) now.
  virtual bool takesDeviceKey(int key) const = 0;
};

class HardwareKeys : public QObject {
 public:
  explicit HardwareKeys(QWidget* root);
  ~HardwareKeys() override;
  std::function<void()> onBack;
  std::function<void()> onMenu;

  static bool isDeviceKey(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool handle(int key);
  QPointer<QWidget> root_;
};

}  // namespace platform::device
