#pragma once

// The colour pickers' eyedropper: a snapshot of the application root taken once when it is
// switched on (at most 2880 x 2880 pixels, white where nothing is drawn), and the pointer
// outside the pop-up reading colours off it. A press outside takes the colour under it; that
// press, and the release that ends it, go nowhere else, so picking neither touches what
// lies beneath nor counts as a press outside that closes the pop-up before the pick.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace properties {

class Eyedropper : public QObject {
  Q_OBJECT
 public:
  static constexpr int MAX_SIDE = 2880;
  explicit Eyedropper(QWidget* popup);
  ~Eyedropper() override;

  // Takes the snapshot of the pop-up's parent (the root) and starts reading the pointer;
  // nothing but the flag when the pop-up is not on the stage.
  void start();
  void stop();
  bool isOn() const { return on_; }
  const QImage& snapshot() const { return snapshot_; }
  // The colour at a root point: black beyond the snapshot.
  std::uint32_t colourAt(QPoint rootPoint) const;

  std::function<void(std::uint32_t)> onMove;
  std::function<void(std::uint32_t)> onPick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void release();
  QPointer<QWidget> popup_;
  QPointer<QWidget> stage_;
  QImage snapshot_;
  bool on_ = false;
  bool filtering_ = false;
  bool swallowRelease_ = false;
};

}  // namespace properties
