/*
 * Shows tips and questions with plain Qt widgets, and holds the one notices object that notices()
 * hands out. A tip goes through addNewTip to showNext, which shows it for two seconds and then
 * runs again to hide it. A question is a box whose buttons call answer, the same entry other code
 * can use to reply to it. The plain version is in use until setNotices installs another.
 */
#include "control/Notices.h"

#include "control/CreateLayout.h"
#include "model/KVDiagramModel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/PopUpManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <deque>

namespace control {

namespace {

using platform::toQString;

class PlainNotices : public Notices {
 public:
  void addNewTip(const std::string& keyOrTitle, const std::string& message) override {
    CreateLayout::instance().hideProgressBar();
    std::string title = keyOrTitle, text = message;
    pugi::xml_node table = model::KVDiagramModel::xmlUserAlerts();
    pugi::xml_node entry;
    // The loop does not stop at a match, so the last entry whose element name or key attribute
    // fits wins. A message passed in takes priority over the table's, but a title in the table
    // replaces the one passed in.
    for (pugi::xml_node n : table.children())
      if (keyOrTitle == n.name() || keyOrTitle == n.attribute("key").value()) entry = n;
    if (entry) {
      if (entry.attribute("title")) title = entry.attribute("title").value();
      if (text.empty() && entry.attribute("message")) text = entry.attribute("message").value();
    }
    // With no text from either source the key itself is shown, so the tip still says something.
    if (text.empty()) text = keyOrTitle;
    // The tip showing now is cut at once.
    queue_.clear();
    // Without this the old tip's timeout would fire and cut the new tip short.
    if (timer_) platform::Clock::instance().clear(timer_);
    timer_ = 0;
    queue_.push_back({title, text});
    showNext();
  }

  void ask(const std::string& text, const std::string& title, int buttons, QWidget* parent,
           std::function<void(int)> done) override {
    // An earlier question is dropped without an answer: its callback is not run and is replaced
    // below.
    closeQuestion();
    auto* box = new QWidget(parent);
    box->setObjectName("CustomAlert");
    box->setStyleSheet("#CustomAlert{background:#292929;border:2px solid white;border-radius:8px} QLabel{color:white}");
    auto* layout = new QVBoxLayout(box);
    auto* t = new QLabel(toQString(title), box);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet("font-weight:bold;font-size:16px");
    auto* m = new QLabel(toQString(text), box);
    m->setTextFormat(Qt::PlainText);
    m->setWordWrap(true);
    layout->addWidget(t);
    layout->addWidget(m);
    auto* row = new QHBoxLayout();
    for (auto [flag, label] : {std::pair{YES, "Yes"}, std::pair{NO, "No"}, std::pair{CANCEL, "Cancel"}}) {
      if (!(buttons & flag)) continue;
      auto* b = new QPushButton(label, box);
      b->setObjectName(label);
      // The connection ends with box. flag is copied by name because a C++17 lambda cannot capture
      // a structured binding directly.
      QObject::connect(b, &QPushButton::clicked, box, [this, flag = flag] { answer(flag); });
      row->addWidget(b);
    }
    layout->addLayout(row);
    box->resize(360, 150);
    question_ = box;
    questionText_ = text;
    done_ = std::move(done);
    platform::ui::PopUpManager::addPopUp(box, parent, true);
    platform::ui::PopUpManager::centerPopUp(box);
    box->show();
  }

  void showMessage(const std::string& message, const std::string& title) override { addNewTip(title, message); }

  std::string currentTip() const override { return current_; }
  std::string currentQuestion() const override { return question_ ? questionText_ : std::string(); }

  bool answer(int button) override {
    if (!question_) return false;
    // The callback is taken out and the box closed before it runs, as it may ask a new question
    // that sets both again.
    auto done = std::move(done_);
    closeQuestion();
    if (done) done(button);
    return true;
  }

 private:
  void closeQuestion() {
    if (question_) platform::ui::PopUpManager::removePopUp(question_);
    question_ = nullptr;
    questionText_.clear();
  }
  void showNext() {
    if (queue_.empty()) {
      current_.clear();
      if (bar_) bar_->hide();
      return;
    }
    auto [title, text] = queue_.front();
    queue_.pop_front();
    current_ = title + ": " + text;
    QWidget* root = CreateLayout::instance().appStageWidget();
    // Without a stage the tip is still recorded in current_ and timed, but nothing is drawn.
    if (root) {
      if (!bar_) {
        bar_ = new QLabel(root);
        bar_->setObjectName("UserAlerts");
        bar_->setTextFormat(Qt::PlainText);
        bar_->setAlignment(Qt::AlignCenter);
        bar_->setStyleSheet("background:rgba(41,41,41,230);color:white;font-size:15px");
      }
      bar_->setText(toQString(title + "  " + text));
      bar_->setGeometry(0, root->height() - 45, root->width(), 45);
      bar_->show();
      bar_->raise();
    }
    timer_ = platform::Clock::instance().setTimeout(2000, [this] {
      // Zeroed before showNext, which may store a new timer id here.
      timer_ = 0;
      showNext();
      if (queue_.empty() && current_.empty()) CreateLayout::instance().canvasFocus();
    });
  }

  std::deque<std::pair<std::string, std::string>> queue_;
  std::string current_;
  std::uint64_t timer_ = 0;
  QPointer<QLabel> bar_;
  QPointer<QWidget> question_;
  std::string questionText_;
  std::function<void(int)> done_;
};

std::shared_ptr<Notices>& holder() {
  static std::shared_ptr<Notices> n = makePlainNotices();
  return n;
}

}  // namespace

std::shared_ptr<Notices> makePlainNotices() { return std::make_shared<PlainNotices>(); }
Notices& notices() { return *holder(); }
// n must not be null, as notices() dereferences it. The old object is freed here if nothing else
// shares it, so a reference from notices() should not be kept across this call.
void setNotices(std::shared_ptr<Notices> n) { holder() = std::move(n); }

}  // namespace control
