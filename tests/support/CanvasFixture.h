#pragma once

// A canvas on an offscreen window with a parsed document, real input events and the frame
// pump under test control.

#include "model/KVDiagramModel.h"
#include "model/namespaces/KVNamespace.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "support/PageBuilder.h"
#include "svg/DrawSVG.h"
#include "svg/DrawSVGShapes.h"
#include "view/GlueGeometry.h"
#include "view/Editor.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformOperations.h"
#include "view/transform/TransformTool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <string>

namespace canvastest {

using testsupport::connectorElement;
using testsupport::PageBuilder;
using testsupport::pageText;
using testsupport::shapeElement;
using testsupport::sideGluePoints;

class CanvasTest : public ::testing::Test {
 protected:
  static QWidget* host() {
    static QWidget* h = [] {
      auto* w = new QWidget();
      w->resize(1040, 741);
      return w;
    }();
    return h;
  }

  void SetUp() override {
    platform::Clock::instance().setManual(true);
    operations::registerOperations();
    auto& m = model::KVDiagramModel::instance();
    view::Editor& e = view::Editor::instance();
    if (e.parentWidget() != host()) {
      e.setParent(host());
      e.setGeometry(40, 41, 1000, 700);
      host()->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    }
    // Key events reach a label only in the active window; a test may have shown another.
    if (!host()->isActiveWindow()) {
      host()->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
    }
    e.clear();
    e.setSketchMode(false);
    operations::UndoRedoManager::instance().clearStack();
    m.clear();
    m.isDocOpen = true;
  }

  void TearDown() override {
    view::Editor::instance().clear();
    operations::UndoRedoManager::instance().clearStack();
    model::KVDiagramModel::instance().clear();
  }

  view::Editor& editor() { return view::Editor::instance(); }

  void open(const std::string& elements) {
    buildPage(elements);
    frames();
  }

  // The page built as the canvas builds it, before any frame has run.
  void buildPage(const std::string& elements) {
    auto& m = model::KVDiagramModel::instance();
    editor().clear();
    m.clear();
    ASSERT_TRUE(m.loadDocContent(pageText(elements)));
    m.isDocOpen = true;
    editor().enforcePermissions();
    editor().initDocumentRendering();
  }

  // Runs the frame pump so that views report their creation.
  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) platform::Clock::instance().advance(50);
  }

  pugi::xml_node element(const std::string& id) { return model::kv::childById(editor().xmlPage(), id); }
  view::ElementView* viewOf(const std::string& id) { return editor().viewById(id); }
  std::string a(const std::string& id, const char* name) { return element(id).attribute(name).as_string(); }
  double num(const std::string& id, const char* name) { return element(id).attribute(name).as_double(); }

  QWidget* vp() { return editor().viewport(); }
  void send(QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
    QMouseEvent ev(type, p, vp()->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp(), &ev);
  }
  void press(QPointF p) { send(QEvent::MouseButtonPress, p, Qt::LeftButton); }
  void move(QPointF p) { send(QEvent::MouseMove, p, Qt::LeftButton); }
  void release(QPointF p) { send(QEvent::MouseButtonRelease, p, Qt::NoButton); }
  void tap(QPointF p) {
    press(p);
    release(p);
    frames();
  }
  // A drag in steps, the frame pump running between moves as it does on a device. The first
  // move is at the press point: drags take their reference at the first move.
  void drag(QPointF from, QPointF to, int steps = 4) {
    press(from);
    move(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      move(from + (to - from) * (double(i) / steps));
      frames(1);
    }
    release(to);
    frames();
  }

  std::vector<std::string> pageIds() {
    std::vector<std::string> out;
    for (auto* v : editor().pageViews()) out.push_back(v->id());
    return out;
  }
  size_t undoSize() { return operations::UndoRedoManager::instance().undoStack().size(); }
};

}  // namespace canvastest
