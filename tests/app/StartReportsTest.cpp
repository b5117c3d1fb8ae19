// What a start reports of itself to whoever started it from outside: the first frame that
// shows the opened page, read back from the pixels handed to the screen, and the settled
// picture, which waits for what fades in with the page.
#include "support/ProgramFixture.h"
#include "support/DocumentFile.h"

#include "app/StartReports.h"
#include "platform/Clock.h"
#include "platform/ui/Tween.h"
#include "view/Editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <optional>
#include <string>
#include <vector>

namespace {

// One red shape at (100, 100), 160 by 80, on an otherwise empty page.
std::string redShapePage() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/>"
         "<g kv:id=\"0\" kv:name=\"page\"/>"
         "<svg kv:id=\"red\" type=\"shape\" name=\"Rectangle\" x=\"100\" y=\"100\" width=\"160\" height=\"80\" "
         "gluepoints=\"0,40 80,0 160,40 80,80\" fill=\"0xCC2222\" stroke=\"0\" stroke-width=\"2\" hasText=\"false\">"
         "<g transform=\"translate(0.0,0.0) rotate(0)\"><g transform=\"translate(0.0,0.0)\"><rect width=\"160\" "
         "height=\"80\" fill=\"#CC2222\" stroke=\"#000000\" stroke-width=\"2\"/></g></g></svg></svg>";
}

bool reddish(QRgb c) { return qRed(c) > 170 && qGreen(c) < 80 && qBlue(c) < 80; }

class StartReports : public apptest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    QDir().mkpath(apptest::docsFolder());
    testsupport::writeDocumentFile(red(), QByteArray::fromStdString(redShapePage()));
    QFile broken(damaged());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("PK\x03\x04 this is no archive");
  }
  void TearDown() override {
    frame.reset();
    ProgramTest::TearDown();
  }
  QString red() { return QDir(apptest::docsFolder()).filePath("Red.kvg"); }
  QString damaged() { return QDir(apptest::docsFolder()).filePath("Damaged.kvg"); }

  // Starts the program as main() does, with the first-frame watch in place before the event
  // loop runs the start.
  void launch(QStringList arguments) {
    app::StartOptions options;
    options.serverAddress = apptest::closedAddress();
    options.manualClock = true;
    options.arguments = arguments;
    program = app::startProgram(options);
    program->controller().exitApplication = [this] { exited = true; };
    ui.emplace(program->window());
    frame = std::make_unique<app::FirstPageFrame>(*program, [this](bool shown) {
      told.push_back(shown);
      // The window's pixels as the screen has them, at the moment of the report.
      QWindow* w = program->window();
      onScreen = w->screen()->grabWindow(w->winId()).toImage();
    });
  }
  // Where the red shape's centre is in the window.
  QPoint redCentre() {
    view::Editor& ed = view::Editor::instance();
    QPoint vp = ed.mapFromScene(ed.getCurrentPage()->mapToScene(QPointF(180, 140)));
    return ui->at(ed.viewport(), QPointF(vp));
  }

  std::unique_ptr<app::FirstPageFrame> frame;
  std::vector<bool> told;
  QImage onScreen;
};

// A start with a document reports once, and the frame it reports shows the page: the shape
// is in the pixels the window has handed to the screen.
TEST_F(StartReports, TheFirstFrameOfAStartWithADocumentShowsItsPage) {
  launch({red()});
  ASSERT_TRUE(ui->waitUntil([this] { return !told.empty(); })) << "no frame was reported";
  ASSERT_EQ(told, std::vector<bool>{true});
  EXPECT_TRUE(model::KVDiagramModel::instance().isDocOpen);
  const QPoint c = redCentre();
  ASSERT_TRUE(onScreen.rect().contains(c));
  EXPECT_TRUE(reddish(onScreen.pixel(c))) << std::hex << onScreen.pixel(c);

  ui->settle(600);
  EXPECT_EQ(told.size(), 1u) << "a later paint was reported again";
}

// A start that brings no page says so at once rather than waiting for a frame that never comes.
TEST_F(StartReports, AStartWithoutAPageToShowReportsNone) {
  struct Case {
    const char* what;
    QStringList arguments;
  };
  const std::vector<Case> cases = {{"no document", {}}, {"a damaged document", {damaged()}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch(c.arguments);
    ASSERT_TRUE(ui->waitUntil([this] { return !told.empty(); })) << "no report";
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(model::KVDiagramModel::instance().isDocOpen);
    frame.reset();
    told.clear();
    stop();
  }
}

// The settled picture of a start with a document waits for what slides or fades in once the
// page is open, even past the wait a start on the list is given: with the clock standing, a
// fade that starts after the open does not end, and no picture is taken until it has.
TEST_F(StartReports, TheSettledPictureOfAStartWithADocumentWaitsForTheFadesToEnd) {
  app::StartOptions options;
  options.serverAddress = apptest::closedAddress();
  options.manualClock = true;
  options.arguments = {red()};
  program = app::startProgram(options);
  ui.emplace(program->window());
  std::optional<bool> movingWhenTaken;
  app::watchSettledPicture(*program, [&](const QPixmap&) { movingWhenTaken = platform::ui::Tween::anyPlaying(); });
  // Real time passes, the clock stands.
  QElapsedTimer wall;
  wall.start();
  auto opened = [] {
    return model::KVDiagramModel::instance().isDocOpen && model::KVDiagramModel::instance().isDocumentRendered;
  };
  while (!opened() && wall.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(opened());
  // A panel fades in over the open page, as the properties panel does.
  auto* panel = new QWidget(&program->root());
  platform::ui::Tween fade(panel);
  fade.setDuration(300);
  fade.fade(0, 1);
  fade.play();
  ASSERT_TRUE(platform::ui::Tween::anyPlaying());
  wall.restart();
  while (wall.elapsed() < 900) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(movingWhenTaken.has_value()) << "pictured while a panel was still fading in";

  ASSERT_TRUE(ui->waitUntil([&] { return movingWhenTaken.has_value(); }));
  EXPECT_FALSE(*movingWhenTaken);
}

}  // namespace
