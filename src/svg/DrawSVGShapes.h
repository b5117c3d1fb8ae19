#pragma once

// The view of one shape on the canvas. At every draw it rescales its element's inner
// drawing to the element's size when the layout asks for it, parses the element, draws the
// object tree, lays a transparent hit area over its box, keeps one glue button per glue
// point and shows the label from the element's labeltext child, full width and centred
// vertically.
//
// Children, bottom to top after every draw: the background, the drawing node, the glue
// button container and the label text area when it exists.

#include "svg/DrawSVG.h"

#include <vector>

namespace svg {

class DrawSVGShapes : public DrawSVG {
  Q_OBJECT
 public:
  explicit DrawSVGShapes(platform::Record creationProperties = {}, QGraphicsItem* parent = nullptr);
  ~DrawSVGShapes() override;

  enum : int { Type = ShapeViewType };
  int type() const override { return Type; }

  bool isGraphicsRedrawn() const { return _isGraphicsRedrawn; }
  void setIsGraphicsRedrawn(bool value) { _isGraphicsRedrawn = value; }
  bool isOverlap() const { return _isOverlap; }
  void setIsOverlap(bool value) { _isOverlap = value; }
  // The glue buttons (made when first asked for on a view that draws on demand).
  const std::vector<DisplayNode*>& arrGlueButtons() const {
    const_cast<DrawSVGShapes*>(this)->ensureGlueButtons();
    return _arrGlueButtons;
  }
  void setArrGlueButtons(std::vector<DisplayNode*> buttons) { _arrGlueButtons = std::move(buttons); }

  // The glue points in element coordinates, x0, y0, x1, y1, ...; callers rescale it in place.
  std::vector<double> gluePointArray;
  bool boolTextFocus = true;

  void setCoordinates(const platform::Record& box, bool dragging = false) override;
  // As setCoordinates for a view about to enter the canvas: writes and lays out the box but
  // leaves the drawing to the first layout on the canvas, so the view draws once. A view
  // already on the canvas draws at once.
  void setCoordinatesForCreation(const Box& box) override;
  void removeAllItems() override;
  void addTextField() override;
  void updateText(const std::string& text) override;
  // Re-reads the element's glue points and makes, reuses or removes glue buttons to match.
  void createShapeGluePoints();
  void showShapeGluePoints(bool visible);
  bool gluePointsVisible() const { return boolGluePointsVisible; }
  // Moves the glue buttons to the flat list of coordinates (at most one pair per button),
  // keeps it as gluePointArray and writes it to the element's gluepoints.
  void setGlueButtonCoordinates(const std::vector<double>& points);

  // The glue button container (none before the first createShapeGluePoints).
  DisplayNode* glueButtonContainer() const {
    const_cast<DrawSVGShapes*>(this)->ensureGlueButtons();
    return glueButtonSprite;
  }
  // Where the glue dots stand (their centres, in view coordinates), whether or not the
  // buttons have been made; empty where the view has no glue buttons.
  const std::vector<QPointF>& glueDotPositions() const { return dotPos_; }
  DisplayNode* background() const {
    const_cast<DrawSVGShapes*>(this)->ensureDrawn();
    return shBG;
  }
  DisplayNode* drawingNode() const {
    const_cast<DrawSVGShapes*>(this)->ensureDrawn();
    return shapeDrawing;
  }
  DisplayNode* renderedDrawing() const {
    const_cast<DrawSVGShapes*>(this)->ensureDrawn();
    return drawingSprite;
  }

 protected:
  void drawShape() override;
  void mouseDoubleClickHandler() override;
  void changeTextInput() override;
  void changingTextInput() override;
  void updateDisplayList(double w, double h) override;
  bool prepareDrawOnDemand() override;
  QRectF extraContentBounds() const override;

 private:
  DisplayNode* makeGlueButton();
  // Rewrites the inner drawing to the element's size after a size change.
  void rescaleInnerDrawing();
  // Makes the glue button container and its buttons where the view has them but has not
  // made them yet (a view drawing on demand makes them when they are shown or asked for).
  void ensureGlueButtons();
  void makeGlueButtons();
  void setGlueVisible(bool visible);
  void fitLabel();
  // The label across the whole width of a w x h view, centred vertically.
  void layoutLabel(double w, double h);

  QPointer<DisplayNode> glueButtonSprite;
  bool _isGraphicsRedrawn = false;
  QPointer<DisplayNode> shBG;
  bool _isOverlap = false;
  QPointer<DisplayNode> btnGlue;
  int draws_ = 0;
  // The draw that setCoordinatesForCreation left to the first layout is still to come.
  bool creationDrawPending_ = false;
  bool boolGluePointsVisible = false;
  std::vector<DisplayNode*> _arrGlueButtons;
  // The first drawing's document writes are done, its drawing waits for the first paint.
  bool preparedDraw_ = false;
  // The prepared first drawing found hasText: the label is made when the view draws.
  bool textFieldPending_ = false;
  // The prepared first drawing read the glue points; the first real drawing does not again.
  bool gluePrepared_ = false;
  // The glue buttons as the view has them, made or not: whether there is a container, its
  // visibility and each button's position.
  bool glueExists_ = false;
  bool glueVisible_ = false;
  std::vector<QPointF> dotPos_;
};

}  // namespace svg
