#pragma once

// Drives a program the way a user's pointer and keyboard do: every event goes to the
// top-level QWindow at window coordinates and reaches a widget only through Qt's own hit
// testing, stacking, mouse transparency and clipping.
//
//   WindowDriver ui(program->window());
//   ui.click({640, 400});
//   ui.drag({100, 100}, {300, 180});
//   ui.wheel({640, 400}, 120, Qt::ControlModifier);
//   ui.type("Morning flow");
//   ui.key(Qt::Key_Return);
//   ASSERT_TRUE(ui.waitUntil([&] { return something(); }));
//   QImage seen = ui.grab();
//
// After each event the driver spins the event loop once and, while the project's clock is in
// manual mode, moves it on by `stepMs` so that frame-pumped work (layout, tweens, deferred
// calls) happens as it would in a real run. Nothing sleeps.
//
// at(widget) is the one look-up of widget state: it turns a point of a widget (its centre by
// default) into window coordinates, for finding where a control is drawn. It sends nothing.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <functional>

class QWidget;

class WindowDriver {
 public:
  explicit WindowDriver(QWindow* window);

  QWindow* window() const { return window_; }

  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // Moves the pointer, with whatever buttons are held.
  void move(QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void doubleClick(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // Press at `from`, `steps` moves along the straight line, release at `to`.
  void drag(QPoint from, QPoint to, int steps = 10, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // One wheel turn: `angleDelta` in eighths of a degree (120 is one notch; positive is away
  // from the user).
  void wheel(QPoint at, int angleDelta, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // A key press and release, to the focus widget of the window.
  void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // Each character as a key press and release carrying its text.
  void type(const QString& text);

  // What the window shows now.
  QImage grab();
  // Spins the event loop (moving the manual clock on by `stepMs` each turn) until `done`
  // holds or `timeoutMs` of clock time (manual) or wall time (real) have passed.
  bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
  // Spins the event loop for `ms` of clock time.
  void settle(int ms = 200);

  // A point of `widget` (its centre when `local` is not given) in window coordinates.
  QPoint at(const QWidget* widget) const;
  QPoint at(const QWidget* widget, QPointF local) const;

  int stepMs = 20;

 private:
  void step();
  QPointer<QWindow> window_;
  QPoint last_;
};
