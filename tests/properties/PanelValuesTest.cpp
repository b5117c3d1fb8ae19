// The four panels: what they show for a selection (common and mixed values), what an edit
// writes (one operation, one undo step) and what it does with nothing selected (the default
// set changes, no operation; the next new object takes it).
#include "PanelFixture.h"

#include "operations/Operations.h"

#include <functional>
#include <map>

namespace paneltest {

// Builds a small document, selects objects in it or leaves the selection empty, works the panels
// through real window clicks, and then reads the outcome from the element attributes, the undo
// stack and the bar's default sets. The helpers below observe or create: one names the style of
// the newest recorded operation, the other two make a new object and find its id by comparing the
// page before and after. A pick made with no selection lands in a default set, so those tests go
// on to create an object and look there for the value.
class PanelValuesTest : public PanelTest {
 protected:
  // The style type of the last recorded property change.
  std::string lastStyle() {
    // The undo stack belongs to a singleton, so this sees whatever operation was recorded last,
    // whichever panel sent it.
    const auto& stack = operations::UndoRedoManager::instance().undoStack();
    if (stack.empty()) return "<none>";
    // A last operation of another class gives "<other>", and a property change without a style
    // type gives the empty text, so neither can be mistaken for an empty stack.
    auto* op = dynamic_cast<operations::PropertyChangeOperation*>(stack.back().get());
    return op ? op->strStyleType.value_or("") : "<other>";
  }
  // With a at (100, 100) and b at (400, 100), both 100 square: selects a, draws from its right
  // glue point to b's left one, and gives the new connector's id (empty when none was made).
  std::string drawConnectorFromAToB() {
    // The click selects a by its middle, (150, 150).
    wclick(canvas({150, 150}));
    auto before = pageIds();
    // The drag starts on the middle of a's right edge, x 100 + 100 and y 100 + 50. It is released
    // at (402, 151), slightly off b's left point at (400, 150), so the end has to be caught by the
    // glue point and not hit exactly.
    wdrag(canvas({200, 150}), canvas({402, 151}));
    std::string c;
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) c = id;
    return c;
  }
  // Inserts a library shape by the palette pick and a tap on the page, as the palette does.
  std::string insertShape(QPointF at) {
    // A library is made for this editor only to get at its list of controls; the pick is handed
    // straight to the editor instead of being clicked in the list.
    view::UILibrary& lib = view::UILibrary::make(editor());
    QListWidget* list = lib.controlList()->list();
    for (int i = 0; i < list->count(); ++i) {
      auto* item = static_cast<view::ControlItem*>(list->item(i));
      // Without an entry of this name nothing is handed over, and the tap below then inserts no
      // rectangle.
      if (item->name() == "Rectangle") editor().setXmlSelectedControl(item->shape());
    }
    // The ids are taken just before the tap, so the first one not among them belongs to the new
    // shape. If nothing was added the result is empty, which callers should check before reading
    // attributes.
    auto before = pageIds();
    wclick(canvas(at));
    settle(200);
    for (const auto& id : pageIds())
      if (std::find(before.begin(), before.end(), id) == before.end()) return id;
    return {};
  }
};

// A fill counts as common when both shapes hold the same value; differing fills show 0. The swatch
// therefore looks the same for a mixed selection as for a common black, and an empty fill also
// shows 0.
TEST_F(PanelValuesTest, ShapePanelShowsCommonOrMixedFill) {
  struct Case {
    const char* fillA;
    const char* fillB;
    std::uint32_t shown;
  };
  // Fills occur in two notations, decimal and "0x" with hexadecimal digits, and the swatch must
  // read both: "255" gives 255 and "0xFF00FF" gives 0xFF00FF.
  const Case cases[] = {{"0xFFFFFF", "16711680", 0}, {"255", "255", 255}, {"0xFF00FF", "0xFF00FF", 0xFF00FF},
                        {"", "", 0}};
  for (const Case& c : cases) {
    open(shape("a", 100, 100, 60, 40, std::string("fill=\"") + c.fillA + "\"") +
         shape("b", 300, 100, 60, 40, std::string("fill=\"") + c.fillB + "\""));
    select({"a", "b"});
    EXPECT_EQ(shapePanel().swatch()->selectedColor(), c.shown) << c.fillA << " / " << c.fillB;
  }
}

// The fill passes from the pop-up through the swatch to one recorded operation that covers both
// shapes.
TEST_F(PanelValuesTest, FillThroughSwatchAndPaletteChangesBothShapesInOneStep) {
  open(shape("a", 100, 100, 60, 40, "fill=\"0xFFFFFF\"") + shape("b", 300, 100, 60, 40, "fill=\"16711680\""));
  select({"a", "b"});
  pickColour(shapePanel().swatch(), "0x1C516C");
  shot("shape_panel_fill_popup");
  // A picked fill is stored as decimal text: 0x1C516C is 28 * 65536 + 81 * 256 + 108 = 1855852.
  EXPECT_EQ(a("a", "fill"), "1855852");
  EXPECT_EQ(a("b", "fill"), "1855852");
  EXPECT_EQ(undoSize(), 1u);
  EXPECT_EQ(lastStyle(), "fill");
  // The pop-up stays open and the panel shows the new colour.
  EXPECT_NE(shapePanel().swatch()->popup(), nullptr);
  EXPECT_EQ(shapePanel().swatch()->selectedColor(), 0x1C516Cu);
  wclick(tools().undoButton());
  // Undo must return the exact former text of each shape, notation included: white comes back in
  // hexadecimal and red in decimal. Restoring from a parsed number would fail here.
  EXPECT_EQ(a("a", "fill"), "0xFFFFFF");
  EXPECT_EQ(a("b", "fill"), "16711680");
}

// Shape a always has a gradient and b decides the case. With a gradient on both the change is
// recorded as "stop-opacity"; one plain shape is enough to make it "fill-opacity". The attribute
// written is fill-opacity in both cases, so only the recorded style tells them apart.
TEST_F(PanelValuesTest, TransparencyGoesToGradientStopsOnlyWhenEveryShapeShowsAGradient) {
  struct Case {
    const char* gradientB;
    const char* style;
  };
  for (const Case& c : {Case{"true", "stop-opacity"}, Case{"false", "fill-opacity"}}) {
    open(shape("a", 100, 100, 60, 40, "isGradientFill=\"true\" fill-opacity=\"1\"") +
         shape("b", 300, 100, 60, 40, std::string("isGradientFill=\"") + c.gradientB + "\" fill-opacity=\"1\""));
    select({"a", "b"});
    wclick(shapePanel().swatch());
    ASSERT_NE(shapePanel().swatch()->popup(), nullptr);
    components::HSlider* slider = shapePanel().swatch()->popup()->standardPicker()->slider();
    ASSERT_NE(slider, nullptr);
    // Press at the slider's far right, release there: transparency 0.9, opacity 0.1.
    QPoint right = at(slider, QPoint(slider->width() - 1, slider->height() / 2));
    // The count is taken after the pop-up is open, so only what the slider sends can change it.
    const size_t before = undoSize();
    wpress(right);
    EXPECT_EQ(undoSize(), before);  // a press without release sends nothing
    wrelease(right);
    EXPECT_EQ(lastStyle(), c.style) << c.gradientB;
    // The slider holds transparency and the shape holds opacity, so 0.9 is written as 1 - 0.9 =
    // 0.1. The tolerance allows for the rounding of that subtraction.
    EXPECT_NEAR(num("a", "fill-opacity"), 0.1, 1e-9);
    // A click away from the pop-up closes it, so the next case starts by opening its own.
    wclick(QPoint(700, 600));
  }
}

// The reverse direction of the slider: the value shown is 1 minus the opacity, held to the
// slider's upper end of 0.9. An opacity of 0.4 shows 0.6, while an opacity of 0 would be 1 and
// shows 0.9.
TEST_F(PanelValuesTest, OpacityShownInThePopUpSlider) {
  struct Case {
    const char* attribute;
    double slider;
  };
  // No attribute: the shape is drawn opaque, so the slider stands at its opaque end; an
  // opacity of 0 is an opacity too (the slider at its most transparent end).
  const Case cases[] = {{"fill-opacity=\"0.4\"", 0.6}, {"", 0}, {"fill-opacity=\"0\"", 0.9}};
  for (const Case& c : cases) {
    open(shape("a", 100, 100, 60, 40, c.attribute));
    select({"a"});
    wclick(shapePanel().swatch());
    ASSERT_NE(shapePanel().swatch()->popup(), nullptr);
    EXPECT_NEAR(shapePanel().swatch()->popup()->standardPicker()->slider()->value(), c.slider, 1e-9) << c.attribute;
    wclick(QPoint(700, 600));
    EXPECT_EQ(shapePanel().swatch()->popup(), nullptr);
  }
}

// The colour is picked on an empty page, so it can only go to the bar's shape set. It is followed
// from there into a new shape, and a second shape made after the reset shows that it is gone
// again.
TEST_F(PanelValuesTest, DefaultFillGoesToTheNextInsertedShapeUntilTheDocumentIsReset) {
  open("");
  pickColour(shapePanel().swatch(), "0xD82B2B");
  // The pop-up must be closed first, so that the tap that follows is meant for the page.
  wclick(QPoint(700, 600));
  EXPECT_EQ(bar().objDefaultShapeProperties["fill"], "14166827");
  EXPECT_EQ(undoSize(), 0u);
  const std::string id = insertShape({300, 300});
  // The attributes are looked up by this id, so the test stops here if no shape was made.
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(a(id, "fill"), "14166827");
  // A document reset brings the initial sets back: the next shape takes the shape, text and
  // stroke sets as the bar starts with them.
  bar().clear();
  open("");
  const std::string next = insertShape({300, 300});
  ASSERT_FALSE(next.empty());
  // These values come from three separate default sets, which a new shape takes together. Colours
  // keep the notation of their own set: the text colour is "0x000000" and the stroke is plain "0".
  const std::pair<const char*, const char*> initial[] = {
      {"fill", "0xFFFFFF"},     {"fill-opacity", "1"},      {"isGradientFill", "false"}, {"fontFamily", "Helvetica"},
      {"fontWeight", "normal"}, {"fontStyle", "normal"},    {"textDecoration", "none"},  {"color", "0x000000"},
      {"fontSize", "16"},       {"textAlign", "center"},    {"verticalAlign", "top"},    {"stroke", "0"},
      {"stroke-width", "2"}};
  for (const auto& [name, value] : initial) EXPECT_EQ(a(next, name), value) << name;
}

// The check box sits inside the swatch's pop-up, so the swatch is clicked first to bring it up.
// Ticking it writes the text "true" to the default set.
TEST_F(PanelValuesTest, GradientTickedWithNothingSelectedGoesToNewShapes) {
  open("");
  wclick(shapePanel().swatch());
  components::CheckBox* check = shapePanel().swatch()->popup()->standardPicker()->gradientCheckBox();
  ASSERT_NE(check, nullptr);
  wclick(check);
  EXPECT_EQ(bar().objDefaultShapeProperties["isGradientFill"], "true");
  wclick(QPoint(700, 600));
  const std::string id = insertShape({300, 300});
  EXPECT_EQ(a(id, "isGradientFill"), "true");
}

// Rows of the kind list are 0 Step, 1 Curve and 2 Straight; rows of the arrow lists are 0 none, 1
// simple and 2 hollow. For mixed values the panel shows Curve and simple, which neither connector
// has here, so a row copied from the first or last connector would be noticed.
TEST_F(PanelValuesTest, ConnectorPanelShowsMixedKindAndArrowsAndChangesBothInOneStep) {
  open(connector("c1", 100, 300, 100, 40, "") + connector("c2", 300, 300, 100, 40, ""));
  // Only c1 gets a new kind. c2 keeps the Straight it was built with, which makes the kinds differ
  // and is also what undo must bring back.
  element("c1").attribute("name").set_value("Step");
  element("c1").attribute("arrowEnd").set_value("hollow");
  element("c2").attribute("arrowEnd").set_value("none");
  // The start arrow is removed from both connectors to tell a missing attribute from a mixed one:
  // missing shows row 0, mixed shows row 1.
  element("c2").remove_attribute("arrowStart");
  element("c1").remove_attribute("arrowStart");
  select({"c1", "c2"});
  wclick(bar().connectorTab());
  // The wait covers the shape panel fading out and the stroke and connector panels fading in, so
  // the lists are in place before one is clicked.
  settle(700);
  EXPECT_EQ(connectorPanel().kindDropDown()->selectedIndex(), 1);      // mixed: Curve
  EXPECT_EQ(connectorPanel().endArrowDropDown()->selectedIndex(), 1);  // mixed: simple
  EXPECT_EQ(connectorPanel().startArrowDropDown()->selectedIndex(), 0);  // none present: none
  choose(connectorPanel().kindDropDown(), 0);
  EXPECT_EQ(a("c1", "name"), "Step");
  EXPECT_EQ(a("c2", "name"), "Step");
  EXPECT_EQ(undoSize(), 1u);
  wclick(tools().undoButton());
  // c2 is the one to check, because c1 was a Step before the choice as well.
  EXPECT_EQ(a("c2", "name"), "Straight");
}

// An edit in the connector panel goes to the objects with connector records, not to the whole
// selection.
TEST_F(PanelValuesTest, ShapeWithConnectorGivesTheConnectorChangeToTheConnectorOnly) {
  open(shape("s", 100, 100) + connector("c", 300, 300, 100, 40, ""));
  select({"s", "c"});
  wclick(bar().connectorTab());
  settle(700);
  choose(connectorPanel().endArrowDropDown(), 2);
  EXPECT_EQ(a("c", "arrowEnd"), "hollow");
  // A missing attribute tests false, so this would also catch one that was added to the shape with
  // an empty value.
  EXPECT_FALSE(element("s").attribute("arrowEnd"));
}

// The kind is chosen while nothing is selected, then a connector is drawn by hand. Drawing starts
// by selecting shape a, so this also shows that a selection made in between does not lose the
// default.
TEST_F(PanelValuesTest, StraightChosenWithNothingSelectedMakesTheNextDrawnConnectorStraight) {
  open(shape("a", 100, 100, 100, 100) + shape("b", 400, 100, 100, 100));
  wclick(bar().connectorTab());
  settle(700);
  choose(connectorPanel().kindDropDown(), 2);
  EXPECT_EQ(bar().objDefaultConnectorProperties["name"], "Straight");
  EXPECT_EQ(undoSize(), 0u);
  const std::string c = drawConnectorFromAToB();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(a(c, "type"), "connector");
  EXPECT_EQ(a(c, "name"), "Straight");
  // The end is glued to b although the drag stopped a little off its glue point.
  EXPECT_EQ(a(c, "endShapeID"), "b");
  // The rest of the connector set, then the text and stroke sets, as the bar starts with them.
  const std::pair<const char*, const char*> initial[] = {
      {"arrowStart", "none"},   {"arrowEnd", "simple"},     {"stroke", "0"},          {"stroke-width", "2"},
      {"fontFamily", "Helvetica"}, {"fontSize", "16"},     {"textAlign", "center"},  {"verticalAlign", "top"}};
  for (const auto& [name, value] : initial) EXPECT_EQ(a(c, name), value) << name;
}

// Rows count from 0, so a whole width w stands in row w - 1.
TEST_F(PanelValuesTest, StrokeWidthRowOfAWidthText) {
  struct Case {
    const char* width;
    int row;
  };
  // Fractions lose their decimal part: 2.5 lies between rows 1 and 2 and gives 1, and 0.5 gives 0
  // rather than a negative row. The result is not limited to the rows in the list: 8 gives 7. An
  // empty text gives -1, but a text that is no number gives 0.
  const Case cases[] = {{"1", 0}, {"3", 2}, {"5", 4}, {"2.5", 1}, {"0.5", 0}, {"", -1}, {"6", 5}, {"8", 7}, {"abc", 0}};
  for (const Case& c : cases) EXPECT_EQ(properties::StrokeProperties::widthRow(c.width), c.row) << c.width;
}

// The two widths miss the list on either side, "8" with row 7 and the empty text with row -1. The
// button must then stay blank instead of showing a neighbouring width, and picking row 2 must
// still write "3".
TEST_F(PanelValuesTest, StrokeWidthOutsideTheRowsShowsNoLabelAndStillTakesAChoice) {
  for (const char* w : {"8", ""}) {
    open(shape("s", 100, 100, 60, 40, std::string("stroke-width=\"") + w + "\""));
    select({"s"});
    wclick(bar().connectorTab());
    settle(700);
    EXPECT_EQ(strokePanel().ddlStroke->buttonLabel(), "") << w;
    choose(strokePanel().ddlStroke, 2);
    EXPECT_EQ(a("s", "stroke-width"), "3");
  }
}

// The connector set starts with a stroke-width of its own, "2". A drawn connector with "4"
// therefore shows that the choice in the stroke panel reaches it in spite of that value.
TEST_F(PanelValuesTest, DefaultStrokeWidthGoesToTheNextShapeAndConnector) {
  open(shape("a", 100, 100, 100, 100) + shape("b", 400, 100, 100, 100));
  wclick(bar().connectorTab());
  settle(700);
  choose(strokePanel().ddlStroke, 3);
  EXPECT_EQ(bar().objDefaultStrokeProperties["stroke-width"], "4");
  // The point (300, 400) is clear of both squares, so the tap meets empty page and leaves their
  // glue points free for the drag that follows.
  const std::string s = insertShape({300, 400});
  EXPECT_EQ(a(s, "stroke-width"), "4");
  const std::string c = drawConnectorFromAToB();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(a(c, "stroke-width"), "4");
}

// Each control decides for itself whether its attribute is common. The mixed rows are the panel's
// own and not the default set's: a mixed size shows row 3, not row 5 for the default 16, and a
// mixed alignment shows row 0, left, not the default centre.
TEST_F(PanelValuesTest, TextPanelShowsItsOwnMixedValues) {
  struct Case {
    const char* a;
    const char* b;
    // Row numbers: in the size list row 4 is 14 and row 5 is 16, family row 2 is Georgia, and the
    // alignments run left, center, right.
    int family, size, align;
    bool bold;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {"fontWeight=\"bold\" fontSize=\"12\" textAlign=\"left\" color=\"0xFF0000\"",
       "fontWeight=\"normal\" fontSize=\"16\" textAlign=\"center\" color=\"0x0000FF\"", 0, 3, 0, false, 0},
      {"fontWeight=\"bold\" fontSize=\"16\" textAlign=\"right\" fontFamily=\"Georgia\" color=\"0xFF0000\"",
       "fontWeight=\"bold\" fontSize=\"16\" textAlign=\"right\" fontFamily=\"Georgia\" color=\"0xFF0000\"", 2, 5, 2,
       true, 0xFF0000},
      // Outside the lists: the first rows.
      {"fontSize=\"13\" fontFamily=\"Arial\" textAlign=\"justify\"", "fontSize=\"13\" fontFamily=\"Arial\" textAlign=\"justify\"",
       0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    open(shape("a", 100, 100, 60, 40, c.a) + shape("b", 300, 100, 60, 40, c.b));
    // The text tab is not pressed. The selection alone fills the text panel, whichever tab is in
    // front.
    select({"a", "b"});
    EXPECT_EQ(textPanel().familyDropDown()->selectedIndex(), c.family) << c.a;
    EXPECT_EQ(textPanel().sizeDropDown()->selectedIndex(), c.size) << c.a;
    EXPECT_EQ(textPanel().alignDropDown()->selectedIndex(), c.align) << c.a;
    EXPECT_EQ(textPanel().boldButton()->selected(), c.bold) << c.a;
    EXPECT_EQ(textPanel().swatch()->selectedColor(), c.colour) << c.a;
  }
}

// Each text style and the stroke colour, chosen on a selection of two shapes and a connector:
// one operation for all three, one undo step, and undo gives each its own text back.
TEST_F(PanelValuesTest, TextStylesAndStrokeColourReachEveryObjectInOneStep) {
  using Act = std::function<void(PanelValuesTest&)>;
  struct Case {
    const char* what;
    // The stroke swatch stands under the connector tab; the other cases use the text tab.
    bool strokeTab;
    Act act;
    const char* attribute;
    const char* value;
    // Text edits share the style "text" whatever attribute they write, while the stroke colour is
    // recorded with an empty style.
    const char* style;
    std::function<bool(PanelValuesTest&)> shown;  // the panel shows the new value
  };
  // Size row 4 is 14 and alignment row 2 is right. The same colour, 0xD82B2B, is stored as
  // "0xd82b2b" for text but as decimal for the stroke, 216 * 65536 + 43 * 256 + 43 = 14166827.
  const Case cases[] = {
      {"bold", false, [](PanelValuesTest& t) { t.wclick(t.textPanel().boldButton()); }, "fontWeight", "bold", "text",
       [](PanelValuesTest& t) { return t.textPanel().boldButton()->selected(); }},
      {"italic", false, [](PanelValuesTest& t) { t.wclick(t.textPanel().italicButton()); }, "fontStyle", "italic", "text",
       [](PanelValuesTest& t) { return t.textPanel().italicButton()->selected(); }},
      {"underline", false, [](PanelValuesTest& t) { t.wclick(t.textPanel().underlineButton()); }, "textDecoration",
       "underline", "text", [](PanelValuesTest& t) { return t.textPanel().underlineButton()->selected(); }},
      {"size", false, [](PanelValuesTest& t) { t.choose(t.textPanel().sizeDropDown(), 4); }, "fontSize", "14", "text",
       [](PanelValuesTest& t) { return t.textPanel().sizeDropDown()->buttonLabel() == "14"; }},
      {"alignment", false, [](PanelValuesTest& t) { t.choose(t.textPanel().alignDropDown(), 2); }, "textAlign", "right",
       "text", [](PanelValuesTest& t) { return t.textPanel().alignDropDown()->selectedIndex() == 2; }},
      // The text colour is kept as "0x" and hexadecimal digits.
      {"text colour", false, [](PanelValuesTest& t) { t.pickColour(t.textPanel().swatch(), "0xD82B2B"); }, "color",
       "0xd82b2b", "text", [](PanelValuesTest& t) { return t.textPanel().swatch()->selectedColor() == 0xD82B2B; }},
      {"stroke colour", true, [](PanelValuesTest& t) { t.pickColour(t.strokePanel().swatch(), "0xD82B2B"); }, "stroke",
       "14166827", "", [](PanelValuesTest& t) { return t.strokePanel().swatch()->selectedColor() == 0xD82B2B; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shape a gets a weight, size and stroke of its own, so the objects start from unlike values,
    // and an undo that gave all three one value would fail.
    open(shape("a", 100, 100, 60, 40, "fontWeight=\"bold\" fontSize=\"12\" stroke=\"255\"") + shape("b", 300, 100) +
         connector("c", 100, 300, 100, 40));
    select({"a", "b", "c"});
    wclick(c.strokeTab ? bar().connectorTab() : bar().textTab());
    settle(700);
    std::map<std::string, std::string> before;
    for (const char* id : {"a", "b", "c"}) before[id] = a(id, c.attribute);
    // Mixed values show the panel's own: not bold while only one is.
    EXPECT_FALSE(textPanel().boldButton()->selected());
    if (std::string(c.what) == "bold") shot("text_panel");
    // In the bold case the button is up because the weights are mixed, so one press makes every
    // object bold, including a, which already was. It does not flip each object separately.
    c.act(*this);
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(a(id, c.attribute), c.value) << id;
    EXPECT_EQ(undoSize(), 1u);
    EXPECT_EQ(lastStyle(), c.style);
    EXPECT_TRUE(c.shown(*this));
    // The two colour cases leave their pop-up open; this closes it before the undo and before the
    // next document.
    wclick(QPoint(700, 600));
    wclick(tools().undoButton());
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(a(id, c.attribute), before[id]) << id << " after undo";
  }
}

// With an empty selection the text panel shows the default set, size 16 and centre, and not its
// mixed values.
TEST_F(PanelValuesTest, GeorgiaWithNothingSelectedChangesOnlyTheDefaultSet) {
  open(shape("a", 100, 100, 60, 40, "fontFamily=\"Helvetica\""));
  wclick(bar().textTab());
  settle(700);
  EXPECT_EQ(textPanel().sizeDropDown()->buttonLabel(), "16");
  EXPECT_EQ(textPanel().alignDropDown()->selectedIndex(), 1);
  choose(textPanel().familyDropDown(), 2);
  EXPECT_EQ(bar().objDefaultTextProperties["fontFamily"], "Georgia");
  // The shape already on the page is not selected, so the new default must not touch it.
  EXPECT_EQ(a("a", "fontFamily"), "Helvetica");
  EXPECT_EQ(undoSize(), 0u);
  const std::string id = insertShape({300, 400});
  EXPECT_EQ(a(id, "fontFamily"), "Georgia");
}

}  // namespace paneltest
