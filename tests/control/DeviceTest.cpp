// The device layers: Back and Menu keys, the window's aspect, the picture gallery and the
// reachability probe.
#include "platform/Clock.h"
#include "platform/device/HardwareKeys.h"
#include "platform/device/Orientation.h"
#include "platform/device/PictureGallery.h"
#include "platform/device/ReachabilityMonitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::device;

namespace {

// A control that takes every key it is sent, as a pressed button or tab of the kit does.
struct Swallower : QWidget {
  using QWidget::QWidget;
  void keyPressEvent(QKeyEvent* e) override {
    ++seen;
    e->accept();
  }
  int seen = 0;
};

// A control that gives Escape a meaning of its own, as the name dialog does; `passOn`
// makes it hand the key on after all.
struct EscapeTaker : QWidget, DeviceKeyTaker {
  using QWidget::QWidget;
  bool takesDeviceKey(int key) const override { return key == Qt::Key_Escape; }
  void keyPressEvent(QKeyEvent* e) override {
    ++seen;
    if (passOn) e->ignore();
    else e->accept();
  }
  int seen = 0;
  bool passOn = false;
};

}  // namespace

TEST(HardwareKeys, BackAndMenuReachTheRootWhateverControlHoldsTheFocus) {
  QWidget root;
  root.resize(300, 200);
  auto* field = new QLineEdit(&root);
  auto* button = new Swallower(new QWidget(&root));  // nested, as a toolbar's button is
  auto* taker = new EscapeTaker(&root);
  auto* insideTaker = new Swallower(taker);
  for (QWidget* w : std::initializer_list<QWidget*>{field, button, taker, insideTaker}) w->setFocusPolicy(Qt::StrongFocus);
  root.show();
  int back = 0, menu = 0;
  HardwareKeys keys(&root);
  keys.onBack = [&] { ++back; };
  keys.onMenu = [&] { ++menu; };

  struct Case {
    const char* what;
    QWidget* focus;
    Qt::Key key;
    int back, menu;
  };
  const Case cases[] = {
      {"the root itself, Escape", &root, Qt::Key_Escape, 1, 0},
      {"the root itself, Menu", &root, Qt::Key_Menu, 0, 1},
      {"the root itself, Back", &root, Qt::Key_Back, 1, 0},
      {"a text field, Escape", field, Qt::Key_Escape, 1, 0},
      {"a text field, Menu", field, Qt::Key_Menu, 0, 1},
      {"a control that takes every key, Escape", button, Qt::Key_Escape, 1, 0},
      {"a control that takes every key, Menu", button, Qt::Key_Menu, 0, 1},
      {"a control that claims Escape", taker, Qt::Key_Escape, 0, 0},
      {"a control that claims Escape, Menu", taker, Qt::Key_Menu, 0, 1},
      {"a control inside one that claims Escape", insideTaker, Qt::Key_Escape, 0, 0},
  };
  for (const Case& c : cases) {
    back = menu = 0;
    c.focus->setFocus();
    QTest::keyClick(c.focus, c.key);
    EXPECT_EQ(back, c.back) << c.what;
    EXPECT_EQ(menu, c.menu) << c.what;
  }
  EXPECT_EQ(button->seen, 0) << "the device keys never reach a control that did not ask for them";
  EXPECT_EQ(taker->seen, 1);

  // What the claiming control passes on still reaches the root.
  taker->passOn = true;
  back = 0;
  QTest::keyClick(taker, Qt::Key_Escape);
  EXPECT_EQ(back, 1);

  // Typing keys stay with the text field; other keys are left alone.
  back = menu = 0;
  field->setFocus();
  QTest::keyClicks(field, "ab");
  EXPECT_EQ(field->text(), "ab");
  QTest::keyClick(button, Qt::Key_A);
  EXPECT_EQ(button->seen, 1);
  EXPECT_EQ(back + menu, 0);

  // A window of its own is not watched.
  QWidget other;
  other.show();
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(back, 0);
}

TEST(OrientationWatcher, ReportsEveryResizeAndEachTurn) {
  QWidget root;
  root.resize(800, 600);
  OrientationWatcher w(&root);
  std::vector<QSize> sizes;
  std::vector<Orientation> turns;
  w.onStageResize = [&](int width, int height) { sizes.push_back({width, height}); };
  w.onOrientationChange = [&](Orientation o) { turns.push_back(o); };
  root.show();
  root.resize(1000, 700);
  root.resize(600, 900);
  root.resize(600, 950);
  QApplication::processEvents();
  EXPECT_GE(sizes.size(), 3u);
  EXPECT_EQ(sizes.back(), QSize(600, 950));
  EXPECT_EQ(turns, std::vector<Orientation>{Orientation::Portrait});
}

TEST(PictureGallery, AddsPicturesUnderNamesOfTheirOwn) {
  QTemporaryDir dir;
  FolderPictureGallery g(dir.path());
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::red);
  QString a = g.addImage(img, "Plan");
  QString b = g.addImage(img, "Plan");
  EXPECT_EQ(QFileInfo(a).fileName(), "Plan.png");
  EXPECT_EQ(QFileInfo(b).fileName(), "Plan (2).png");
  EXPECT_EQ(QImage(b).size(), QSize(20, 10));
  EXPECT_EQ(QFileInfo(g.addImage(img, "../up")).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_THROW(g.addImage(QImage(), "x"), std::runtime_error);
}

TEST(ReachabilityMonitor, ReportsFirstProbeAndChangesOnly) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  TcpReachabilityMonitor m(/*intervalMs=*/50, /*timeoutMs=*/2000);
  std::vector<bool> reports;
  m.onStatus = [&](bool up) { reports.push_back(up); };
  m.start(QString("http://127.0.0.1:%1/app/").arg(server.serverPort()));
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports, std::vector<bool>{true}) << "later probes of an unchanged server report nothing";
  server.close();
  t.restart();
  while (t.elapsed() < 800 && reports.size() < 2) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  m.stop();
}
