#pragma once

// Orientation changes of the device, taken from the aspect of the application window on a
// desktop: every change of the window's size is a new stage size, and a change between
// wider-than-high and higher-than-wide is a turn of the device.

#include <QObject>

#include <functional>

class QWidget;

namespace platform::device {

enum class Orientation { Landscape, Portrait };

class OrientationWatcher : public QObject {
 public:
  explicit OrientationWatcher(QWidget* root);
  Orientation orientation() const { return current_; }
  // After every resize of the root, with the new size.
  std::function<void(int width, int height)> onStageResize;
  // When the aspect flips.
  std::function<void(Orientation)> onOrientationChange;

  static Orientation orientationOf(int width, int height) {
    return width >= height ? Orientation::Landscape : Orientation::Portrait;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* root_;
  Orientation current_;
};

}  // namespace platform::device
