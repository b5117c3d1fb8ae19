#pragma once

// The editor's frame as the shell lays it out (properties bar across the top, edit toolbar
// at the left, canvas beside it) on one top-level window whose root holds the pop-ups.
// Input goes to the window at window coordinates, the path a real pointer takes; the frame
// pump moves only when the test says so.

#include "support/CanvasFixture.h"

#include "components/framework/Controls.h"
#include "platform/ui/PopUpManager.h"
#include "properties/ConnectorProperties.h"
#include "properties/CustomDropDown.h"
#include "properties/Properties.h"
#include "properties/PropertiesServices.h"
#include "properties/PropertiesToolBar.h"
#include "properties/ShapeProperties.h"
#include "properties/StrokeProperties.h"
#include "properties/TextProperties.h"
#include "properties/colorpicker/DiagramsColorPicker.h"
#include "skins/DarkTheme.h"
#include "skins/ItemRenderers.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QDir>
#include <QWindow>

namespace paneltest {

class PanelTest : public canvastest::CanvasTest {
 public:
  void SetUp() override {
    skins::registerDarkTheme();
    properties::registerProperties();
    canvastest::CanvasTest::SetUp();
    // The edit toolbar opens and closes the palette, which the shell makes for the canvas.
    view::UILibrary::make(editor());
    QWidget* stage = host();
    platform::ui::PopUpManager::setRoot(stage);
    properties::Properties& bar = properties::Properties::instance();
    if (bar.parentWidget() != stage) {
      bar.setParent(stage);
      bar.move(0, 0);
      bar.show();
      properties::PropertiesToolBar& tools = properties::PropertiesToolBar::instance();
      tools.setParent(stage);
      tools.setGeometry(0, 41, 40, 700);
      tools.show();
    }
    bar.clear();
    bar.setTargets(nullptr);
    properties::PropertiesToolBar::instance().enablePasteProperty(false);
    operations::UndoRedoManager::instance().clearStack();
    settle(400);
  }
  void TearDown() override {
    for (QWidget* p : platform::ui::PopUpManager::popUps()) platform::ui::PopUpManager::removePopUp(p);
    canvastest::CanvasTest::TearDown();
    properties::Properties::instance().setTargets(nullptr);
    settle(400);
  }

  QWindow* window() { return host()->windowHandle(); }
  // Runs the frame pump and posted events for `ms` of clock time.
  void settle(int ms = 60) {
    for (int t = 0; t < ms; t += 20) {
      QApplication::processEvents();
      platform::Clock::instance().advance(20);
    }
    QApplication::processEvents();
  }
  // Where a widget's point (its centre by default) lies in the window.
  QPoint at(const QWidget* w) const { return w->mapTo(host(), w->rect().center()); }
  QPoint at(const QWidget* w, QPoint local) const { return w->mapTo(host(), local); }
  // A canvas point in the window.
  QPoint canvas(QPointF p) const { return view::Editor::instance().viewport()->mapTo(host(), p.toPoint()); }
  void wpress(QPoint p) {
    QTest::mousePress(window(), Qt::LeftButton, {}, p);
    settle(20);
  }
  void wmove(QPoint p) {
    QTest::mouseMove(window(), p);
    settle(20);
  }
  void wrelease(QPoint p) {
    QTest::mouseRelease(window(), Qt::LeftButton, {}, p);
    settle(20);
  }
  void wclick(QPoint p) {
    wpress(p);
    wrelease(p);
    settle();
  }
  void wclick(const QWidget* w) {
    ASSERT_TRUE(w && w->isVisible());
    wclick(at(w));
  }
  void wdrag(QPoint from, QPoint to, int steps = 6) {
    wpress(from);
    for (int i = 1; i <= steps; ++i) wmove(from + (to - from) * i / steps);
    wrelease(to);
    settle();
  }

  // A grab of the window saved under screens/ for review.
  QImage shot(const std::string& name) {
    settle(400);
    QImage img = host()->grab().toImage();
    QDir().mkpath("screens");
    img.save(QString::fromStdString("screens/" + name + ".png"));
    return img;
  }

  properties::Properties& bar() { return properties::Properties::instance(); }
  properties::PropertiesToolBar& tools() { return properties::PropertiesToolBar::instance(); }
  properties::ShapeProperties& shapePanel() { return properties::ShapeProperties::instance(); }
  properties::StrokeProperties& strokePanel() { return properties::StrokeProperties::instance(); }
  properties::ConnectorProperties& connectorPanel() { return properties::ConnectorProperties::instance(); }
  properties::TextProperties& textPanel() { return properties::TextProperties::instance(); }

  // Selects the objects of the given ids in the shape frame.
  void select(const std::vector<std::string>& ids) {
    view::Views views = editor().getChildrenByID(ids);
    editor().showTransformTool(&views);
    settle(400);
  }
  // The current pop-up list of a drop-down, its row by index, and a press on that row.
  void choose(properties::CustomDropDown* d, int row) {
    wclick(d);
    ASSERT_NE(d->list(), nullptr);
    settle();
    ASSERT_LT(static_cast<size_t>(row), d->list()->rows().size());
    wclick(d->list()->rows()[static_cast<size_t>(row)]);
    settle();
  }
  // Opens a swatch's pop-up and taps the palette cell of that colour text ("0x...").
  void pickColour(properties::DiagramsColorPicker* swatch, const std::string& colour) {
    if (!swatch->popup()) wclick(swatch);
    ASSERT_NE(swatch->popup(), nullptr);
    settle();
    const auto& colours = properties::DiagramsStandardColorPicker::palette();
    for (auto* item : swatch->popup()->standardPicker()->items())
      if (colours[static_cast<size_t>(item->index)] == colour) {
        wclick(item);
        return;
      }
    FAIL() << "no cell " << colour;
  }

  std::string shape(const std::string& id, double x, double y, double w = 60, double h = 40,
                    const std::string& extra = "") {
    return canvastest::shapeElement(id, x, y, w, h, canvastest::sideGluePoints(w, h), extra);
  }
  std::string connector(const std::string& id, double x, double y, double w, double h, const std::string& extra = "") {
    auto n = [](double v) { return platform::formatNumber(v); };
    return "<svg kv:id=\"" + id + "\" type=\"connector\" name=\"Straight\" x=\"" + n(x) + "\" y=\"" + n(y) +
           "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" stroke=\"0\" stroke-width=\"2\" arrowStart=\"none\" "
           "arrowEnd=\"simple\" " + extra + "><g/></svg>";
  }
};

}  // namespace paneltest
