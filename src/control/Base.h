#pragma once

// The application root: the top container of the whole user interface. It shows the
// loading label until the first screen, applies the start-up settings, answers the Back and
// Menu keys and the device's turns, fills the session defaults, registers the document
// parts with the document controller and hands itself and the controller to the shell.

#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <memory>

#include <QLabel>

namespace platform::device {
class HardwareKeys;
class OrientationWatcher;
}  // namespace platform::device

namespace control {

class OrinWebController;

class Base : public platform::ui::UIComponent {
 public:
  explicit Base(QWidget* parent = nullptr);
  ~Base() override;

  // Runs once, when the application has been created.
  void initApp();
  // Removes the loading label; later calls do nothing.
  void removeBG();
  QLabel* loadingLabel() const { return loading_; }
  OrinWebController& orinWebController() { return *controller_; }

  void onBackKey();
  void onMenuKey();

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  QPointer<QLabel> loading_;
  std::unique_ptr<OrinWebController> controller_;
  platform::device::HardwareKeys* keys_ = nullptr;
  platform::device::OrientationWatcher* orientation_ = nullptr;
  bool initialised_ = false;
};

// The main class: the root that the application starts, on the background 0xE4E4E4.
class VexaDiagramsAndriod : public Base {
 public:
  explicit VexaDiagramsAndriod(QWidget* parent = nullptr);

 protected:
  void updateDisplayList(double width, double height) override;
};

}  // namespace control
