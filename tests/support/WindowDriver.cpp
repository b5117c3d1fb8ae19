/*
 * Turns pointer and keyboard gestures into events for one top-level QWindow and lets the program
 * react before the next gesture. Each gesture ends in step(), and compound ones such as click and
 * drag are built from move, press and release. grab(), waitUntil() and settle() advance the
 * program through the same step(), except that settle() on a real clock only spins events. The
 * window is held by a QPointer, so it reads as null once destroyed.
 */
#include "WindowDriver.h"

#include "platform/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

WindowDriver::WindowDriver(QWindow* window) : window_(window) { Q_ASSERT(window); }

// The first spin delivers the input just sent, the clock then runs what has fallen due, and the
// second spin handles events posted by that work, such as repaints. On a real clock only the two
// spins remain.
void WindowDriver::step() {
  QApplication::processEvents();
  platform::Clock& clock = platform::Clock::instance();
  if (clock.isManual()) clock.advance(stepMs);
  QApplication::processEvents();
}

void WindowDriver::press(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  last_ = p;
  QTest::mousePress(window_, button, mods, p);
  step();
}

void WindowDriver::move(QPoint to, Qt::KeyboardModifiers mods) {
  last_ = to;
  if (!window_) return;
  // QTest's own move takes no modifiers; this is the same window-system call it makes.
  QTest::lastMouseTimestamp += 20;
  // Passing the buttons QTest believes are held makes a move between press() and release() arrive
  // as a drag rather than a hover.
  qt_handleMouseEvent(window_, to, window_->mapToGlobal(to), QTestPrivate::qtestMouseButtons, Qt::NoButton,
                      QEvent::MouseMove, mods, QTest::lastMouseTimestamp);
  step();
}

void WindowDriver::release(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  last_ = p;
  QTest::mouseRelease(window_, button, mods, p);
  step();
}

void WindowDriver::click(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  // A real pointer arrives before it presses: hover and enter handling see it first.
  move(p, mods);
  QTest::mouseClick(window_, button, mods, p);
  step();
}

void WindowDriver::doubleClick(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  move(p, mods);
  QTest::mouseDClick(window_, button, mods, p);
  step();
}

void WindowDriver::drag(QPoint from, QPoint to, int steps, Qt::KeyboardModifiers mods) {
  move(from, mods);
  press(from, Qt::LeftButton, mods);
  // With zero steps the loop would not run, and the release would come without any move before it.
  steps = std::max(steps, 1);
  // Multiplying before dividing makes the last move land exactly on `to`. From (100,100) to
  // (300,180) in 10 steps, the first move goes to (120,108).
  for (int i = 1; i <= steps; ++i) move(from + (to - from) * i / steps, mods);
  release(to, Qt::LeftButton, mods);
}

void WindowDriver::wheel(QPoint p, int angleDelta, Qt::KeyboardModifiers mods) {
  if (!window_) return;
  last_ = p;
  // QTest has no wheel for a window: the event goes to the window as the window system's would.
  QWheelEvent e(QPointF(p), window_->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, angleDelta),
                QTestPrivate::qtestMouseButtons, mods, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window_, &e);
  step();
}

void WindowDriver::key(Qt::Key k, Qt::KeyboardModifiers mods) {
  QTest::keyClick(window_, k, mods);
  step();
}

void WindowDriver::type(const QString& text) {
  for (QChar c : text) {
    Qt::Key code = Qt::Key_unknown;
    // Qt's codes for Latin letters equal their upper-case ASCII values, so 'a' is sent as Key_A. A
    // character outside printable ASCII goes as Key_unknown and is carried by its text alone.
    if (c.isLetter() && c.unicode() < 128) code = static_cast<Qt::Key>(c.toUpper().unicode());
    else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) code = static_cast<Qt::Key>(c.unicode());
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Click, window_, code, QString(c), mods);
  }
  step();
}

// Steps first so that pending layout is done; returns a null image when no top-level widget owns
// the window.
QImage WindowDriver::grab() {
  step();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window_) return w->grab().toImage();
  return {};
}

bool WindowDriver::waitUntil(const std::function<bool()>& done, int timeoutMs) {
  platform::Clock& clock = platform::Clock::instance();
  QElapsedTimer wall;
  wall.start();
  const double start = clock.now();
  while (!done()) {
    // `done` is tested before the time limit, so a condition that already holds succeeds even with
    // a zero timeout. On a manual clock, 5000 ms at 20 ms a step allows 250 turns.
    const bool over = clock.isManual() ? clock.now() - start >= timeoutMs : wall.elapsed() >= timeoutMs;
    if (over) return false;
    step();
    // Network replies come from another process: give them a moment of real time.
    QEventLoop wait;
    QTimer::singleShot(2, &wait, &QEventLoop::quit);
    wait.exec();
  }
  return true;
}

void WindowDriver::settle(int ms) {
  platform::Clock& clock = platform::Clock::instance();
  if (!clock.isManual()) {
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return;
  }
  // Rounds up to whole steps: 50 ms at 20 ms a step takes three steps, 60 ms. stepMs must be above
  // zero or the loop does not end.
  for (int t = 0; t < ms; t += stepMs) step();
}

QPoint WindowDriver::at(const QWidget* widget) const { return at(widget, QRectF(widget->rect()).center()); }

QPoint WindowDriver::at(const QWidget* widget, QPointF local) const {
  return widget->mapTo(widget->window(), local).toPoint();
}
