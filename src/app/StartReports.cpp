#include "app/StartReports.h"

#include "app/Program.h"
#include "model/KVDiagramModel.h"
#include "model/constants/OrinWebConstants.h"
#include "platform/ui/Tween.h"
#include "view/Editor.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace app {

using model::OrinWebConstants;

namespace {

bool openSucceeded(platform::Event& e) { return e.data().get("result").toText() == "Success"; }

bool startsWithDocument(platform::Event& e) {
  return e.data().get("type").toText() == OrinWebConstants::STR_INIT_FILE_PARAM;
}

}  // namespace

// ---- The first frame of the page ----------------------------------------------------------

FirstPageFrame::FirstPageFrame(Program& program, std::function<void(bool)> onFrame)
    : program_(program), onFrame_(std::move(onFrame)), root_(&program.root()) {
  control::OrinWebController& controller = program_.controller();
  controller.addEventListener(
      OrinWebConstants::EVENT_APPLICATION_INIT_COMPLETE,
      [this](platform::Event& e) {
        if (!startsWithDocument(e)) tell(false);
      },
      this);
  controller.addEventListener(
      OrinWebConstants::EVENT_DOC_XML_LOADED,
      [this](platform::Event& e) {
        if (openSucceeded(e)) watchPaints();
        else tell(false);
      },
      this);
}

FirstPageFrame::~FirstPageFrame() {
  if (watching_) qApp->removeEventFilter(this);
  if (root_) program_.controller().removeEventListeners(this);
}

void FirstPageFrame::watchPaints() {
  if (watching_ || told_) return;
  // The canvas is made while the page opens, after this notice: every paint is looked at
  // until one of the canvas shows the page.
  watching_ = true;
  qApp->installEventFilter(this);
}

bool FirstPageFrame::paintShowsPage(QWidget* viewport) const {
  const model::KVDiagramModel& doc = model::KVDiagramModel::instance();
  if (!doc.isDocOpen || !doc.isDocumentRendered || !root_) return false;
  // A cover over the canvas (the start's loading layer, a progress bar, a question) would be
  // what the window shows instead.
  const QPoint centre = viewport->mapTo(root_.data(), viewport->rect().center());
  return root_->childAt(centre) == viewport;
}

bool FirstPageFrame::eventFilter(QObject* watched, QEvent* event) {
  if (told_) return false;
  if (event->type() == QEvent::UpdateRequest && watched == root_.data() && !inUpdate_) {
    // The window paints what changed and hands it to the screen while it takes this request:
    // it is taken here, so that a frame that drew the page is told the moment it is on screen.
    inUpdate_ = true;
    static_cast<QObject*>(root_.data())->event(event);
    inUpdate_ = false;
    if (pagePainted_) tell(true);
    return true;
  }
  if (event->type() != QEvent::Paint || pagePainted_ || !view::Editor::exists()) return false;
  QWidget* viewport = view::Editor::instance().viewport();
  if (watched != viewport || !paintShowsPage(viewport)) return false;
  pagePainted_ = true;
  // A paint outside the window's own update request: the frame is on screen once the event
  // loop turns.
  if (!inUpdate_) QTimer::singleShot(0, this, [this] { tell(true); });
  return false;
}

void FirstPageFrame::tell(bool shown) {
  if (told_) return;
  told_ = true;
  if (watching_) qApp->removeEventFilter(this);
  watching_ = false;
  if (onFrame_) onFrame_(shown);
}

// ---- The settled picture ------------------------------------------------------------------

namespace {

// What the frames after the last slide still settle (the clock's deferred calls, a layout
// pass) before the picture is taken.
constexpr int kSettleMs = 100;
constexpr int kPollMs = 10;
// How long a start on the list is given to lay out and paint what it starts with.
constexpr int kListSettleMs = 600;

}  // namespace

void watchSettledPicture(Program& program, std::function<void(const QPixmap&)> onPicture) {
  QWidget* root = &program.root();
  auto taken = std::make_shared<bool>(false);
  auto take = [root, taken, onPicture = std::move(onPicture)] {
    if (*taken) return;
    *taken = true;
    onPicture(root->grab());
  };
  control::OrinWebController& controller = program.controller();
  controller.addEventListener(OrinWebConstants::EVENT_APPLICATION_INIT_COMPLETE,
                              [root, take](platform::Event& e) {
                                // A start with a document is pictured when its open has ended.
                                if (startsWithDocument(e)) return;
                                QTimer::singleShot(kListSettleMs, root, take);
                              });
  // Polled: however long the page takes to build, the picture waits for it and then for what
  // slides or fades in with it (the shape list, the properties panel) to come to rest. A
  // failed open is pictured once its message has come to rest.
  controller.addEventListener(OrinWebConstants::EVENT_DOC_XML_LOADED, [root, take](platform::Event& e) {
    const bool opened = openSucceeded(e);
    auto poll = std::make_shared<std::function<void()>>();
    auto quiet = std::make_shared<int>(0);
    std::weak_ptr<std::function<void()>> again = poll;
    *poll = [root, take, again, quiet, opened] {
      const bool moving =
          (opened && !model::KVDiagramModel::instance().isDocumentRendered) || platform::ui::Tween::anyPlaying();
      *quiet = moving ? 0 : *quiet + kPollMs;
      if (*quiet >= kSettleMs) {
        take();
        return;
      }
      if (auto next = again.lock()) QTimer::singleShot(kPollMs, root, [next] { (*next)(); });
    };
    QTimer::singleShot(0, root, [poll] { (*poll)(); });
  });
}

}  // namespace app
