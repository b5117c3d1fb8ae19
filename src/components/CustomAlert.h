#pragma once

// The modal alert box: a panel without close icon that shows a title, a message and one
// to four buttons (Ok, Yes, No, Cancel, always in that order) and reports the tapped
// button to its close handler.

#include "components/CustomPanel.h"
#include "platform/Event.h"

#include <functional>
#include <vector>

namespace components {

class Button;

// The close event of an alert: `detail` is the flag of the tapped button (also in the
// payload record as "detail").
class CloseEvent : public platform::Event {
 public:
  explicit CloseEvent(unsigned detail);
  unsigned detail() const { return detail_; }
  std::unique_ptr<platform::Event> clone() const override { return std::make_unique<CloseEvent>(detail_); }

 private:
  unsigned detail_;
};

class CustomAlert : public CustomPanel {
  Q_OBJECT
 public:
  static constexpr unsigned YES = 1;
  static constexpr unsigned NO = 2;
  static constexpr unsigned OK = 4;
  static constexpr unsigned CANCEL = 8;
  using CloseHandler = std::function<void(const CloseEvent&)>;

  explicit CustomAlert(QWidget* parent = nullptr);

  // Opens an alert as a modal pop-up centred in the window and returns it. The icon
  // class and the default flag are accepted for callers' sake and have no effect.
  static CustomAlert* show(const std::string& text = "", const std::string& title = "", unsigned flags = OK,
                           QWidget* parent = nullptr, CloseHandler closeHandler = nullptr,
                           const std::string& iconClass = "", unsigned defaultButtonFlag = OK,
                           const std::string& messageStyleName = "", const std::string& titleStyleName = "");

  unsigned buttonFlags = OK;
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  std::string styleNameTitle;
  std::string styleNameMessage;
  void setCloseHandler(CloseHandler h) { closeHandler_ = std::move(h); }

  const std::vector<Button*>& buttons() const { return buttons_; }
  Label* lblLabel() const { return lblLabel_; }

  void addEvents() override;
  void removeEvents() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void buttonTapped(unsigned flag);
  void applyStyleNames();
  std::string text_;
  Label* lblLabel_ = nullptr;
  static constexpr int intHGap = 15;
  std::vector<Button*> buttons_;
  std::vector<unsigned> buttonFlagsInOrder_;
  CloseHandler closeHandler_;
  bool answered_ = false;
};

}  // namespace components
