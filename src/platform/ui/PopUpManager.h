#pragma once

// Pop-ups are children of the application root widget, never separate windows. A modal
// pop-up sits above a cover of its own that spans the root and eats all input beneath
// it; covers and pop-ups stay above the root's other children. Every pop-up, modal or
// not, is told of a press outside it with the event "mouseDownOutside" (when it is an
// EventDispatcher) whose payload's `relatedObject` is the pressed widget
// (Value::object<QWidget*>), and through the handler given to setOutsidePressHandler.
// A press on a modal cover counts as outside the pop-up above that cover; a press inside a
// pop-up that was opened later (such as a sub-menu) does not count as outside.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

class PopUpManager {
 public:
  static inline const std::string EVENT_MOUSE_DOWN_OUTSIDE = "mouseDownOutside";

  // The root that pop-ups are opened on: the shell's application root when one is
  // registered (setRoot), else the window of `near`, else the active window.
  static void setRoot(QWidget* root);
  static QWidget* root(QWidget* near = nullptr);

  // Opens `popup` over `parent`'s root. The manager takes ownership: removePopUp deletes it.
  static void addPopUp(QWidget* popup, QWidget* parent = nullptr, bool modal = false);
  static void centerPopUp(QWidget* popup);
  static void bringToFront(QWidget* popup);
  // Hides the pop-up, removes its cover and deletes the pop-up later.
  static void removePopUp(QWidget* popup);
  static bool isPopUp(const QWidget* popup);
  static bool isModal(const QWidget* popup);
  // The modal cover beneath a modal pop-up (null for others).
  static QWidget* coverOf(const QWidget* popup);
  static std::vector<QWidget*> popUps();

  // What becomes of a press outside the pop-up once the pop-up has been told: it goes on to
  // the pressed control, or (for a menu that a press outside only closes) it ends there,
  // together with the moves and the release that follow it.
  enum class OutsidePress { PassOn, Swallow };
  static void setOutsidePressHandler(QWidget* popup, std::function<void(QWidget* pressed)> handler,
                                     OutsidePress press = OutsidePress::PassOn);
};

}  // namespace platform::ui
