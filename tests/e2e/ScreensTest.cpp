// Every screen of the program, reached through the window the way a user reaches it, and
// grabbed to screens/ beside the test executable for review by eye. Each screen must be on top
// (the widget under its centre is its own) and drawn (more than a few colours).
#include "support/ProgramFixture.h"

#include "components/CustomAlert.h"
#include "components/framework/Controls.h"
#include "control/MainMenu.h"
#include "control/Notices.h"
#include "control/export/PopupExport.h"
#include "control/views/PopupCreateNew.h"
#include "server/ui/PopupLogin.h"
#include "server/ui/RegisterView.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

using model::KVDiagramModel;

namespace {

class Screens : public apptest::ProgramTest {
 protected:
  // Grabs the window to screens/<name>.png; `screen` is the widget that must be on top.
  QImage shot(const char* name, const QWidget* screen) {
    EXPECT_NE(screen, nullptr) << name;
    if (!screen) return {};
    ui->settle(400);
    const QImage seen = ui->grab();
    const QString folder = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(folder);
    EXPECT_TRUE(seen.save(folder + "/" + name + ".png")) << name;
    const QPoint centre = ui->at(screen);
    const QWidget* top = program->root().childAt(centre);
    EXPECT_TRUE(top && (top == screen || screen->isAncestorOf(top))) << name << ": something else is on top";
    QSet<QRgb> colours;
    const QRect area = QRect(screen->mapTo(screen->window(), QPoint(0, 0)), screen->size()) & seen.rect();
    for (int y = area.top(); y < area.bottom(); y += 3)
      for (int x = area.left(); x < area.right(); x += 3) colours.insert(seen.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << name << ": drawn blank";
    return seen;
  }
};

TEST_F(Screens, EveryScreenThroughTheWindow) {
  start();
  shot("list", shell().docListView());

  // The exit question, and No.
  ui->key(Qt::Key_Escape);
  EXPECT_EQ(control::notices().currentQuestion(), "Do you want to exit the application?");
  shot("question-exit", question());
  answer("No");
  EXPECT_FALSE(exited);

  // Row options, then the name dialog they open.
  clickOn(row("Sample Diagram.kvg")->optionsButton());
  ASSERT_NE(row("Sample Diagram.kvg")->optionsPopup(), nullptr);
  shot("row-options", row("Sample Diagram.kvg")->optionsPopup());
  clickOn(row("Sample Diagram.kvg")->optionsPopup()->option("Duplicate"));
  ASSERT_NE(shell().nameDialog(), nullptr);
  clickOn(shell().nameDialog()->nameField());
  ui->type("Second");
  shot("name-dialog", shell().nameDialog());
  clickOn(shell().nameDialog()->confirmButton());
  ASSERT_TRUE(ui->waitUntil([this] { return row("Second.kvg") != nullptr; })) << "Duplicate made no copy";

  // The editor, its view menu and the export pop-up.
  ui->settle(200);
  clickOn(row("Sample Diagram.kvg")->openButton());
  ASSERT_TRUE(ui->waitUntil([this] { return docOpen(); }));
  shot("editor", &view::Editor::instance());
  ui->key(Qt::Key_Menu);
  ASSERT_NE(shell().viewMenu(), nullptr);
  shot("view-menu", shell().viewMenu());
  clickOn(shell().viewMenu()->button("Export"));
  ASSERT_NE(shell().exportPopup(), nullptr);
  shot("export", shell().exportPopup());
  clickOn(shell().exportPopup()->pdfButton());
  EXPECT_TRUE(ui->waitUntil([] { return QFileInfo::exists(apptest::docsFolder() + "/Sample Diagram.pdf"); }))
      << "the PDF is not in the documents folder";

  // A change, then Back: the save-changes question; Cancel stays in the editor.
  QListWidget* tiles = view::UILibrary::instance().controlList()->list();
  ui->click(ui->at(tiles->viewport(), QRectF(tiles->visualItemRect(tiles->item(1))).center()));
  view::Editor& editor = view::Editor::instance();
  ui->click(ui->at(editor.viewport(), QPointF(editor.viewport()->width() * 0.7, editor.viewport()->height() * 0.5)));
  ASSERT_TRUE(ui->waitUntil([] { return KVDiagramModel::instance().hasDocChanges(); }, 1000)) << "no change";
  ui->key(Qt::Key_Escape);
  EXPECT_EQ(control::notices().currentQuestion(), "This document has been modified. Save changes?");
  shot("question-save", question());
  answer("Cancel");
  EXPECT_TRUE(docOpen());
  // No: back to the list without saving.
  ui->key(Qt::Key_Escape);
  answer("No");
  EXPECT_TRUE(ui->waitUntil([this] { return !docOpen() && shell().docListView() != nullptr; }));
}

// The login panel, and the in-app sign-up screen with its way back to the panel. No control
// opens the sign-up screen yet (the login panel's Register goes to the server's web page), so
// it is shown by the shell's own operation; everything after that goes through the window.
TEST_F(Screens, LoginPanelAndSignUpScreen) {
  start();
  clickOn(shell().docListView()->accountButton());
  auto* login = dynamic_cast<server::PopupLogin*>(shell().loginPanel());
  ASSERT_NE(login, nullptr);
  clickOn(login->txtUserId());
  ui->type("ann@example.com");
  shot("login-panel", login);

  shell().closeLoginScreen();
  shell().createRegisterView();
  auto* signUp = dynamic_cast<server::RegisterView*>(shell().registerView());
  ASSERT_NE(signUp, nullptr);
  const QImage seen = shot("sign-up", signUp);
  // Full screen: the list's dark title bar does not show through.
  EXPECT_GT(qGray(seen.pixel(seen.width() / 2, 5)), 150) << "the document list shows through the sign-up screen";
  clickOn(signUp->btnBack());
  EXPECT_TRUE(ui->waitUntil([this] { return shell().registerView() == nullptr && shell().loginPanel() != nullptr; }))
      << "Back To Login did not lead back to the login panel";
}

}  // namespace
