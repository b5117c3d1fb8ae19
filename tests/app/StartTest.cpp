// The program's start as a user meets it: the first screen takes the pointer.
#include "ProgramFixture.h"

#include "control/views/DocListView.h"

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
