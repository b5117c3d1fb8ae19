#pragma once

// The tip bar: a dark bar 45 pixels high and as wide as the window that slides up from
// the bottom edge with a bold title and a one-line message. UserAlertsController is the
// one way the system shows a tip; a new tip cuts the tip on show at once.

#include "components/AutosizeButton.h"
#include "components/framework/Controls.h"
#include "model/util/Singleton.h"
#include "platform/Value.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace components {

class UserAlerts : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int BAR_HEIGHT = 45;
  struct Option {
    std::string label;
    platform::Function func;
    platform::Array args;
  };
  explicit UserAlerts(QWidget* parent = nullptr);

  void setTitle(const std::string& t);
  std::string title() const { return lblTitle_->text(); }
  void setMessage(const std::string& m);
  std::string message() const { return lblMessage_->text(); }
  void setOptions(std::vector<Option> options);
  const std::vector<Option>& options() const { return options_; }
  const std::vector<AutosizeButton*>& optionButtons() const { return optionButtons_; }
  Label* lblTitle() const { return lblTitle_; }
  Label* lblMessage() const { return lblMessage_; }

 protected:
  void updateDisplayList(double w, double h) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Stays above the root's other children: watches the root for new children and every
  // sibling for being raised.
  void watchParent();
  QPointer<QWidget> watched_;
  Label* lblTitle_;
  Label* lblMessage_;
  std::vector<Option> options_;
  std::vector<AutosizeButton*> optionButtons_;
};

class UserAlertsController {
 public:
  static UserAlertsController& instance();
  explicit UserAlertsController(const model::SingletonKey& key);
  UserAlertsController(const UserAlertsController&) = delete;
  UserAlertsController& operator=(const UserAlertsController&) = delete;
  ~UserAlertsController();

  static constexpr double CLOSE_DELAY = 2000;

  // Shows a tip at once: the key names a row of the user-alert table (or is the title
  // itself); a non-empty message replaces the row's message.
  void addNewTip(const std::string& key, const std::string& message = "", platform::Value options = {});
  std::string getAlertTitle(const std::string& key) const;
  std::string getAlertMessage(const std::string& key) const;
  // Cuts the tip on show at once, without sliding.
  void forceClose();
  // Frees the bar, shows the next tip or slides the bar down, and focuses the canvas.
  void releaseShow();

  UserAlerts* uiTip() const { return uiTip_; }
  bool isShowComplete() const { return isShowComplete_; }
  bool isHideStarted() const { return isHideStarted_; }
  size_t queueLength() const { return arrMessageQue_.size(); }
  platform::ui::Tween* slide() const { return effMove_.get(); }

  // Forgets the bar (between tests, or when the application root is replaced).
  void reset();

 private:
  struct TipEntry {
    std::string title;
    std::string msg;
    platform::Value opt;
  };
  static const model::SingletonKey& key();
  void showNext();
  void slideUp();
  void slideDown();
  void timerExpired();
  void stopTimer();
  QWidget* root() const;
  int rootHeight() const;

  QPointer<UserAlerts> uiTip_;
  std::deque<TipEntry> arrMessageQue_;
  std::unique_ptr<platform::ui::Tween> effMove_;
  std::uint64_t timerClose_ = 0;
  bool isShowComplete_ = true;
  bool isHideStarted_ = false;
  platform::EventDispatcher::ListenerId layoutListener_ = 0;
};

}  // namespace components
