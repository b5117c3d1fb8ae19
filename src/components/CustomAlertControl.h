#pragma once

// Slide-down dialogs: a small modal box, 280 pixels wide, that slides down from the top
// edge, asks one thing and slides back up. CustomInteractiveDialog asks for a text (OK,
// Cancel), CustomDialogBox shows a message (OK). A press outside the box answers Cancel.
// CustomAlertControl opens, animates and removes the one dialog on show and sends its
// answer ("CustomDialogMenuSelected" with `selected` and, for a typed text, `value`) on to
// its own listeners.

#include "components/AutosizeButton.h"
#include "components/framework/Controls.h"
#include "model/util/Singleton.h"
#include "platform/EventDispatcher.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <memory>
#include <string>

namespace components {

class CustomDialogBase : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int DIALOG_WIDTH = 280;
  explicit CustomDialogBase(QWidget* parent = nullptr);

  void setTitle(const std::string& t);
  void setMessage(const std::string& m);
  void setStrOkLabel(const std::string& l);
  Label* lblHeader() const { return lblHeader_; }
  Label* lblMessage() const { return lblMessage_; }
  AutosizeButton* btnok() const { return btnok_; }
  void removeAllItems() override;
  void addEvents() override;
  void removeEvents() override;
  // Sends the answer once: Cancel for a press outside.
  void answer(bool ok);

 protected:
  void createChildren() override;
  void refill();
  void paintBox(double w, double h);
  virtual void addValue(platform::Record& payload) { (void)payload; }

  Label* lblHeader_ = nullptr;
  Label* lblMessage_ = nullptr;
  AutosizeButton* btnok_ = nullptr;
  std::string title_, message_, okLabel_ = "OK";
  bool listening_ = false;
};

class CustomInteractiveDialog : public CustomDialogBase {
  Q_OBJECT
 public:
  // The characters a name may hold: letters, digits, the blank and the underscore.
  static inline const std::string NAME_RESTRICT = "A-Z a-z  0-9 _";
  explicit CustomInteractiveDialog(QWidget* parent = nullptr);
  TextInput* tiData() const { return tiData_; }
  Button* btnCancel() const { return btnCancel_; }
  void setInteractiveFocus();
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  void addValue(platform::Record& payload) override;

 private:
  TextInput* tiData_ = nullptr;
  Button* btnCancel_ = nullptr;
};

class CustomDialogBox : public CustomDialogBase {
  Q_OBJECT
 public:
  explicit CustomDialogBox(QWidget* parent = nullptr);

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
};

class CustomAlertControl : public platform::EventDispatcher {
 public:
  static constexpr double SHOW_DURATION = 300;
  static constexpr double HIDE_DURATION = 100;

  static CustomAlertControl& instance();
  explicit CustomAlertControl(const model::SingletonKey& key);

  void showDialog(bool interactive, const std::string& message, const std::string& title,
                  const std::string& okLabel = "OK");
  void playHideEffect();
  void removeDialog();

  CustomDialogBase* uiDialogBox() const { return uiDialogBox_; }
  platform::ui::Tween* effShowHide() const { return effShowHide_.get(); }
  bool isInteractive() const { return isInteractive_; }

 private:
  static const model::SingletonKey& key();
  QPointer<CustomDialogBase> uiDialogBox_;
  std::unique_ptr<platform::ui::Tween> effShowHide_;
  bool isInteractive_ = true;
};

}  // namespace components
