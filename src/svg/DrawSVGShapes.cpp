#include "svg/DrawSVGShapes.h"

#include "model/GluePoints.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "svg/SVGConstants.h"
#include "svg/SVGEdit.h"
#include "svg/SVGParser.h"

#include <QGraphicsScene>

#include <cmath>

namespace svg {

DrawSVGShapes::DrawSVGShapes(platform::Record creationProperties, QGraphicsItem* parent)
    : DrawSVG(std::move(creationProperties), parent) {}

DrawSVGShapes::~DrawSVGShapes() = default;

void DrawSVGShapes::setCoordinates(const platform::Record& box, bool dragging) {
  DrawSVG::setCoordinates(box, dragging);
  if (type_ != SVGConstants::STR_ASSET_CONNECTOR) refresh(box);
}

void DrawSVGShapes::setCoordinatesForCreation(const Box& box) {
  if (isCreated() || type_ == SVGConstants::STR_ASSET_CONNECTOR) {
    setCoordinates(boxRecord(box));
    return;
  }
  writeCoordinates(box);
  layout(box);
  creationDrawPending_ = true;
}

void DrawSVGShapes::removeAllItems() {
  DrawSVG::removeAllItems();
  _arrGlueButtons.clear();
  glueExists_ = false;
  glueVisible_ = false;
  dotPos_.clear();
  preparedDraw_ = false;
  textFieldPending_ = false;
  gluePrepared_ = false;
}

void DrawSVGShapes::rescaleInnerDrawing() {
  if (!isEditRequired || !_xmlData) return;
  SVGEdit edit;
  edit.oldWidth = oldWidth;
  edit.oldHeight = oldHeight;
  edit.newWidth = platform::parseNumber(getKVProperty("width"));
  edit.newHeight = platform::parseNumber(getKVProperty("height"));
  edit.visitChange(_xmlData);
  isEditRequired = false;
}

bool DrawSVGShapes::prepareDrawOnDemand() {
  // What the first drawing writes into the document, in its order: the creation-default
  // styles, the inner drawing at the element's size, the expanded uses, hasText. The glue
  // points are read as the first drawing reads them.
  applyEditorSelectionStyles(objSelectionProps);
  // A view whose first drawing was prepared counts as drawn: a later change redraws it.
  bool redraw = shapeDrawing || preparedDraw_ || creationDrawPending_;
  creationDrawPending_ = false;
  preparedDraw_ = false;
  if (redraw) rescaleInnerDrawing();
  if (_xmlData) SVGParser(_xmlData).expandUses();
  if (_xmlData && std::string_view(_xmlData.attribute("hasText").value()) == "true") {
    textFieldPending_ = true;
    platform::xml::setAttr(_xmlData, "hasText", "false");
  }
  createShapeGluePoints();
  gluePrepared_ = true;
  preparedDraw_ = true;
  return true;
}

void DrawSVGShapes::drawShape() {
  drawStarted();
  applyEditorSelectionStyles(objSelectionProps);
  SVGParser parser(_xmlData);

  if (!shBG) {
    shBG = new DisplayNode();
    addChild(shBG);
  }
  shBG->graphics().clear();
  shBG->graphics().beginFill(0xCCCCCC, 0);
  shBG->graphics().drawRect(0, 0, width(), height());
  shBG->graphics().endFill();
  shBG->graphicsChanged();

  // The draw left over from setCoordinatesForCreation stands for the one made there: it
  // rewrites the inner drawing to the element's size as every later draw does.
  // A view whose first drawing was prepared counts as drawn: a later change redraws it.
  bool redraw = shapeDrawing || preparedDraw_ || creationDrawPending_;
  creationDrawPending_ = false;
  preparedDraw_ = false;
  if (shapeDrawing) {
    // The label may sit inside the old drawing (a text element); keep it.
    if (userTextField && userTextField->parentItem() != this) userTextField->setParentItem(this);
    DisplayNode* old = shapeDrawing;
    removeChild(old);
    delete old;
  }
  // A drawing made because the view is painted or read changes nothing in the document: a
  // size change still waiting is written by the next drawing a change asks for.
  if (redraw && !isDrawingOnDemand()) rescaleInnerDrawing();

  svg_object = _xmlData ? parser.parse() : nullptr;

  auto* drawing = new DisplayNode();
  drawing->setMouseEnabled(false);
  auto* rendered = new DisplayNode();
  rendered->setMouseEnabled(false);
  if (svg_object) visit(*svg_object, rendered);
  rendered->graphicsChanged();
  shapeDrawing = drawing;
  drawingSprite = rendered;
  addChild(drawing);
  drawing->addChild(rendered);

  bool hasText = _xmlData && std::string_view(_xmlData.attribute("hasText").value()) == "true";
  if (hasText || textFieldPending_) {
    addTextField();
    if (hasText) platform::xml::setAttr(_xmlData, "hasText", "false");
    textFieldPending_ = false;
  }

  if (draws_ == 0) {
    if (!gluePrepared_) createShapeGluePoints();
    gluePrepared_ = false;
  }
  else if (glueButtonSprite) swapChildren(drawing, glueButtonSprite);
  // However the container came to be, the glue buttons stay above the drawing.
  if (glueButtonSprite && childIndex(glueButtonSprite) < childIndex(drawing)) swapChildren(drawing, glueButtonSprite);
  ++draws_;

  if (_xmlData) {
    for (pugi::xml_node c : _xmlData.children()) {
      if (c.type() != pugi::node_element || model::kv::localName(c) != "labeltext") continue;
      addTextField();
      // Setting a text lays it out again; a redraw mostly finds the same text.
      if (userTextField->text() != c.child_value()) userTextField->setText(c.child_value());
      break;
    }
  }
  if (userTextField && userTextField->parentItem() == this) raiseChild(userTextField);
  if (userTextField) invalidateDisplayList();
  svg_object.reset();
  contentBoundsChanged();
}

DisplayNode* DrawSVGShapes::makeGlueButton() {
  // Every glue button shows the same dot: one recording, shared with its laid-out paths.
  static const platform::Graphics dot = [] {
    platform::GradientStyle gs;
    gs.type = "linear";
    gs.colors = {0x88B2F5, 0x3466BE};
    gs.alphas = {1, 1};
    gs.ratios = {0, 255};
    gs.matrix = platform::Matrix::gradientBox(12, 12, M_PI / 2, -6, -6);
    platform::Graphics g;
    g.noLine();
    g.beginGradientFill(gs);
    g.drawCircle(0, 0, 6);
    g.endFill();
    g.bounds();  // lays the paths out once, for every copy
    return g;
  }();
  auto* b = new DisplayNode();
  b->setName(SVGConstants::GLUE_BTN);
  b->graphics() = dot;
  b->graphicsChanged();
  return b;
}

void DrawSVGShapes::createShapeGluePoints() {
  noticeChange(ElementChanged);
  std::vector<model::GluePoint> points = model::readGluePoints(getKVProperty("gluepoints"));
  gluePointArray.clear();
  gluePointArray.reserve(points.size() * 2);
  for (const model::GluePoint& p : points) {
    gluePointArray.push_back(p.x);
    gluePointArray.push_back(p.y);
  }
  // The buttons kept: extra ones go from the front, new ones start at the origin, and each
  // moves to its point where the point is a number.
  while (dotPos_.size() > points.size()) dotPos_.erase(dotPos_.begin());
  dotPos_.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (i >= dotPos_.size()) dotPos_.emplace_back(0, 0);
    double x = platform::roundHalfUp(points[i].x), y = platform::roundHalfUp(points[i].y);
    if (std::isfinite(x) && std::isfinite(y)) dotPos_[i] = QPointF(x, y);
  }
  glueExists_ = true;
  glueVisible_ = boolGluePointsVisible;
  // A view drawing on demand makes its (hidden) buttons only when they are shown or asked for.
  if (glueButtonSprite || !drawsOnDemand() || glueVisible_) makeGlueButtons();
  else contentBoundsChanged();
}

void DrawSVGShapes::ensureGlueButtons() {
  if (glueButtonSprite || !glueExists_) return;
  ensureDrawn();
  if (!glueButtonSprite && glueExists_) makeGlueButtons();
}

void DrawSVGShapes::makeGlueButtons() {
  if (!glueButtonSprite) {
    glueButtonSprite = new DisplayNode();
    glueButtonSprite->setMouseChildren(true);
    addChild(glueButtonSprite);
    // Above the drawing and below the view's own label, where the drawing keeps it.
    if (userTextField && userTextField->parentItem() == this) raiseChild(userTextField);
  }
  while (glueButtonSprite->numChildren() > static_cast<int>(dotPos_.size())) {
    QGraphicsItem* first = glueButtonSprite->childAt(0);
    glueButtonSprite->removeChild(first);
    delete first;
  }
  std::vector<DisplayNode*> buttons;
  for (size_t i = 0; i < dotPos_.size(); ++i) {
    auto* b = static_cast<DisplayNode*>(glueButtonSprite->childAt(static_cast<int>(i)));
    if (!b) {
      b = makeGlueButton();
      glueButtonSprite->addChild(b);
    }
    btnGlue = b;
    buttons.push_back(b);
    b->setPos(dotPos_[i]);
  }
  _arrGlueButtons = std::move(buttons);
  glueButtonSprite->setVisible(glueVisible_);
}

void DrawSVGShapes::setGlueVisible(bool visible) {
  glueVisible_ = visible;
  if (glueButtonSprite) glueButtonSprite->setVisible(visible);
  else if (visible) ensureGlueButtons();
}

QRectF DrawSVGShapes::extraContentBounds() const {
  // Glue buttons not made yet still count where they would stand.
  QRectF r;
  if (!glueExists_ || glueButtonSprite) return r;
  for (const QPointF& p : dotPos_) r |= QRectF(p.x() - 6, p.y() - 6, 12, 12);
  return r;
}

void DrawSVGShapes::showShapeGluePoints(bool visible) {
  boolGluePointsVisible = visible;
  if (glueExists_) setGlueVisible(visible);
}

void DrawSVGShapes::setGlueButtonCoordinates(const std::vector<double>& points) {
  noticeChange(ElementChanged);
  if (points.empty()) return;
  std::vector<double> list = points;  // the caller usually passes gluePointArray itself
  std::string text;
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    double x = list[i], y = list[i + 1];
    if (glueExists_ && i / 2 < dotPos_.size() && std::isfinite(x) && std::isfinite(y)) {
      dotPos_[i / 2] = QPointF(x, y);
      if (glueButtonSprite)
        if (QGraphicsItem* b = glueButtonSprite->childAt(static_cast<int>(i / 2))) b->setPos(x, y);
    }
    if (!text.empty()) text += ' ';
    text += platform::formatNumber(x) + "," + platform::formatNumber(y);
  }
  gluePointArray = std::move(list);
  if (_xmlData) platform::xml::setAttr(_xmlData, "gluepoints", text);
  if (glueExists_ && !glueButtonSprite) contentBoundsChanged();
}

void DrawSVGShapes::mouseDoubleClickHandler() {
  DrawSVG::mouseDoubleClickHandler();
  if (glueExists_) setGlueVisible(false);
}

void DrawSVGShapes::addTextField() {
  bool had = static_cast<bool>(userTextField);
  DrawSVG::addTextField();
  // A new label is laid out at once, as the layout pass lays out a stored one, so that its
  // edit area and its text stand where the label will be drawn after reopening.
  if (!had) layoutLabel(width(), height());
}

void DrawSVGShapes::updateText(const std::string& text) {
  DrawSVG::updateText(text);
  layoutLabel(width(), height());
}

void DrawSVGShapes::fitLabel() {
  if (!userTextField) return;
  double h = userTextField->measuredHeight();
  userTextField->setHeight(h);
  userTextField->setY((height() - h) / 2);
  contentBoundsChanged();
}

void DrawSVGShapes::changeTextInput() { fitLabel(); }
void DrawSVGShapes::changingTextInput() { fitLabel(); }

void DrawSVGShapes::layoutLabel(double w, double h) {
  if (!userTextField) return;
  userTextField->setX(0);
  if (userTextField->width() != w) userTextField->setWidth(w);
  double mh = userTextField->measuredHeight();
  userTextField->setHeight(mh);
  userTextField->setY((h - mh) / 2);
  contentBoundsChanged();
}

void DrawSVGShapes::updateDisplayList(double w, double h) {
  DrawSVG::updateDisplayList(w, h);
  layoutLabel(w, h);
}

}  // namespace svg
