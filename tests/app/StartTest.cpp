// The program's start as a user meets it: the first screen takes the pointer.
#include "support/ProgramFixture.h"

#include "components/CustomAlert.h"
#include "components/framework/Controls.h"
#include "components/framework/Style.h"
#include "control/MainMenu.h"
#include "control/Notices.h"
#include "control/views/DocListView.h"
#include "model/services/RequestServices.h"
#include "server/ui/PopupLogin.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

using apptest::ProgramTest;

// The first screen is live: Open on the sample's row, clicked at the window, opens it.
TEST_F(ProgramTest, OpenOnTheSampleRowClickedAtTheWindowOpensIt) {
  start();
  control::DocumentListItemRender* sample = row("Sample Diagram.kvg");
  ASSERT_NE(sample, nullptr);
  QPoint open = ui->at(sample->openButton());
  // Nothing above the button takes the press: the widget under the pointer is the button.
  EXPECT_EQ(program->root().childAt(open), sample->openButton());
  ui->click(open);
  EXPECT_TRUE(ui->waitUntil([this] { return docOpen(); })) << "the click at the window did not reach Open";
}

// The program registers its theme and its services itself: the login panel's controls and the
// exit question's buttons are skinned, and the session model has a request layer.
TEST_F(ProgramTest, StartRegistersTheThemeAndTheServices) {
  components::SkinRegistry::clear();
  services::Requests::set(nullptr);
  start();
  EXPECT_NE(services::Requests::get(), nullptr);

  ui->key(Qt::Key_Escape);
  ASSERT_EQ(control::notices().currentQuestion(), "Do you want to exit the application?");
  components::CustomAlert* alert = nullptr;
  for (components::CustomAlert* a : program->root().findChildren<components::CustomAlert*>())
    if (a->isVisible()) alert = a;
  ASSERT_NE(alert, nullptr);
  for (components::Button* b : alert->buttons()) EXPECT_NE(b->skin(), nullptr) << b->label() << " has no skin";
  // No, clicked at the window, keeps the program running.
  for (components::Button* b : alert->buttons())
    if (b->label() == "No") clickOn(b);
  EXPECT_FALSE(exited);
  EXPECT_EQ(control::notices().currentQuestion(), "");

  clickOn(shell().docListView()->accountButton());
  auto* panel = dynamic_cast<server::PopupLogin*>(shell().loginPanel());
  ASSERT_NE(panel, nullptr);
  for (components::SkinnableComponent* c : std::initializer_list<components::SkinnableComponent*>{
           panel->txtUserId(), panel->txtPassword(), panel->chkRemember(), panel->btnLogin()})
    EXPECT_NE(c->skin(), nullptr) << c->objectName().toStdString() << " has no skin";
}

// A start after another in the same process lays out afresh what outlives a window: the
// first program ends while the menu bar's layout pass for a resize is still queued, and the
// second one's bar is drawn across its own width.
TEST_F(ProgramTest, ASecondStartDrawsTheMenuBarAcrossItsNewWidth) {
  app::StartOptions narrow;
  narrow.windowSize = {1000, 700};
  start(narrow);
  program->root().resize(1100, 700);
  QCoreApplication::processEvents();  // the window takes its new size; the clock stands still
  ASSERT_EQ(shell().menuBar()->width(), 1100);
  stop();

  start();
  ASSERT_EQ(shell().menuBar()->width(), 1280);
  EXPECT_GE(control::MainMenu::instance().graphics().bounds().width(), 1280)
      << "the menu bar keeps the drawing of the earlier window";
}
