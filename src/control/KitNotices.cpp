// The UI kit's tip bar and alert box behind the shell's notices.
#include "components/CustomAlert.h"
#include "components/CustomAlertControl.h"
#include "components/UserAlerts.h"
#include "components/framework/Controls.h"
#include "control/Notices.h"
#include "control/Services.h"

#include <QPointer>

namespace control {

namespace {

class KitNotices : public Notices {
 public:
  // Keeps its own copy of the tip as "title: message" for currentTip; an empty message is replaced
  // by the one the kit holds for the key.
  void addNewTip(const std::string& keyOrTitle, const std::string& message) override {
    auto& tips = components::UserAlertsController::instance();
    last_ = tips.getAlertTitle(keyOrTitle) + ": " + (message.empty() ? tips.getAlertMessage(keyOrTitle) : message);
    tips.addNewTip(keyOrTitle, message);
  }
  void ask(const std::string& text, const std::string& title, int buttons, QWidget* parent,
           std::function<void(int)> done) override {
    alert_ = components::CustomAlert::show(text, title, static_cast<unsigned>(buttons), parent,
                                           [this, done](const components::CloseEvent& e) {
                                             // Cleared before done runs: done may ask the next
                                             // question, and clearing afterwards would lose track
                                             // of that new alert.
                                             alert_ = nullptr;
                                             if (done) done(static_cast<int>(e.detail()));
                                           });
  }
  // A message dialog that slides down from the top, not a tip.
  void showMessage(const std::string& message, const std::string& title) override {
    last_ = title + ": " + message;
    components::CustomAlertControl::instance().showDialog(false, message, title);
  }
  std::string currentTip() const override { return last_; }
  std::string currentQuestion() const override { return alert_ ? alert_->text() : std::string(); }
  // Answers by sending a click to the button with the matching label, so the reply goes through
  // the alert's own click handling. Any value but YES and NO means Cancel. The result is false
  // when no question is open or the alert lacks that button.
  bool answer(int button) override {
    if (!alert_) return false;
    const char* label = button == YES ? "Yes" : button == NO ? "No" : "Cancel";
    for (components::Button* b : alert_->buttons()) {
      if (b && b->label() == label) {
        b->dispatchEvent(platform::ui::UIComponent::EVENT_CLICK);
        return true;
      }
    }
    return false;
  }

 private:
  std::string last_;
  // Becomes null by itself if the dialog is deleted elsewhere; currentQuestion and answer then see
  // no question.
  QPointer<components::CustomAlert> alert_;
};

}  // namespace

std::shared_ptr<Notices> makeKitNotices() { return std::make_shared<KitNotices>(); }

}  // namespace control
