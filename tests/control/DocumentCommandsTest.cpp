// The menu bar's Document pop-up: each command is enabled only while it can act (a document
// open, the server reachable, a server copy), a press closes the pop-up before its command
// runs, and Close leaves an empty editor from which the pop-up still leads to the list.
#include "ShellFixture.h"

#include "components/framework/Controls.h"
#include "control/DocumentMenu.h"
#include "control/OnlineMenu.h"
#include "model/ManageModel.h"

using control::PopupDocumentMenu;
using model::KVDiagramModel;

namespace {

class DocumentCommands : public testsupport::ShellTest {
 protected:
  control::OnlineMenu* bar() { return qobject_cast<control::OnlineMenu*>(shell().onlineMenu()); }
  PopupDocumentMenu* popup() { return dynamic_cast<PopupDocumentMenu*>(shell().documentMenu()); }
  void openPopup() {
    ASSERT_NE(bar(), nullptr);
    click(bar()->button("Document"));
    ASSERT_NE(popup(), nullptr);
  }
  // The enabled flag of each command, in the pop-up's order.
  std::vector<bool> enabled() {
    std::vector<bool> out;
    for (const std::string& l : {PopupDocumentMenu::UPLOAD, PopupDocumentMenu::CREATE_ONLINE,
                                 PopupDocumentMenu::SAVE_LOCAL_COPY, PopupDocumentMenu::CLOSE,
                                 PopupDocumentMenu::CLOSE_AND_EXIT, PopupDocumentMenu::DOC_LIST}) {
      components::Button* b = popup()->button(l);
      EXPECT_NE(b, nullptr) << l;
      out.push_back(b && b->isEnabled());
    }
    return out;
  }
};

TEST_F(DocumentCommands, EachCommandIsEnabledOnlyWhileItCanAct) {
  struct Case {
    const char* state;
    bool reachable;
    bool closeFirst;
    std::vector<bool> enabled;  // upload, online copy, local copy, close, close and exit, list
  };
  const std::vector<Case> cases{
      {"a local document, the server out of reach", false, false, {false, false, false, true, true, true}},
      {"a local document, the server reachable", true, false, {true, true, false, true, true, true}},
      {"no document (after Close)", true, true, {false, false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    if (!list()) shell().menu_SplashPage();
    settle();
    openFromList("Sample Diagram.kvg");
    ASSERT_TRUE(KVDiagramModel::instance().isDocOpen);
    testsupport::FakeMonitor::last->report(c.reachable);
    settle();
    if (c.closeFirst) {
      openPopup();
      click(popup()->button(PopupDocumentMenu::CLOSE));
      settle();
      ASSERT_FALSE(KVDiagramModel::instance().isDocOpen);
      ASSERT_TRUE(bar()->isVisible()) << "the empty editor keeps its menu bar";
    }
    openPopup();
    EXPECT_EQ(enabled(), c.enabled);
    // A disabled command does nothing, and the pop-up stays for another choice.
    click(popup()->button(PopupDocumentMenu::SAVE_LOCAL_COPY));
    EXPECT_NE(popup(), nullptr);
    click(popup()->button(PopupDocumentMenu::DOC_LIST));
    EXPECT_EQ(popup(), nullptr) << "a press closes the pop-up";
    ASSERT_NE(list(), nullptr) << "Doc List leads back to the list";
    EXPECT_FALSE(KVDiagramModel::instance().isDocOpen);
  }
}

TEST_F(DocumentCommands, UploadOutOfReachIsRefusedAndCloseAsksAboutChanges) {
  openFromList("Sample Diagram.kvg");
  // The server went away after the pop-up opened: the command says so and does nothing else.
  testsupport::FakeMonitor::last->report(true);
  settle();
  openPopup();
  testsupport::FakeMonitor::last->report(false);
  settle();
  click(popup()->button(PopupDocumentMenu::UPLOAD));
  EXPECT_EQ(tip(), "Internet: Please check your internet connection");
  EXPECT_TRUE(model::ManageModel::instance().strDocId.empty());

  KVDiagramModel::instance().setHasDocChanges(true);
  openPopup();
  click(popup()->button(PopupDocumentMenu::CLOSE));
  EXPECT_EQ(control::notices().currentQuestion(), "This document has been modified. Save changes?");
  control::notices().answer(control::Notices::CANCEL);
  settle();
  EXPECT_TRUE(KVDiagramModel::instance().isDocOpen) << "Cancel keeps the document";
  openPopup();
  click(popup()->button(PopupDocumentMenu::CLOSE));
  control::notices().answer(control::Notices::NO);
  settle();
  EXPECT_FALSE(KVDiagramModel::instance().isDocOpen);
  EXPECT_FALSE(exited);
}

}  // namespace
