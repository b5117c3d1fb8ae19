#pragma once

// The ways the shell tells the user things: a tip along the bottom of the root (one after
// another, each for 2000 ms), the modal question box with Yes, No and Cancel, and the
// slide-down message. The UI kit's tip bar and alert box are plugged in when they exist;
// the plain ones below serve until then.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace control {

class Notices {
 public:
  static constexpr int YES = 1;
  static constexpr int NO = 2;
  static constexpr int CANCEL = 8;

  virtual ~Notices() = default;
  // A tip by key of the user-alert table, or a free title with its message.
  virtual void addNewTip(const std::string& keyOrTitle, const std::string& message = {}) = 0;
  // A modal question on `parent`; `done` gets the pressed button's flag.
  virtual void ask(const std::string& text, const std::string& title, int buttons, QWidget* parent,
                   std::function<void(int)> done) = 0;
  // A non-interactive message sliding down from the top of the root.
  virtual void showMessage(const std::string& message, const std::string& title) = 0;
  // The text of the tip and of the question shown now (empty when none), for tests.
  virtual std::string currentTip() const = 0;
  virtual std::string currentQuestion() const = 0;
  // Presses a button of the question shown now (Yes, No, Cancel); false when none is shown.
  virtual bool answer(int button) = 0;
};

Notices& notices();
void setNotices(std::shared_ptr<Notices> n);
std::shared_ptr<Notices> makePlainNotices();

}  // namespace control
