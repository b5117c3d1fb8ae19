// The properties bar: tabs, panel switching with fades, value lists and default sets.
#include "PanelFixture.h"

namespace paneltest {

using PropertiesBarTest = PanelTest;

// Each of these classes takes a key in its constructor and throws for one that did not come from
// its own instance access. The key made here stands for any outside caller.
TEST_F(PropertiesBarTest, SingletonsRefuseOtherCallers) {
  model::SingletonKey other;
  struct Case {
    // Construction is wrapped in a function so that it happens inside the try block below and not
    // while the table is being built.
    std::function<void()> make;
    const char* text;
  };
  const Case cases[] = {
      {[&] { properties::Properties p(other); }, "Invalid Singleton access.  Use Properties.instance"},
      {[&] { properties::ShapeProperties p(other); }, "Invalid Singleton access.  Use ShapeProperties.instance"},
      {[&] { properties::StrokeProperties p(other); }, "Invalid Singleton access.  Use StrokeProperties.instance"},
      {[&] { properties::ConnectorProperties p(other); }, "Invalid Singleton access.  Use ConnectorProperties.instance"},
      {[&] { properties::TextProperties p(other); }, "Invalid Singleton access.  Use TextProperties.instance"},
      {[&] { properties::PropertiesToolBar p(other); }, "Invalid Singleton access.  Use PropertiesToolBar.instance"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      // Reached only when the constructor returned normally. An exception of a type other than
      // std::logic_error is not caught here and fails the test as well.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const std::logic_error& e) {
      // The whole message is compared, including the two spaces after "access.", so each class
      // must name itself correctly.
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

// A document with a shape but no selection leaves the bar in default mode. Only the shape panel is
// shown then, but the other panels already have their final widths.
TEST_F(PropertiesBarTest, DefaultModeShowsShapeTabAndPanelAndTheTabsStandSideBySide) {
  open(shape("s1", 100, 100));
  settle(400);
  EXPECT_EQ(bar().mode(), "default");
  EXPECT_TRUE(bar().shapeTab()->selected());
  EXPECT_FALSE(bar().connectorTab()->selected());
  EXPECT_FALSE(shapePanel().isHidden());
  EXPECT_TRUE(strokePanel().isHidden() && connectorPanel().isHidden() && textPanel().isHidden());
  // The tabs are 50 wide and touch, so they end at 150; panels begin at 160, which leaves a gap of
  // 10. The widths matter because panels shown together are placed one after another.
  EXPECT_EQ(bar().shapeTab()->geometry(), QRect(0, 0, 50, 40));
  EXPECT_EQ(bar().connectorTab()->geometry(), QRect(50, 0, 50, 40));
  EXPECT_EQ(bar().textTab()->geometry(), QRect(100, 0, 50, 40));
  EXPECT_EQ(shapePanel().geometry(), QRect(160, 0, 53, 40));
  EXPECT_EQ(textPanel().width(), 404);
  EXPECT_EQ(strokePanel().width(), 101);
  EXPECT_EQ(connectorPanel().width(), 175);
}

// The change runs in two stages, the old panel fading out completely before the new ones appear.
// The waits add up: at 140 the first fade is still running, at 340 the panels have been exchanged,
// and at 740 the second fade is over.
TEST_F(PropertiesBarTest, ConnectorFromDefaultModeFadesShapeOutThenStrokeAndConnectorIn) {
  open(shape("s1", 100, 100) + connector("c1", 300, 100, 120, 60));
  settle(400);
  view::Views c = editor().getChildrenByID({"c1"});
  // The connector is taken through its handles here, not through an ordinary selection, and the
  // bar must follow this route too.
  editor().showConnectorSelector(&c);
  // These checks come before any wait: the tabs change and the first fade starts at once, only the
  // panels lag behind.
  EXPECT_FALSE(bar().shapeTab()->isEnabled());
  EXPECT_TRUE(bar().connectorTab()->selected());
  EXPECT_TRUE(bar().isHideFadeRunning());
  settle(140);
  // Half-way: the shape panel is still shown, fading; nothing else is shown yet.
  EXPECT_FALSE(shapePanel().isHidden());
  EXPECT_TRUE(strokePanel().isHidden());
  settle(200);
  EXPECT_TRUE(shapePanel().isHidden());
  EXPECT_FALSE(strokePanel().isHidden());
  EXPECT_FALSE(connectorPanel().isHidden());
  EXPECT_EQ(strokePanel().pos(), QPoint(160, 0));
  // The connector panel follows the stroke panel: start 160, stroke width 101, gap 5, so x is 266.
  EXPECT_EQ(connectorPanel().pos(), QPoint(160 + 101 + 5, 0));
  settle(400);
  // Being visible is not enough, since a panel is already shown while it fades in; full opacity
  // marks the end of the fade.
  EXPECT_DOUBLE_EQ(platform::ui::alpha(&connectorPanel()), 1);
  EXPECT_FALSE(bar().isShowFadeRunning());
  shot("properties_connector_panels");
}

// Both selections need the same panel, so it stays as it is and only its values are read again.
TEST_F(PropertiesBarTest, SecondShapeKeepsShapePanelWithoutAFade) {
  open(shape("s1", 100, 100) + shape("s2", 300, 100));
  select({"s1"});
  select({"s2"});
  // The target is the first selected object; it went from s1 to s2.
  EXPECT_TRUE(bar().isTargetChanged);
  EXPECT_TRUE(bar().shapeTab()->selected());
  EXPECT_FALSE(bar().isHideFadeRunning());
  EXPECT_FALSE(shapePanel().isHidden());
  // The same first object again is not a changed target.
  select({"s2", "s1"});
  // The selection has grown, but s2 is still first, so the flag goes back to false.
  EXPECT_FALSE(bar().isTargetChanged);
}

// The second press must replace the panels that the first one had planned. Otherwise the text
// panel would appear when the running fade ends, under a selected connector tab.
TEST_F(PropertiesBarTest, TwoTabPressesWithinAFadeShowThePanelsOfTheSecond) {
  open(shape("s1", 100, 100));
  select({"s1"});
  wclick(bar().textTab());
  // Confirms that the next press really falls within the fade; without this the test could pass
  // with two separate changes.
  EXPECT_TRUE(bar().isHideFadeRunning());
  wclick(bar().connectorTab());
  settle(500);
  EXPECT_TRUE(textPanel().isHidden());
  EXPECT_FALSE(strokePanel().isHidden());
  // A shape has stroke records but no connector records: the stroke panel alone.
  EXPECT_TRUE(connectorPanel().isHidden());
  EXPECT_TRUE(bar().connectorTab()->selected());
  EXPECT_FALSE(bar().textTab()->selected());
}

// A fresh selection of a shape brings up the shape tab. An edit also makes the bar read its values
// again, but that must not move the user off the tab being worked in.
TEST_F(PropertiesBarTest, StrokeWidthUnderConnectorTabKeepsTheTabAndRefreshesValues) {
  open(shape("s1", 100, 100, 60, 40, "stroke-width=\"2\""));
  select({"s1"});
  wclick(bar().connectorTab());
  settle(700);
  // Row 3 is width 4.
  choose(strokePanel().ddlStroke, 3);
  EXPECT_EQ(a("s1", "stroke-width"), "4");
  EXPECT_TRUE(bar().connectorTab()->selected());
  EXPECT_FALSE(strokePanel().isHidden());
  EXPECT_EQ(strokePanel().ddlStroke->selectedIndex(), 3);
  EXPECT_EQ(undoSize(), 1u);
}

// The bar keeps separate record lists, and an object can appear in several. The shape and the
// connector both have stroke records, so that list holds 2, while the line and shape lists hold 1
// each.
TEST_F(PropertiesBarTest, ShapeAndConnectorTogetherSelectShapeTabAndFillBothLists) {
  open(shape("s1", 100, 100, 60, 40, "stroke-width=\"3\"") + connector("c1", 300, 100, 120, 60, ""));
  element("c1").attribute("stroke-width").set_value("4");
  select({"s1", "c1"});
  EXPECT_TRUE(bar().shapeTab()->selected());
  // A list is unset when no selected object has such records, so it is tested before its size is
  // read.
  ASSERT_TRUE(bar().arrStrokeProperties);
  EXPECT_EQ(bar().arrStrokeProperties->size(), 2u);
  ASSERT_TRUE(bar().arrLineProperties);
  EXPECT_EQ(bar().arrLineProperties->size(), 1u);
  ASSERT_TRUE(bar().arrShapeProperties);
  EXPECT_EQ(bar().arrShapeProperties->size(), 1u);
  wclick(bar().connectorTab());
  settle(700);
  EXPECT_FALSE(strokePanel().isHidden());
  EXPECT_FALSE(connectorPanel().isHidden());
  // Widths 3 and 4 differ: the mixed width "2".
  EXPECT_EQ(strokePanel().ddlStroke->buttonLabel(), "2");
  // The stroke panel writes to both kinds of object together: row 4 is width 5, and one undo step
  // covers the two.
  choose(strokePanel().ddlStroke, 4);
  EXPECT_EQ(a("s1", "stroke-width"), "5");
  EXPECT_EQ(a("c1", "stroke-width"), "5");
  EXPECT_EQ(undoSize(), 1u);
}

// The bar is first moved to the text tab, so clear() has a panel and a tab to change back. No wait
// follows it, because the change must be complete when the call returns, without a fade.
TEST_F(PropertiesBarTest, ClearRestoresDefaultSetsAndShowsShapePanelAtOnce) {
  open(shape("s1", 100, 100));
  wclick(bar().textTab());
  settle(700);
  bar().objDefaultShapeProperties["fill"] = "255";
  bar().objDefaultTextProperties["fontFamily"] = "Georgia";
  // The sets are disturbed in three ways: values changed, a key removed and a key added. Resetting
  // just the known keys would leave "extra" behind, so the sets have to be replaced whole.
  bar().objDefaultTextProperties.erase("verticalAlign");
  bar().objDefaultConnectorProperties["name"] = "Step";
  bar().objDefaultStrokeProperties["stroke-width"] = "5";
  bar().objDefaultStrokeProperties["extra"] = "1";
  bar().clear();
  EXPECT_TRUE(bar().shapeTab()->selected());
  EXPECT_FALSE(bar().textTab()->selected());
  EXPECT_FALSE(shapePanel().isHidden());
  EXPECT_TRUE(textPanel().isHidden());
  EXPECT_FALSE(bar().isHideFadeRunning() || bar().isShowFadeRunning());
  // The four sets as the bar starts with them, whole.
  using A = view::Attributes;
  // Whole maps are compared, so a missing or surplus key fails as well as a wrong value.
  EXPECT_EQ(bar().objDefaultShapeProperties, (A{{"isGradientFill", "false"}, {"fill", "0xFFFFFF"}, {"fill-opacity", "1"}}));
  EXPECT_EQ(bar().objDefaultTextProperties,
            (A{{"fontFamily", "Helvetica"}, {"fontWeight", "normal"}, {"fontStyle", "normal"}, {"textDecoration", "none"},
               {"color", "0x000000"}, {"fontSize", "16"}, {"textAlign", "center"}, {"verticalAlign", "top"}}));
  EXPECT_EQ(bar().objDefaultConnectorProperties,
            (A{{"arrowStart", "none"}, {"arrowEnd", "simple"}, {"name", "Curve"}, {"stroke-width", "2"}, {"stroke", "0"}}));
  EXPECT_EQ(bar().objDefaultStrokeProperties, (A{{"stroke-width", "2"}, {"stroke", "0"}}));
}

// The element is a valid shape on the page, but its name matches no known component. It can be
// selected, yet the bar finds nothing to edit: all four lists stay unset and the shape tab is off.
TEST_F(PropertiesBarTest, UnknownComponentGivesNoRecordsAndDisablesShapeTab) {
  open("<svg kv:id=\"u\" type=\"shape\" name=\"NoSuchThing\" x=\"10\" y=\"10\" width=\"40\" height=\"40\" "
       "gluepoints=\"\"><g><rect width=\"40\" height=\"40\"/></g></svg>");
  select({"u"});
  EXPECT_FALSE(bar().arrShapeProperties || bar().arrTextProperties || bar().arrStrokeProperties ||
               bar().arrLineProperties);
  EXPECT_FALSE(bar().shapeTab()->isEnabled());
}

}  // namespace paneltest
