// The shell driven through its screens: start-up, the document list, opening, the
// save-changes question, the name dialog, the row options, the view menu and export.
#include "ShellFixture.h"
#include "support/DocumentFile.h"
#include "view/Editor.h"
#include "operations/Operations.h"

#include "control/OrinWebController.h"
#include "control/OrinWebUtils.h"
#include "components/framework/Controls.h"
#include "control/views/PopupCreateNew.h"
#include "control/views/ProgressBarView.h"
#include "platform/device/PictureGallery.h"
#include "platform/ui/PopUpManager.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

using control::Notices;
using model::KVDiagramModel;
using model::ManageModel;
using testsupport::docsFolder;
using testsupport::ShellTest;

namespace {

// Joins the name to the documents folder and does no more: nothing is created and nothing is
// checked, so the tests use it both for files they expect to find and for files they expect to be
// gone.
QString docPath(const QString& name) { return QDir(docsFolder()).filePath(name); }

// Starts the shell with a document as its start argument. The sample is copied inside
// launchArguments(), so the file exists by the time its path is handed over.
class ShellWithFile : public ShellTest {
 protected:
  // QFile::copy does not create missing folders, so mkpath has to come first. A failed copy raises
  // no error here; it would surface as failing checks in the test that uses this fixture.
  QStringList launchArguments() override {
    QDir().mkpath(docsFolder());
    QFile::copy(testsupport::sampleSource(), docPath("Started.kvg"));
    return {docPath("Started.kvg")};
  }
};

}  // namespace

TEST_F(ShellTest, StartUpShowsTheDocumentListWithTheSampleRestored) {
  EXPECT_EQ(root->loadingLabel(), nullptr) << "the loading label goes when the first screen shows";
  ASSERT_NE(list(), nullptr);
  EXPECT_TRUE(list()->isVisible());
  // An ASSERT because the next line indexes the first row, which would be undefined on an empty
  // list.
  ASSERT_EQ(list()->rows().size(), 1u);
  EXPECT_EQ(list()->rows()[0]->title(), "Sample Diagram.kvg");
  // The label names the order a click would switch to, not the current one: at start-up the rows
  // stand newest first while the button offers the name order.
  EXPECT_EQ(list()->sortButton()->text(), "Sort by name");
  EXPECT_TRUE(QFileInfo::exists(docPath("Sample Diagram.kvg")));
  // isVisibleTo(root) asks whether the widget would show whenever root does, so the result does
  // not hang on the state of the window itself. The ASSERT ends the test at a null entry before it
  // is dereferenced.
  for (QWidget* w : {shell().menuBar(), shell().palette(), shell().gridLayer(), shell().zoomOptions()}) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisibleTo(root)) << w->objectName().toStdString();
  }
  EXPECT_FALSE(shell().canvas().isVisibleTo(root)) << "no document is open";
  settle(400);  // the reset of the document replays the layout moves (300 ms)
  EXPECT_EQ(shell().menuBar()->geometry(), QRect(0, 0, 1024, 40));
  EXPECT_EQ(shell().palette()->geometry().topLeft(), QPoint(0, 41));
  // The window is 1024 by 768. The menu bar takes rows 0 to 39 and one row stays free, so palette
  // and canvas begin at y = 41. The canvas also starts 40 px in from the left, which leaves it
  // 1024 - 40 = 984 wide and 768 - 41 = 727 high.
  EXPECT_EQ(shell().canvas().geometry(), QRect(40, 41, 984, 727));
}

// Opening happens in two steps: the click puts up the overlay and defers the real work on
// platform::Clock, and the document opens when that clock has moved on by 100 ms.
TEST_F(ShellTest, OpenShowsTheBusyOverlayFirstAndOpensAfterTheTimer) {
  control::DocumentListItemRender* row = list()->rowNamed("Sample Diagram.kvg");
  // QTest::mouseClick delivers the mouse events and does not advance platform::Clock, so the
  // overlay can be examined while the deferred open is still pending.
  QTest::mouseClick(row->openButton(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_NE(shell().progressBar(), nullptr);
  EXPECT_EQ(shell().progressBar()->message(), "Loading diagram 'Sample Diagram.kvg'...");
  EXPECT_FALSE(KVDiagramModel::instance().isDocOpen);
  // Stepping 99 ms and then 1 ms pins the delay at exactly 100 ms: still closed at 99, open at
  // 100.
  platform::Clock::instance().advance(99);
  EXPECT_FALSE(KVDiagramModel::instance().isDocOpen);
  platform::Clock::instance().advance(1);
  settle();
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen);
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(shell().progressBar(), nullptr);
  EXPECT_EQ(ManageModel::instance().strDocName, "Sample Diagram.kvg");
  EXPECT_TRUE(shell().canvas().isVisible());
  EXPECT_TRUE(KVDiagramModel::instance().xmlDocContent().child("svg"));
}

// A new call replaces the one still waiting and starts the delay afresh. The first is due at 100
// ms, but the second arrives at 50. At 50 + 99 = 149 ms neither has run, and at 150 only the
// second does, so the list holds just 2.
TEST_F(ShellTest, OnlyTheLatestDeferredCallRuns) {
  std::vector<int> ran;
  shell().showProgressBar("one", platform::Value(platform::Function([&](const platform::Array&) { ran.push_back(1); })));
  platform::Clock::instance().advance(50);
  shell().showProgressBar("", platform::Value(platform::Function([&](const platform::Array&) { ran.push_back(2); })));
  EXPECT_EQ(shell().progressBar()->message(), "one") << "an empty text keeps the message";
  platform::Clock::instance().advance(99);
  EXPECT_TRUE(ran.empty());
  platform::Clock::instance().advance(1);
  EXPECT_EQ(ran, std::vector<int>{2});
  control::notices().addNewTip("Save", "x");
  EXPECT_EQ(shell().progressBar(), nullptr) << "every tip removes the overlay";
}

TEST_F(ShellTest, BackKeyAsksBeforeDroppingChanges) {
  openFromList("Sample Diagram.kvg");
  ASSERT_TRUE(KVDiagramModel::instance().isDocOpen);
  // The question depends on this flag, not on a comparison of contents, so setting it by hand is
  // enough to have the Back key ask.
  KVDiagramModel::instance().setHasDocChanges(true);

  // The second press comes while the question is still unanswered and must not replace it with
  // something else or close the document.
  root->onBackKey();
  root->onBackKey();
  EXPECT_EQ(control::notices().currentQuestion(), "This document has been modified. Save changes?");
  control::notices().answer(Notices::CANCEL);
  settle();
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen) << "Cancel stays";
  EXPECT_TRUE(KVDiagramModel::instance().hasDocChanges());

  // Yes saves, then goes on to the list.
  pugi::xml_node page = KVDiagramModel::instance().xmlDocContent();
  // The node is a handle into the live tree, so this alters the open document directly. The
  // changed flag is still set after Cancel, which is why the next Back key asks again. Finding the
  // marker in the saved archive proves that Yes wrote the tree in memory.
  page.append_child("svg").append_attribute("name") = "Marker";
  root->onBackKey();
  control::notices().answer(Notices::YES);
  settle();
  EXPECT_NE(list(), nullptr);
  EXPECT_FALSE(KVDiagramModel::instance().isDocOpen);
  EXPECT_EQ(tip(), "Save: Document saved successfully");
  QFile f(docPath("Sample Diagram.kvg"));
  f.open(QIODevice::ReadOnly);
  // Stays empty if the archive cannot be read or has no content.xml, and the search for the marker
  // then fails as it should.
  std::string content;
  for (auto& e : control::OrinWebUtils::readArchive(f.readAll()))
    if (e.name == "content.xml") content = e.data.toStdString();
  EXPECT_NE(content.find("Marker"), std::string::npos);
}

TEST_F(ShellTest, NoDropsTheChanges) {
  openFromList("Sample Diagram.kvg");
  // The lambda reads the file and closes it again on return, so no handle is open on the document
  // while the Back key is handled. The whole archive is kept for the comparison, not just its
  // content.xml.
  QByteArray before = [] { QFile f(docPath("Sample Diagram.kvg")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  KVDiagramModel::instance().setHasDocChanges(true);
  root->onBackKey();
  control::notices().answer(Notices::NO);
  settle();
  EXPECT_NE(list(), nullptr);
  QFile f(docPath("Sample Diagram.kvg"));
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), before);
}

// answer() returns false when no question is waiting. After two presses and one No, the extra Yes
// finds nothing to answer, so the second press queued no second question. A later press asks anew,
// and Yes then sets the fixture's exited flag.
TEST_F(ShellTest, BackOnTheListAsksToExitOnce) {
  root->onBackKey();
  root->onBackKey();
  EXPECT_EQ(control::notices().currentQuestion(), "Do you want to exit the application?");
  control::notices().answer(Notices::NO);
  EXPECT_FALSE(exited);
  EXPECT_FALSE(control::notices().answer(Notices::YES)) << "only one question was shown";
  root->onBackKey();
  control::notices().answer(Notices::YES);
  EXPECT_TRUE(exited);
}

// The Menu key does nothing on the document list. In the editor it opens the view menu, a second
// press keeps that same menu object, and an open export pop-up is closed in its favour.
TEST_F(ShellTest, MenuKeyOpensTheViewMenuOnlyInTheEditor) {
  root->onMenuKey();
  EXPECT_EQ(shell().viewMenu(), nullptr);
  openFromList("Sample Diagram.kvg");
  root->onMenuKey();
  ASSERT_NE(shell().viewMenu(), nullptr);
  auto* menu = shell().viewMenu();
  root->onMenuKey();
  EXPECT_EQ(shell().viewMenu(), menu);
  // The menu lies along the bottom edge over the full width: 768 - 75 = 693 is its top.
  EXPECT_EQ(menu->geometry(), QRect(0, 768 - 75, 1024, 75));
  // Three skinned icon buttons side by side, a third of the menu less 1 px each.
  settle();
  // Integer division gives 1024 / 3 = 341, so the buttons start at x = 0, 341 and 682 and are 340
  // wide. The last one ends at 1022, which leaves two pixels free at the right edge.
  int x = 0;
  for (const char* name : {"Doc List", "Save", "Export"}) {
    components::Button* b = menu->button(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->label(), name);
    EXPECT_EQ(b->styleName(), "PropViewMenuIconButton");
    EXPECT_FALSE(b->icon().isNull()) << name;
    EXPECT_EQ(b->geometry(), QRect(x, 0, 1024 / 3 - 1, 75)) << name;
    x += 1024 / 3;
  }
  // "Save" saves even without changes.
  click(menu->button("Save"));
  EXPECT_EQ(shell().viewMenu(), nullptr);
  EXPECT_EQ(tip(), "Save: Document saved successfully");
  // Export, then the Menu key: the export pop-up gives way to the view menu.
  shell().menu_Export();
  ASSERT_NE(shell().exportPopup(), nullptr);
  root->onMenuKey();
  settle();
  EXPECT_EQ(shell().exportPopup(), nullptr);
  EXPECT_NE(shell().viewMenu(), nullptr);
}

TEST_F(ShellTest, NewDocumentThroughTheNameDialog) {
  // Set by hand so that there is a current name to compare with after the rejected one; no
  // document is open at this point.
  ManageModel::instance().strDocName = "Sample Diagram.kvg";
  click(list()->createButton());
  control::PopupCreateNew* dialog = shell().nameDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleLabel()->text(), "Create New Diagram");
  EXPECT_FALSE(dialog->confirmButton()->isEnabled());
  // Real key events are needed here, since the point is what the field accepts while typing. Of
  // the 17 characters the slash, the dot and the apostrophe are dropped and 14 remain.
  QTest::keyClicks(dialog->nameField(), "Sample/Diagram.'x");
  EXPECT_EQ(dialog->nameField()->text(), "SampleDiagramx") << "dots, slashes and apostrophes cannot be typed";
  // The name is given without its extension and still collides with "Sample Diagram.kvg", so the
  // check for existing names has to take .kvg into account. The dialog stays open with the error,
  // ready for another name.
  dialog->nameField()->setText("Sample Diagram");
  click(dialog->confirmButton());
  EXPECT_EQ(dialog->errorLabel()->text(), "File name already exists.");
  EXPECT_EQ(shell().nameDialog(), dialog);
  EXPECT_EQ(ManageModel::instance().strDocName, "Sample Diagram.kvg") << "a rejected name leaves the current one";

  dialog->nameField()->setText("Plan");
  // A plain mouse click again, so that the overlay can be seen before the deferred creation of the
  // document runs.
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  ASSERT_NE(shell().progressBar(), nullptr);
  EXPECT_EQ(shell().progressBar()->message(), "Loading new diagram...");
  settle(200);
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen);
  // The model holds the name as it was typed, without an extension, while the file found after the
  // save is "Plan.kvg".
  EXPECT_EQ(ManageModel::instance().strDocName, "Plan");
  EXPECT_EQ(shell().nameDialog(), nullptr);
  shell().menu_Save();
  EXPECT_TRUE(QFileInfo::exists(docPath("Plan.kvg")));
}

TEST_F(ShellTest, RenameDuplicateAndDeleteThroughTheRowOptions) {
  // Looks the row up by name at each call, because rename, duplicate and delete change the list
  // between calls and an older row pointer may no longer be valid. An ASSERT in here returns from
  // the lambda alone, not from the test; the lambda must therefore return void.
  auto options = [&](const std::string& name, const std::string& option) {
    control::DocumentListItemRender* row = list()->rowNamed(name);
    ASSERT_NE(row, nullptr) << name;
    click(row->optionsButton());
    ASSERT_NE(row->optionsPopup(), nullptr);
    click(row->optionsPopup()->option(option));
  };
  options("Sample Diagram.kvg", "Rename");
  control::PopupCreateNew* dialog = shell().nameDialog();
  ASSERT_NE(dialog, nullptr);
  // Rename starts with the current name, without .kvg, and with the confirm button enabled.
  // Confirming it unchanged is refused, because the file's own name counts as taken.
  EXPECT_EQ(dialog->nameField()->text(), "Sample Diagram");
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());
  click(dialog->confirmButton());
  EXPECT_EQ(dialog->errorLabel()->text(), "File name already exists.");
  dialog->nameField()->setText("Flow");
  click(dialog->confirmButton());
  EXPECT_EQ(shell().nameDialog(), nullptr);
  EXPECT_EQ(tip(), "File rename: File has been renamed successfully");
  EXPECT_TRUE(QFileInfo::exists(docPath("Flow.kvg")));
  EXPECT_FALSE(QFileInfo::exists(docPath("Sample Diagram.kvg")));
  ASSERT_NE(list()->rowNamed("Flow.kvg"), nullptr);

  options("Flow.kvg", "Duplicate");
  // Fetched again because each option opens a dialog of its own; the one used for the rename has
  // been closed.
  dialog = shell().nameDialog();
  ASSERT_NE(dialog, nullptr);
  // Unlike Rename, Duplicate starts with an empty field and a disabled confirm button, and the
  // Return key confirms just as the button does.
  EXPECT_TRUE(dialog->nameField()->text().isEmpty());
  EXPECT_FALSE(dialog->confirmButton()->isEnabled());
  QTest::keyClicks(dialog->nameField(), "Flow copy");
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(QFileInfo::exists(docPath("Flow copy.kvg")));
  EXPECT_NE(list()->rowNamed("Flow copy.kvg"), nullptr);

  // The file goes as soon as the option is clicked; no question is answered in between.
  options("Flow.kvg", "Delete");
  EXPECT_FALSE(QFileInfo::exists(docPath("Flow.kvg")));
  EXPECT_EQ(tip(), "Delete confirmation: File has been deleted successfully");
  EXPECT_EQ(list()->rowNamed("Flow.kvg"), nullptr);
}

// "A first" sorts before the sample by name and "Z last" after it. Dating "Z last" one day ahead
// makes it the newest, so the two orders put different files at the front and a button that
// changed nothing would be noticed.
TEST_F(ShellTest, SortButtonSwitchesBetweenNameAndDate) {
  QFile::copy(testsupport::sampleSource(), docPath("A first.kvg"));
  QFile::copy(testsupport::sampleSource(), docPath("Z last.kvg"));
  QFile z(docPath("Z last.kvg"));
  // setFileTime needs an open file. ReadWrite keeps the contents, whereas WriteOnly would cut the
  // document to nothing.
  z.open(QIODevice::ReadWrite);
  z.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
  z.close();
  // The files were put into the folder behind the list's back, so it has to read the folder again
  // before its rows can show them.
  list()->refreshDocsList();
  settle();
  EXPECT_EQ(list()->rows().front()->title(), "Z last.kvg") << "newest first";
  click(list()->sortButton());
  EXPECT_EQ(list()->sortButton()->text(), "Sort by date");
  EXPECT_EQ(list()->rows().front()->title(), "A first.kvg");
  click(list()->sortButton());
  EXPECT_EQ(list()->sortButton()->text(), "Sort by name");
  EXPECT_EQ(list()->rows().front()->title(), "Z last.kvg");
}

TEST_F(ShellTest, ExportWritesAnA4PdfAndAPicture) {
  openFromList("Sample Diagram.kvg");
  shell().menu_Export();
  ASSERT_NE(shell().exportPopup(), nullptr);
  EXPECT_EQ(shell().exportPopup()->size(), QSize(400, 120));
  click(shell().exportPopup()->pdfButton());
  settle();
  EXPECT_EQ(shell().exportPopup(), nullptr);
  EXPECT_EQ(tip(), "Export: File exported successfully");
  QString pdf = docPath("Sample Diagram.pdf");
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess info;
  // Relies on the pdfinfo program being installed. If it cannot be started, waitForFinished
  // returns false and the test ends here.
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(10000));
  QString out = info.readAllStandardOutput();
  // The word boundary after the 1 keeps a count such as 10 or 12 from matching.
  EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\b"))) << out.toStdString();
  EXPECT_TRUE(out.contains("(A4)")) << out.toStdString();

  QTemporaryDir pictures;
  // The picture goes into a temporary folder of this test instead of the default gallery, so it
  // can be read back by its name.
  auto gallery = std::make_shared<platform::device::FolderPictureGallery>(pictures.path());
  platform::device::setPictureGallery(gallery);
  shell().menu_Export();
  click(shell().exportPopup()->imageButton());
  QImage picture(pictures.filePath("Sample Diagram.png"));
  ASSERT_FALSE(picture.isNull());
  // The sample's content, 70..630 wide give or take the drawn outlines, raised to the
  // minimum height.
  EXPECT_GE(picture.width(), 540);
  // The content is 630 - 70 = 560 px wide, so the accepted range runs from 20 px below that to 10
  // px above it.
  EXPECT_LE(picture.width(), 570);
  EXPECT_EQ(picture.height(), 400);
  // The gallery is shared by the whole program, and this one points into a folder that is deleted
  // at the end of the test, so a default gallery takes its place.
  platform::device::setPictureGallery(std::make_shared<platform::device::FolderPictureGallery>());
}

TEST_F(ShellTest, LaunchWithADamagedFileLeavesTheOpenDocumentOpen) {
  openFromList("Sample Diagram.kvg");
  KVDiagramModel::instance().setHasDocChanges(true);
  QFile bad(docPath("Broken.kvg"));
  bad.open(QIODevice::WriteOnly);
  // The first four bytes are the signature of a ZIP entry, so a look at the start of the file
  // would take it for an archive; reading it as one is what has to fail.
  bad.write("PK\x03\x04 no archive");
  bad.close();
  // invoke() stands for a later launch that hands its arguments to the running program. The file
  // must prove readable before the open document is touched: the name and the changed flag both
  // survive, and nothing is saved or dropped.
  root->orinWebController().invoke({docPath("Broken.kvg")});
  settle();
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen);
  EXPECT_TRUE(KVDiagramModel::instance().hasDocChanges());
  EXPECT_EQ(ManageModel::instance().strDocName, "Sample Diagram.kvg");
  EXPECT_NE(tip().find("damaged"), std::string::npos) << tip();
}

TEST_F(ShellTest, LaterLaunchAsksBeforeItClosesTheChangedDocument) {
  openFromList("Sample Diagram.kvg");
  KVDiagramModel::instance().setHasDocChanges(true);
  QFile::copy(testsupport::sampleSource(), docPath("Other.kvg"));
  root->orinWebController().invoke({docPath("Other.kvg")});
  settle();
  // The new file waits behind the question. The old name is still current here, and the No below
  // is what drops the changes and lets "Other.kvg" open with a cleared changed flag.
  EXPECT_EQ(control::notices().currentQuestion(), "This document has been modified. Save changes?");
  EXPECT_EQ(ManageModel::instance().strDocName, "Sample Diagram.kvg") << "closed before the answer";
  control::notices().answer(Notices::NO);
  settle();
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen);
  EXPECT_FALSE(KVDiagramModel::instance().hasDocChanges());
  EXPECT_EQ(ManageModel::instance().strDocName, "Other.kvg");
}

// Without the edit right nothing could be saved, so nothing is asked.
TEST_F(ShellTest, LaterLaunchOverADocumentWithoutTheEditRightOpensAtOnce) {
  // Grants reading and leaves the other rights at their defaults. The rest of the bridge behaves
  // as offline.
  struct ReadOnly : control::OfflineServerBridge {
    control::Rights rights() const override {
      control::Rights r;
      r.read = true;
      return r;
    }
  };
  // The bridge is shared by the whole program. The destructor puts a plain offline one back on
  // each way out of the test, including an ASSERT that returns early.
  struct Restore {
    ~Restore() { control::setServerBridge(std::make_shared<control::OfflineServerBridge>()); }
  } restore;
  control::setServerBridge(std::make_shared<ReadOnly>());
  openFromList("Sample Diagram.kvg");
  KVDiagramModel::instance().setHasDocChanges(true);
  QFile::copy(testsupport::sampleSource(), docPath("Other.kvg"));
  root->orinWebController().invoke({docPath("Other.kvg")});
  settle();
  // An empty text means that no question is waiting, although the changed flag was set before the
  // launch.
  EXPECT_EQ(control::notices().currentQuestion(), "");
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen);
  EXPECT_EQ(ManageModel::instance().strDocName, "Other.kvg");
}

// The fixture has already done the work: the shell was started with the file's path, so the body
// just inspects the result. The model's name is the bare file name without its folder.
TEST_F(ShellWithFile, StartWithADocumentOpensItInTheEditor) {
  EXPECT_EQ(list(), nullptr) << "the list is never shown";
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen);
  EXPECT_EQ(ManageModel::instance().strDocName, "Started.kvg");
  EXPECT_TRUE(shell().menuBar()->isVisible());
  EXPECT_TRUE(shell().palette()->isVisible());
  EXPECT_EQ(root->loadingLabel(), nullptr);
}

TEST_F(ShellTest, TheListLeadsToTheLoginPanel) {
  ASSERT_NE(list()->accountButton(), nullptr);
  EXPECT_EQ(list()->accountButton()->text(), "Login");
  click(list()->accountButton());
  ASSERT_NE(shell().loginPanel(), nullptr);
  EXPECT_EQ(shell().loginPanel()->size(), QSize(390, 185));
  EXPECT_TRUE(platform::ui::PopUpManager::isModal(shell().loginPanel()));
  // Leaves a picture of the panel in the temporary folder. Its result is not checked, so a failed
  // save does not fail the test.
  root->grab().save(QDir::tempPath() + "/diagrams-login-panel.png");
  shell().closeLoginScreen();
  EXPECT_EQ(shell().loginPanel(), nullptr);
}

// Documents opened from the list and saved come back as the text recorded for them: the
// parsed tree, the page's own rewrites of it and the packing are the same as ever, byte for
// byte, and the parts nobody edits travel unchanged. (DIAGRAMS_WRITE_EXPECTED=1 records the
// expected texts anew.)
TEST_F(ShellTest, DocumentsOpenAndSaveToTheirRecordedText) {
  // This folder holds both the inputs and the expected texts, and in recording mode the test
  // writes into it.
  const QDir samples(OPEN_SAVE_SAMPLES);
  // Indentation, bare line feeds here and CR LF pairs in the manifest are details that parsing and
  // writing anew could change, so a byte comparison shows whether these parts were passed through
  // untouched.
  const QByteArray meta = "<metadocument>\n  <pathmeta><creator>i1 i2</creator></pathmeta>\n</metadocument>";
  const QByteArray manifest =
      "<manifest:manifest xmlns:manifest=\"urn:m\">\r\n <manifest:file-entry manifest:full-path=\"/\"/>\r\n</manifest:manifest>";
  // Any value turns recording on, even an empty one or 0, since it is the presence of the variable
  // that is tested.
  const bool record = qEnvironmentVariableIsSet("DIAGRAMS_WRITE_EXPECTED");
  // The page is built through the edit operations, which the program registers at start.
  operations::registerOperations();
  // large-grid is the page the page benchmark opens, at 100 shapes and 100 glued connectors.
  for (const char* name : {"sample", "template", "escapes", "connected", "large-grid"}) {
    SCOPED_TRACE(name);
    QFile in(samples.filePath(QString(name) + ".xml"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // A new folder for each sample, so no part of the previous one can end up in the next archive.
    QTemporaryDir pack;
    control::OrinWebUtils::writeFileToDisk(pack.path(), "content.xml", in.readAll());
    control::OrinWebUtils::writeFileToDisk(pack.path(), "meta.xml", meta);
    control::OrinWebUtils::writeFileToDisk(pack.path(), "META-INF/manifest.xml", manifest);
    const QString file = QString(name) + ".kvg";
    control::OrinWebUtils::writeFileAtomically(docPath(file), control::OrinWebUtils::doFileZip(pack.path()));
    root->orinWebController().getRecentDocumentsList();

    shell().openLocalFile(file.toStdString(), "");
    settle();
    ASSERT_TRUE(KVDiagramModel::instance().isDocOpen);
    // From the second round on, the previous document is still open and the check before this one
    // would pass even if nothing had been opened. The name shows that the switch took place.
    ASSERT_EQ(ManageModel::instance().strDocName, file.toStdString());
    shell().menu_Save();
    settle();
    EXPECT_EQ(tip(), "Save: Document saved successfully");

    QFile saved(docPath(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    std::map<std::string, QByteArray> parts;
    for (auto& e : control::OrinWebUtils::readArchive(saved.readAll())) parts[e.name] = e.data;
    // Counted before the lookups below, because operator[] on a map adds an empty entry for a
    // missing name. A part that is absent then fails the comparison as an empty text.
    EXPECT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts["meta.xml"], meta);
    EXPECT_EQ(parts["META-INF/manifest.xml"], manifest);
    QFile expected(samples.filePath(QString(name) + ".saved.xml"));
    // Recording replaces the expected text and skips the comparison for this sample; the checks of
    // the save, the metadata and the manifest have already run.
    if (record) {
      ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
      expected.write(parts["content.xml"]);
      continue;
    }
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_TRUE(parts["content.xml"] == expected.readAll());
  }
}

// The page of the benchmark is wider than the canvas: saved at once after the open, before any
// of its views far to the right is built, it still comes back as its recorded text.
TEST_F(ShellTest, APageSavedAtOnceAfterTheOpenIsItsRecordedText) {
  const QDir samples(OPEN_SAVE_SAMPLES);
  operations::registerOperations();
  QFile in(samples.filePath("large-grid.xml"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  testsupport::writeDocumentFile(docPath("grid.kvg"), in.readAll());
  root->orinWebController().getRecentDocumentsList();
  shell().openLocalFile("grid.kvg", "");
  // Stops pumping events as soon as the page counts as rendered, which leaves the building of
  // distant views unfinished. The limit of 100 rounds keeps a page that does not get there from
  // hanging the test.
  for (int i = 0; i < 100 && !KVDiagramModel::instance().isDocumentRendered; ++i) QApplication::processEvents();
  ASSERT_TRUE(KVDiagramModel::instance().isDocOpen);
  // repaint() paints at once instead of queueing the work as update() would, so the visible part
  // has been drawn before the waiting views are counted.
  shell().canvas().viewport()->repaint();
  // The condition the test rests on: with no view waiting, the save below would be an ordinary one
  // and prove nothing new.
  ASSERT_GT(shell().canvas().viewsWaiting(), 0u) << "the page was built whole at once";
  shell().menu_Save();
  settle();
  EXPECT_EQ(tip(), "Save: Document saved successfully");
  QFile saved(docPath("grid.kvg"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QByteArray content;
  for (auto& e : control::OrinWebUtils::readArchive(saved.readAll()))
    if (e.name == "content.xml") content = e.data;
  // The same expected text as in the test of full opens, so the saved page may not depend on how
  // many of its views exist.
  QFile expected(samples.filePath("large-grid.saved.xml"));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  EXPECT_TRUE(content == expected.readAll());
}
