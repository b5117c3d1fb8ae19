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

TEST(HardwareKeys, EscapeAndMenuReachTheRootUnlessAControlTakesThem) {
  QWidget root;
  root.resize(300, 200);
  auto* field = new QLineEdit(&root);
  // A child that takes Escape for itself, as the name dialog does.
  struct Taker : QWidget {
    using QWidget::QWidget;
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
  };
  auto* taker = new Taker(&root);
  taker->setFocusPolicy(Qt::StrongFocus);
  root.show();
  int back = 0, menu = 0;
  HardwareKeys keys(&root);
  keys.onBack = [&] { ++back; };
  keys.onMenu = [&] { ++menu; };
  QTest::keyClick(&root, Qt::Key_Escape);
  QTest::keyClick(&root, Qt::Key_Menu);
  QTest::keyClick(field, Qt::Key_Escape);  // a text field passes Escape on
  EXPECT_EQ(back, 2);
  EXPECT_EQ(menu, 1);
  QTest::keyClick(taker, Qt::Key_Escape);
  EXPECT_EQ(back, 2);
  QTest::keyClick(&root, Qt::Key_A);
  EXPECT_EQ(back + menu, 3);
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
