// The running program launched again with a document while the open one has an unsaved
// change: the user is asked first, and the answer decides which document stays.
#include "support/ProgramFixture.h"

#include "components/CustomAlert.h"
#include "components/framework/Controls.h"
#include "control/Notices.h"
#include "control/OrinWebController.h"
#include "control/OrinWebUtils.h"
#include "platform/Xml.h"
#include "platform/device/LaunchChannel.h"
#include "view/Editor.h"

#include <QFile>
#include <QUuid>

#include <pugixml.hpp>

#include <atomic>
#include <thread>

namespace apptest {
namespace {

const char* kQuestion = "This document has been modified. Save changes?";

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The content part of a saved archive, in the form the model writes it.
std::string savedContent(const QString& path) {
  for (auto& e : control::OrinWebUtils::readArchive(fileBytes(path)))
    if (e.name == "content.xml") {
      pugi::xml_document doc;
      if (!doc.load_buffer(e.data.constData(), static_cast<size_t>(e.data.size()))) return "unparsable";
      return platform::xml::serialize(doc.document_element());
    }
  return "no content";
}

class LaterLaunch : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    openFirst();
  }

  // Starts the program with a launch channel and opens the sample from the list.
  void openFirst() {
    app::StartOptions options;
    options.launchChannel = channel;
    start(options);
    first = QDir(docsFolder()).filePath("Sample Diagram.kvg");
    // The second document lies outside the documents folder, as a file opened from a file
    // manager would.
    second = QDir::home().filePath("Second Diagram.kvg");
    QFile::remove(second);
    ASSERT_TRUE(QFile::copy(first, second));
    clickOn(row("Sample Diagram.kvg")->openButton());
    ASSERT_TRUE(ui->waitUntil([this] { return docOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
    ui->settle(400);
  }

  // A new run over fresh folders.
  void restart() {
    stop();
    ProgramTest::SetUp();
    openFirst();
  }

  // Drags the sample's first ellipse a little, at the window, as a finger would.
  void change() {
    view::Editor& editor = view::Editor::instance();
    QPoint inView = editor.mapFromScene(editor.getCurrentPage()->mapToScene(QPointF(140, 72)));
    QPoint from = ui->at(editor.viewport(), QPointF(inView));
    ui->click(from);
    ui->settle(400);
    ui->drag(from, from + QPoint(40, 30));
    ui->settle(400);
    ASSERT_TRUE(model::KVDiagramModel::instance().hasDocChanges()) << "the drag made no change";
  }

  // Launches the program again with the file through its launch channel; the sending side
  // blocks until the running program answers, so it runs beside the event loop as the
  // second process would.
  void launch(const QString& file) {
    std::atomic<bool> delivered = false, done = false;
    std::thread sender([&] {
      delivered = platform::device::LaunchChannel(channel).sendToRunning({file}, 5000);
      done = true;
    });
    ui->waitUntil([&] { return done.load(); }, 10000);
    sender.join();
    ASSERT_TRUE(delivered);
    ui->settle(400);
  }

  void answer(const std::string& label) {
    components::CustomAlert* alert = nullptr;
    for (components::CustomAlert* a : program->root().findChildren<components::CustomAlert*>())
      if (a->isVisible()) alert = a;
    ASSERT_NE(alert, nullptr) << "no question is showing";
    components::Button* button = nullptr;
    for (components::Button* b : alert->buttons())
      if (b->label() == label) button = b;
    ASSERT_NE(button, nullptr) << label;
    clickOn(button);
    ui->settle(400);
  }

  bool secondIsOpen() const {
    return docOpen() && program->controller().currentFile() == second &&
           model::ManageModel::instance().strDocName == "Second Diagram.kvg";
  }
  std::string openContent() const { return platform::xml::serialize(model::KVDiagramModel::instance().xmlDocContent()); }

  QString channel = "diagrams-later-" + QUuid::createUuid().toString(QUuid::Id128);
  QString first, second;
};

struct AnswerCase {
  const char* button;
  bool secondOpens;
  bool firstSaved;  // the first file on disk holds the change; otherwise it is untouched
};

TEST_F(LaterLaunch, WithAnUnsavedChangeTheAnswerDecides) {
  const AnswerCase cases[] = {
      {"Yes", true, true},
      {"No", true, false},
      {"Cancel", false, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.button);
    if (&c != &cases[0]) restart();
    const QByteArray onDisk = fileBytes(first);
    change();
    const std::string changed = openContent();
    const size_t views = view::Editor::instance().pageViews().size();

    launch(second);
    EXPECT_EQ(control::notices().currentQuestion(), kQuestion);
    EXPECT_FALSE(secondIsOpen()) << "the launched file opened before the answer";
    EXPECT_TRUE(model::KVDiagramModel::instance().hasDocChanges());
    answer(c.button);
    EXPECT_EQ(control::notices().currentQuestion(), "");

    if (c.secondOpens) {
      EXPECT_TRUE(ui->waitUntil([this] { return secondIsOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
      EXPECT_FALSE(model::KVDiagramModel::instance().hasDocChanges());
    } else {
      EXPECT_TRUE(docOpen());
      EXPECT_FALSE(secondIsOpen());
      EXPECT_EQ(program->controller().currentFile().toStdString(), first.toStdString());
      EXPECT_TRUE(model::KVDiagramModel::instance().hasDocChanges()) << "the change was lost";
      EXPECT_TRUE(openContent() == changed) << "the open page is not the changed one";
      EXPECT_EQ(view::Editor::instance().pageViews().size(), views);
    }
    if (c.firstSaved) {
      EXPECT_TRUE(savedContent(first) == changed) << "the saved archive lacks the change";
    } else {
      EXPECT_TRUE(fileBytes(first) == onDisk) << "the first file changed on disk";
    }
  }
}

// Without a change there is nothing to lose: the launched file opens at once.
TEST_F(LaterLaunch, WithoutAChangeOpensAtOnce) {
  const QByteArray onDisk = fileBytes(first);
  launch(second);
  EXPECT_EQ(control::notices().currentQuestion(), "");
  EXPECT_TRUE(ui->waitUntil([this] { return secondIsOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
  EXPECT_TRUE(fileBytes(first) == onDisk);
}

}  // namespace
}  // namespace apptest
