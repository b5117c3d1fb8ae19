/*
 * Each test gets its own 800 by 600 stage, and the fixture's doubles fill the global service
 * slots, so components under test find them through the usual lookups. With the clock manual, time
 * moves through advance, and settle adds a flush of posted events to it. TearDown empties the
 * slots before it destroys the stage, so a derived fixture calls the base SetUp first and the base
 * TearDown last.
 */
#pragma once

// A window-sized application root registered as the shell, a canvas double and a manual
// clock, for the kit's tests.

#include "model/services/CanvasServices.h"
#include "model/services/ShellServices.h"
#include "platform/Clock.h"
#include "platform/ui/PopUpManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class ShellDouble : public services::ShellServices {
 public:
  QWidget* stage = nullptr;
  int progressHidden = 0;
  int focusResets = 0;
  QWidget* appStage() override { return stage; }
  void hideProgressBar() override { ++progressHidden; }
  void resetFocus() override {
    ++focusResets;
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
  }
};

class CanvasDouble : public services::CanvasServices {
 public:
  int focusCalls = 0;
  void setFocus() override { ++focusCalls; }
  pugi::xml_node xmlPage() const override { return {}; }
};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(true);
    stage = std::make_unique<QWidget>();
    stage->resize(800, 600);
    stage->show();
    shell.stage = stage.get();
    services::Shell::set(&shell);
    services::Canvas::set(&canvas);
    platform::ui::PopUpManager::setRoot(stage.get());
  }
  void TearDown() override {
    platform::ui::PopUpManager::setRoot(nullptr);
    services::Shell::set(nullptr);
    services::Canvas::set(nullptr);
    stage.reset();
    // Deferred deletions are normally carried out by a running event loop, and none runs here.
    // Asking for this event type by name delivers them now, before the clock is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Clock::instance().reset();
  }
  void advance(double ms) { platform::Clock::instance().advance(ms); }
  // Lets the pending layout passes run.
  void settle() {
    advance(100);
    QCoreApplication::sendPostedEvents();
  }
  static bool contains(const std::vector<std::string>& cmds, const std::string& c) {
    return std::find(cmds.begin(), cmds.end(), c) != cmds.end();
  }
  std::unique_ptr<QWidget> stage;
  ShellDouble shell;
  CanvasDouble canvas;
};
