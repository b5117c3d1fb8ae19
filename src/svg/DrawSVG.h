#pragma once

// The element view base: a view on the canvas bound to one page element of the open
// document. It holds the element node itself (never a copy), so every write made through
// the view changes the document at once. It lays itself out from position records, writes
// the property panels' changes into the element and restyles the element's inner drawing,
// draws object trees of the SVG reader (through the element renderer), and owns the label
// editor with its editing cycle and the "labelUpdated" event. Every view tells of its changes
// through one notice (changeObserver), and its Qt item type marks it as an element view.
//
// Subclasses draw in drawShape(): the shape view renders the element's SVG, the connector
// view draws its route.
//
// Life cycle: made with the creation-default properties, bound (setXmlData), sized and
// placed; when it first enters a scene, createChildren() runs once (reads the element's
// whole-number position and size, refresh, listens for double taps) and a later frame
// dispatches "creationComplete".

#include "platform/EventDispatcher.h"
#include "platform/Value.h"
#include "svg/DisplayNode.h"
#include "svg/ElementBox.h"
#include "svg/LabelItem.h"
#include "svg/SVGNode.h"

#include <pugixml.hpp>

#include <QPointer>

#include <cmath>
#include <functional>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace svg {

class DrawSVG : public DisplayNode, public platform::EventDispatcher {
  Q_OBJECT
 public:
  static inline const std::string EVENT_CREATION_COMPLETE = "creationComplete";

  // The creation-default properties (attribute name to value) are applied once to the
  // inner drawing at the first draw; an empty record for elements that carry their own.
  explicit DrawSVG(platform::Record creationProperties = {}, QGraphicsItem* parent = nullptr);
  ~DrawSVG() override;

  // ---- Item type ----------------------------------------------------------------------
  // Every element view's Qt item type lies in [Type, LastType]; the shape view and the
  // connector view have one each. qgraphicsitem_cast<DrawSVG*> (specialised below for the
  // range) then finds an element view among the scene's items without a dynamic_cast.
  enum : int {
    Type = QGraphicsItem::UserType + 0x5200,
    ShapeViewType = Type + 1,
    ConnectorViewType = Type + 2,
    LastType = Type + 0xFF
  };
  int type() const override { return Type; }
  static bool isElementViewType(int itemType) { return itemType >= Type && itemType <= LastType; }
  bool isShapeView() const { return type() == ShapeViewType; }
  bool isConnectorView() const { return type() == ConnectorViewType; }

  // ---- Change notice --------------------------------------------------------------------
  // What a change of a view may have touched (a notice carries one or more of them).
  enum Change : unsigned {
    // Its element may have been written (box, lock, glue, kind): whoever keeps what it read
    // of the element reads it again.
    ElementChanged = 1u,
    // Where it stands or how far its drawing may reach.
    ReachChanged = 2u,
    // It is being destroyed (it still hangs where it stood).
    Destroyed = 4u,
  };
  // The views' one change notice: the canvas listens while it exists (its page index and
  // the culling of its paints).
  static inline std::function<void(DrawSVG& view, unsigned changes)> changeObserver;
  void noticeChange(unsigned changes) {
    if (changeObserver) changeObserver(*this, changes);
  }

  // ---- Binding ------------------------------------------------------------------------
  // The element's kind, "shape" or "connector" (QGraphicsItem::type() is the item type).
  const std::string& getType() const { return type_; }
  // The element's kv:id (the view's display name).
  std::string id() const { return name(); }
  void setType(const std::string& type) { type_ = type; }
  pugi::xml_node xmlData() const { return _xmlData; }
  // Binds the element: display name from its kv:id, type from its type attribute.
  virtual void setXmlData(pugi::xml_node element);
  // Replaces the element's inner content, keeping its own label (shape replace).
  void updateXMLChildren(const std::vector<pugi::xml_node>& nodes);

  // ---- View properties ----------------------------------------------------------------
  int strokeWidth() const { return _strokeWidth; }
  // A number, or a text read as one (a fraction is cut off; no number gives 0).
  virtual void setStrokeWidth(const platform::Value& value);
  std::uint32_t strokeColor() const { return _strokeColor; }
  // A colour number, or a text read as one ("0xFF0000", "16711680"; no number gives 0).
  virtual void setStrokeColor(const platform::Value& value);
  bool isEditable() const { return _isEditable; }
  void setIsEditable(bool editable);
  // Sets the view property of that name (what setKVProperty does after writing the
  // attribute). Subclasses add their own names; false for a name the view does not have.
  virtual bool setViewProperty(const std::string& name, const platform::Value& value);

  // True while the label is being edited; the canvas leaves the view alone meanwhile.
  bool isTextSelected = false;
  // Glue-match records of a connector's start and end, written by the canvas.
  platform::Record paddedObjectFirst;
  platform::Record paddedObjectSecond;
  // Properties without effect.
  std::string styleValue;
  int strokeAlpha = 0;

  // ---- Component geometry (page units; x and y are the item's position) ----------------
  double width() const { return width_; }
  double height() const { return height_; }
  void setWidth(double w);
  void setHeight(double h);
  // The size the canvas measures the view by: its width and height, or for a connector its
  // signed extent, which reads 0 while it is no number.
  virtual double boxWidth() const { return width_; }
  virtual double boxHeight() const { return height_; }
  // Runs a pending layout pass now (otherwise it runs at the next frame).
  void validateNow();
  bool isCreated() const { return created_; }
  // Runs once, right before the view reports "creationComplete" (the canvas's own step of
  // the report; hooks run in the order they were given, before the event's listeners).
  void whenCreationCompletes(std::function<void()> hook) { creationHooks_.push_back(std::move(hook)); }

  // ---- Drawing on demand ----------------------------------------------------------------
  // A view the canvas builds for a page makes everything its first drawing writes into the
  // document when it enters the scene, but draws only when it is about to be painted or
  // something reads what it draws (its children, label, bounds for a selection, a hit test).
  void setDrawsOnDemand(bool onDemand) { drawsOnDemand_ = onDemand; }
  bool drawsOnDemand() const { return drawsOnDemand_; }
  bool isDrawPending() const { return drawPending_; }
  // Draws a view that still has to draw; nothing for one that has drawn.
  void ensureDrawn();
  // The union of the view's own drawing and every descendant's, cached: a change of any of
  // them calls contentBoundsChanged(). A view still to draw reports its element box grown
  // by a margin for strokes, arrowheads and the label.
  QRectF boundingRect() const override;
  // What a drawing of an element with this box (normalized, in page units) may reach beyond it:
  // strokes, arrowheads and a label taller than the box. A view still to draw reports it.
  static QRectF reachOfBox(const QRectF& box);
  // The area the drawing covers, children included, in view coordinates (drawn first).
  QRectF drawnBounds() {
    ensureDrawn();
    return boundingRect() | childrenBoundingRect();
  }
  // Tells the scene that the drawn area changed and recomputes it at the next use.
  void contentBoundsChanged();
  // The view takes a touch on its own drawing or where a visible descendant that takes
  // touches is hit (the scene then looks into the subtree, which lies within the view's
  // bounds). A view still to draw draws first.
  bool contains(const QPointF& point) const override;
  // Likewise for an area: the view meets it where its own shape or a visible descendant
  // that takes touches meets it.
  bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode = Qt::IntersectsItemShape) const override;

  // ---- Element attributes --------------------------------------------------------------
  std::string getKVProperty(const std::string& name) const;
  std::string getKVTextProperty(const std::string& name) const { return getKVProperty(name); }
  virtual void setKVProperty(const std::string& name, const platform::Value& value);
  virtual void setKVTextProperty(const std::string& name, const platform::Value& value);
  // Writes a fill or stroke attribute, restyles the inner drawing and redraws.
  void setKVFillProperty(const std::string& name, const platform::Value& value, const std::string& styleKind);

  // ---- Position and size (records with any of x, y, w, h: numbers or number texts) ------
  void setCoordinatesWithoutRedraw(const platform::Record& box);
  virtual void setCoordinates(const platform::Record& box, bool dragging = false);
  // As setCoordinates for a view about to enter the canvas: a view that can leaves the
  // drawing to its first layout there.
  virtual void setCoordinatesForCreation(const Box& box);
  // The same three from a box in page units.
  void setBox(const Box& box, bool dragging = false);
  void setBoxWithoutRedraw(const Box& box);
  // For a view the canvas places: it draws when first painted or read, not here and again
  // when it enters the page.
  void setBoxForCreation(const Box& box);

  // ---- Inner drawing restyling --------------------------------------------------------
  // `value` is a colour number or text for "fill"/"stroke", a list of two colours for
  // "gradientFill", a list of stop opacities for "stop-opacity", else a text or number.
  void changeFillStyles(const std::string& styleKind, const platform::Value& value, bool redraw = false);
  // Applies creation-default or replacement properties without drawing, then clears the
  // pending creation defaults (not for "Notes" and "ImportantNote").
  void applyEditorSelectionStyles(const platform::Record& props);
  const platform::Record& creationProperties() const { return objSelectionProps; }

  // ---- Renderer ------------------------------------------------------------------------
  // A length text in user units; axis "width", "height" or anything else for the diagonal.
  double getUserUnit(const std::string& text, const std::string& axis) const;

  // ---- Label -----------------------------------------------------------------------------
  virtual void addTextField();
  virtual void updateText(const std::string& text);
  // The label (none before the first need of one; a view still to draw draws first); while it
  // is edited, its editor.
  LabelItem* labelTextArea() const {
    const_cast<DrawSVG*>(this)->ensureDrawn();
    return userTextField;
  }
  LabelTextArea* labelEditor() const { return userTextField ? userTextField->editor() : nullptr; }
  // Starts label editing as a double tap does (the canvas forwards its double taps here).
  void beginLabelEditing() { mouseDoubleClickHandler(); }
  // The same for a view on the canvas: nothing before the view is created; a view still to
  // draw draws first, for the label is edited where the view draws it.
  void startLabelEditing();
  // Runs fn with the new text whenever a label edit ends with a changed text ("labelUpdated").
  void whenLabelUpdated(std::function<void(const std::string&)> fn);

  // ---- Teardown ------------------------------------------------------------------------
  // Removes (and deletes) every display child, first to last.
  virtual void removeAllItems();
  // The canvas let go of the view's page, whose document goes right after: the view only
  // waits to be freed. Its deferred work, label hooks and first drawing are dropped.
  void retire();

  // Unused by the editor, kept for completeness: a bitmap of the drawing node one pixel
  // larger than it, and an SVG copy of the element with its rich-text runs as text.
  QImage getBmpdData() const;
  // A deep copy of the element (held by the returned document) in which every
  // "lumexrichtext" child has become an SVG text element in the inner groups (the outer
  // group for a "TextField"), placed at x and at the view's height minus y.
  std::unique_ptr<pugi::xml_document> exportToSVG(double x, double y) const;

 protected:
  virtual void createChildren();
  virtual void addEditEvents();
  virtual void removeEditEvents();
  virtual void mouseDoubleClickHandler();
  virtual void drawShape();
  // Makes the document writes of the first drawing without drawing (the rest follows at
  // the first paint); false when the view cannot defer its drawing.
  virtual bool prepareDrawOnDemand() { return false; }
  // Every drawing starts here: the view is no longer waiting for its first paint.
  void drawStarted();
  // Puts the view on the list of views waiting for their first paint.
  void deferDrawing();
  // True while the first drawing runs because the view is painted or read, not because a
  // change asked for it.
  bool isDrawingOnDemand() const { return drawingOnDemand_; }
  // What the view draws beyond its children (in view coordinates); empty by default.
  virtual QRectF extraContentBounds() const { return {}; }
  void subtreeGeometryChanged() override { contentBoundsChanged(); }
  void ensureContent() const override { const_cast<DrawSVG*>(this)->ensureDrawn(); }
  virtual void refresh(const platform::Record& box);
  // The framework's layout pass, after the size changed.
  virtual void updateDisplayList(double w, double h);
  void invalidateDisplayList();
  // Hooks after and before each change of the label text.
  virtual void changeTextInput();
  virtual void changingTextInput();
  virtual void focusOutText();

  // The layout step shared by refresh and setCoordinatesWithoutRedraw.
  void layout(const platform::Record& box);
  void writeCoordinates(const platform::Record& box);
  // The same from a box of numbers (the creation path, which never holds number texts).
  void layout(const Box& box);
  void writeCoordinates(const Box& box);
  // Writes the texts given (x, y, width, height) into the element's box attributes.
  void writeBoxTexts(const std::optional<std::string> (&texts)[4]);
  static platform::Record boxRecord(const Box& box);

  // Draws the node into the target with the element renderer (svg/ElementRenderer.h) and
  // returns the target (none for a kind it does not handle). svg_object must hold the root of
  // the same tree; the font size and view box carry over to the next drawing.
  DisplayNode* visit(SVGNode& node, DisplayNode* target);

  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  // Text of a value as attributes hold it: numbers in the documents' number form.
  static std::string valueText(const platform::Value& value);

  // Guarded pointers: they become null when removeAllItems deletes the children.
  QPointer<DisplayNode> shapeDrawing;
  // The label, drawn without an editor of its own; it holds one only while it is edited.
  QPointer<LabelItem> userTextField;
  SVGNodePtr svg_object;
  QPointer<DisplayNode> drawingSprite;
  double currentFontSize = std::numeric_limits<double>::quiet_NaN();
  ViewBox currentViewBox;
  pugi::xml_node _xmlData;
  double oldWidth = 0;
  double oldHeight = 0;
  bool isEditRequired = false;
  bool _isEditable = false;
  std::string type_;
  int _strokeWidth = 0;
  std::uint32_t _strokeColor = 0;
  platform::Record objSelectionProps;

 private:
  void restyleWalk(const std::string& styleKind, const platform::Value& value);
  std::uint32_t elementFill() const;
  void detachLabelHooks();
  void startListening();

  // The layout pass, the hooks and the "creationComplete" report of every view of one batch
  // (the views that entered a scene for the same frame), in the order they entered.
  static void completeCreations(const std::vector<QPointer<DrawSVG>>& views);
  // The layout passes of the views that asked for one at the same frame.
  static void runLayouts(const std::vector<QPointer<DrawSVG>>& views);

  // The view moved, changed size or changed parent while it waits for its first paint. The
  // canvas hears of changes in a scene, and of every entry to or exit from one (`always`).
  void pendingPlaceChanged(bool always = false);
  QRectF pendingBounds() const;
  QRectF computeContentBounds() const;

  double width_ = 0;
  double height_ = 0;
  mutable QRectF contentBounds_;
  mutable QRectF pendingBox_;
  mutable bool pendingBoxStale_ = true;
  mutable bool contentBoundsStale_ = true;
  bool drawsOnDemand_ = false;
  bool drawPending_ = false;
  bool drawingOnDemand_ = false;
  bool created_ = false;
  bool listening_ = false;
  bool layoutPending_ = false;
  bool retired_ = false;
  int renderDepth_ = 0;
  std::vector<std::function<void()>> creationHooks_;
};

}  // namespace svg

// qgraphicsitem_cast matches one item type exactly; an element view is any of the range.
template <>
inline svg::DrawSVG* qgraphicsitem_cast<svg::DrawSVG*>(QGraphicsItem* item) {
  return item && svg::DrawSVG::isElementViewType(item->type()) ? static_cast<svg::DrawSVG*>(item) : nullptr;
}
template <>
inline const svg::DrawSVG* qgraphicsitem_cast<const svg::DrawSVG*>(const QGraphicsItem* item) {
  return item && svg::DrawSVG::isElementViewType(item->type()) ? static_cast<const svg::DrawSVG*>(item) : nullptr;
}
