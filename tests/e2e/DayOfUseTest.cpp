// A day of local use, driven through the built editor on the offscreen platform: start to
// the document list, open the sample, insert two shapes, connect them, move one, save, go
// back, reopen and find the change, rename, duplicate and delete documents, export the page
// as a PDF and a PNG, and exit after the question. Then the editor as a program: a start
// with a document file opens it, and so does a launch while the editor runs.

#include "components/framework/Controls.h"
#include "control/Base.h"
#include "control/CreateLayout.h"
#include "control/Notices.h"
#include "control/OrinWebController.h"
#include "control/OrinWebUtils.h"
#include "control/Services.h"
#include "control/views/DocListView.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "platform/device/PictureGallery.h"
#include "platform/device/ReachabilityMonitor.h"
#include "view/Editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using model::KVDiagramModel;
using model::ManageModel;

namespace {

class Offline : public platform::device::ReachabilityMonitor {
 public:
  void start(const QString&) override { platform::Clock::instance().callLater([this] { if (onStatus) onStatus(false); }); }
  void stop() override {}
  bool isRunning() const override { return true; }
};

void settle(int ms = 400) {
  for (int i = 0; i < ms / 50; ++i) {
    QApplication::processEvents();
    platform::Clock::instance().advance(50);
  }
  QApplication::processEvents();
}

QString docs() { return QString::fromStdString(ManageModel::instance().docsStorageDirectory()); }

std::string contentOf(const QString& kvg) {
  QFile f(kvg);
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (auto& e : control::OrinWebUtils::readArchive(f.readAll()))
    if (e.name == "content.xml") return e.data.toStdString();
  return {};
}

control::CreateLayout& shell() { return control::CreateLayout::instance(); }

void openRow(const std::string& name) {
  ASSERT_NE(shell().docListView(), nullptr);
  auto* row = shell().docListView()->rowNamed(name);
  ASSERT_NE(row, nullptr) << name;
  QTest::mouseClick(row->openButton(), Qt::LeftButton);
  settle();
  ASSERT_TRUE(KVDiagramModel::instance().isDocOpen);
}

void rowOption(const std::string& name, const std::string& option, const QString& typed) {
  auto* row = shell().docListView()->rowNamed(name);
  ASSERT_NE(row, nullptr) << name;
  QTest::mouseClick(row->optionsButton(), Qt::LeftButton);
  settle(100);
  ASSERT_NE(row->optionsPopup(), nullptr);
  QTest::mouseClick(row->optionsPopup()->option(option), Qt::LeftButton);
  settle(100);
  if (typed.isNull()) return;
  auto* dialog = shell().nameDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->nameField()->setText(typed);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  settle();
}

QString diagramsBinary() { return QDir(QCoreApplication::applicationDirPath()).filePath("diagrams"); }

}  // namespace

TEST(DayOfUse, LocalDocumentsFromStartToExit) {
  platform::Clock::instance().setManual(true);
  platform::device::reachabilityFactory() = [] { return std::make_unique<Offline>(); };
  QTemporaryDir pictures;
  platform::device::setPictureGallery(std::make_shared<platform::device::FolderPictureGallery>(pictures.path()));
  control::registerServices();
  auto* root = new control::VexaDiagramsAndriod();
  root->resize(1280, 800);
  root->initialize();
  root->show();
  bool exited = false;
  root->orinWebController().exitApplication = [&] { exited = true; };
  root->initApp();
  settle();

  // Start: the document list with the sample restored.
  ASSERT_NE(shell().docListView(), nullptr);
  ASSERT_NE(shell().docListView()->rowNamed("Sample Diagram.kvg"), nullptr);

  // Open the sample: its seven objects are on the page.
  openRow("Sample Diagram.kvg");
  view::Editor& editor = view::Editor::instance();
  EXPECT_EQ(editor.pageViews().size(), 7u);

  // Insert two shapes, connect them, move one.
  pugi::xml_node a = editor.buildFittedShape("Rectangle", 700, 420, 120, 80);
  ASSERT_TRUE(a);
  std::string idA = model::kv::id(a);
  editor.createShapes({a}, true, false, true);
  pugi::xml_node b = editor.buildFittedShape("Ellipse", 950, 420, 120, 80);
  std::string idB = model::kv::id(b);
  editor.createShapes({b}, true, false, true);
  pugi::xml_node c = editor.buildConnectorSource("Straight", {820, 460}, 130, 0);
  ASSERT_TRUE(c);
  platform::xml::setAttr(c, "startShapeID", idA);
  platform::xml::setAttr(c, "endShapeID", idB);
  platform::xml::setAttr(c, "gluePositionStart", "right");
  platform::xml::setAttr(c, "gluePositionEnd", "left");
  platform::xml::setAttr(c, "glueStartPoint", "2");
  platform::xml::setAttr(c, "glueEndPoint", "0");
  editor.createShapes({c}, true, false, true, true);
  settle(100);
  EXPECT_EQ(editor.pageViews().size(), 10u);
  EXPECT_TRUE(KVDiagramModel::instance().hasDocChanges());

  // Move the ellipse with the finger: press on it, drag 100 down, release.
  QPoint from = editor.mapFromScene(editor.getCurrentPage()->mapToScene(QPointF(1010, 460)));
  QWidget* vp = editor.viewport();
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 10; ++i) {
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, i * 10)), vp->mapToGlobal(QPointF(from + QPoint(0, i * 10))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    settle(50);
  }
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 100));
  settle();
  pugi::xml_node moved = KVDiagramModel::instance().xmlDocContent().find_child_by_attribute("kv:id", idB.c_str());
  ASSERT_TRUE(moved);
  const std::string movedY = moved.attribute("y").value();
  EXPECT_GT(std::stod(movedY), 500) << "the ellipse followed the finger down from 420";
  // The connector glued to it followed: its end is no longer level with its start.
  pugi::xml_node route = KVDiagramModel::instance().xmlDocContent().find_child_by_attribute("startShapeID", idA.c_str());
  ASSERT_TRUE(route);
  EXPECT_NE(std::string(route.attribute("height").value()), "0");

  // Save from the view menu, then back to the list.
  root->onMenuKey();
  ASSERT_NE(shell().viewMenu(), nullptr);
  QTest::mouseClick(shell().viewMenu()->button("Save"), Qt::LeftButton);
  settle();
  EXPECT_FALSE(KVDiagramModel::instance().hasDocChanges());
  root->onBackKey();
  settle();
  ASSERT_NE(shell().docListView(), nullptr);
  EXPECT_EQ(control::notices().currentQuestion(), "") << "saved: nothing to ask";

  // Reopen and find the change.
  openRow("Sample Diagram.kvg");
  pugi::xml_node again = KVDiagramModel::instance().xmlDocContent().find_child_by_attribute("kv:id", idB.c_str());
  ASSERT_TRUE(again);
  EXPECT_EQ(std::string(again.attribute("y").value()), movedY);
  EXPECT_EQ(view::Editor::instance().pageViews().size(), 10u);

  // Export the page as a PDF and as a PNG.
  shell().menu_Export();
  ASSERT_NE(shell().exportPopup(), nullptr);
  QTest::mouseClick(shell().exportPopup()->pdfButton(), Qt::LeftButton);
  settle();
  QString pdf = QDir(docs()).filePath("Sample Diagram.pdf");
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(10000));
  QString out = info.readAllStandardOutput();
  EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\b"))) << out.toStdString();
  EXPECT_TRUE(out.contains("(A4)")) << out.toStdString();
  shell().menu_Export();
  QTest::mouseClick(shell().exportPopup()->imageButton(), Qt::LeftButton);
  settle();
  QImage png(pictures.filePath("Sample Diagram.png"));
  ASSERT_FALSE(png.isNull());
  png.save(QDir::tempPath() + "/diagrams-e2e-export.png");
  // The exported page is not blank: the shapes' outlines darken some pixels.
  int dark = 0;
  for (int y = 0; y < png.height(); y += 2)
    for (int x = 0; x < png.width(); x += 2) dark += qGray(png.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);

  // Back (no changes), then rename, duplicate and delete on the list.
  root->onBackKey();
  settle();
  rowOption("Sample Diagram.kvg", "Rename", "Morning flow");
  ASSERT_NE(shell().docListView()->rowNamed("Morning flow.kvg"), nullptr);
  rowOption("Morning flow.kvg", "Duplicate", "Evening flow");
  ASSERT_NE(shell().docListView()->rowNamed("Evening flow.kvg"), nullptr);
  EXPECT_EQ(contentOf(QDir(docs()).filePath("Evening flow.kvg")), contentOf(QDir(docs()).filePath("Morning flow.kvg")));
  EXPECT_NE(contentOf(QDir(docs()).filePath("Evening flow.kvg")).find(idB), std::string::npos);
  rowOption("Morning flow.kvg", "Delete", QString());
  settle();
  EXPECT_FALSE(QFileInfo::exists(QDir(docs()).filePath("Morning flow.kvg")));
  EXPECT_EQ(shell().docListView()->rowNamed("Morning flow.kvg"), nullptr);

  // Exit after the question.
  root->onBackKey();
  EXPECT_EQ(control::notices().currentQuestion(), "Do you want to exit the application?");
  control::notices().answer(control::Notices::YES);
  EXPECT_TRUE(exited);
  platform::Clock::instance().setManual(false);
}

// The editor as a program: started with a document file it opens the file; started again
// with another file while it runs, the running editor opens that one.
TEST(DayOfUse, LaunchesWithADocumentFile) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  // A channel of this test's own, so that no editor the user runs takes the launches.
  env.insert("DIAGRAMS_LAUNCH_CHANNEL", QString("diagrams-e2e-%1").arg(QCoreApplication::applicationPid()));
  QDir(home.path()).mkpath("Documents/Diagrams");
  QString sample = QDir(QCoreApplication::applicationDirPath()).filePath("assets/sampledoc/Sample Diagram.kvg");
  QString first = home.filePath("Documents/Diagrams/First.kvg"), second = home.filePath("Second.kvg");
  QFile::copy(sample, first);
  QFile::copy(sample, second);

  // A start with a file: the screenshot report says a document is open.
  QProcessEnvironment once = env;
  once.insert("DIAGRAMS_SCREENSHOT", home.filePath("first.png"));
  once.insert("DIAGRAMS_EXIT_AFTER_SCREENSHOT", "1");
  QProcess p;
  p.setProcessEnvironment(once);
  p.start(diagramsBinary(), {first});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_TRUE(QString(p.readAllStandardOutput()).contains("docOpen=1"));

  // A running editor, then a second launch with another file.
  QProcessEnvironment running = env;
  running.insert("DIAGRAMS_REPORT_OPEN", "1");
  QProcess editor;
  editor.setProcessEnvironment(running);
  editor.start(diagramsBinary(), {});
  ASSERT_TRUE(editor.waitForStarted(10000));
  QString seen;
  for (int i = 0; i < 300 && !seen.contains("list shown"); ++i) {
    editor.waitForReadyRead(100);
    seen += editor.readAllStandardOutput();
  }
  ASSERT_TRUE(seen.contains("list shown")) << seen.toStdString();
  QProcess launch;
  launch.setProcessEnvironment(env);
  launch.start(diagramsBinary(), {second});
  ASSERT_TRUE(launch.waitForFinished(30000));
  EXPECT_EQ(launch.exitCode(), 0);
  for (int i = 0; i < 300 && !seen.contains("opened Second.kvg"); ++i) {
    editor.waitForReadyRead(100);
    seen += editor.readAllStandardOutput();
  }
  EXPECT_TRUE(seen.contains("opened Second.kvg")) << seen.toStdString();
  editor.kill();
  editor.waitForFinished(5000);
}
