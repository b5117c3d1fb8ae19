#pragma once

// The application root started as at launch, on a fresh documents folder, with the server
// unreachable and time moved by hand.

#include "ControllerFixture.h"

#include "app/Session.h"
#include "control/Base.h"
#include "control/CreateLayout.h"
#include "control/Notices.h"
#include "control/views/DocListView.h"
#include "model/KVDiagramModel.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <utility>

namespace testsupport {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whatever an earlier test in this process left (a login, a model, a queued layout) goes.
    app::resetSession();
    platform::Clock::instance().setManual(true);
    freshDevice();
    useFakeMonitors();
    control::setNotices(control::makePlainNotices());
    root = new control::VexaDiagramsAndriod();
    root->resize(1024, 768);
    root->initialize();
    root->show();
    root->orinWebController().exitApplication = [this] { exited = true; };
    root->orinWebController().setLaunchArguments(launchArguments());
    root->initApp();
    FakeMonitor::last->report(false);
    settle();
  }
  void TearDown() override {
    app::resetSession(std::unique_ptr<QWidget>(std::exchange(root, nullptr)));
    platform::Clock::instance().setManual(false);
  }
  virtual QStringList launchArguments() { return {}; }

  // Runs the frame pump and posted events for a while.
  void settle(double ms = 200) {
    for (int i = 0; i < 4; ++i) {
      QApplication::processEvents();
      platform::Clock::instance().advance(ms / 4);
    }
    QApplication::processEvents();
  }
  control::CreateLayout& shell() { return control::CreateLayout::instance(); }
  control::DocListView* list() { return shell().docListView(); }
  void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
  }
  void key(int k) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : root, static_cast<Qt::Key>(k));
    settle();
  }
  void openFromList(const std::string& name) {
    ASSERT_NE(list(), nullptr);
    control::DocumentListItemRender* row = list()->rowNamed(name);
    ASSERT_NE(row, nullptr) << name;
    click(row->openButton());
    settle(200);
  }
  std::string tip() { return control::notices().currentTip(); }

  control::VexaDiagramsAndriod* root = nullptr;
  bool exited = false;
};

}  // namespace testsupport
