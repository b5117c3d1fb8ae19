// The long press on a shape: the shape pick menu beside the held shape, the replace of the
// shape by the picked component, and opening, placing and closing the menu (which also serves
// the add-next menu of connector drawing).

#include "view/LongPressMenu.h"

#include "view/Editor.h"

#include "components/framework/Controls.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Xml.h"
#include "platform/ui/PopUpManager.h"
#include "view/GlueGeometry.h"
#include "view/ModelAccess.h"
#include "view/PopupListMenu.h"
#include "view/ViewAccess.h"
#include "view/events/LongClick.h"

#include <array>

namespace view {

namespace {

// The style attributes that a replaced shape keeps.
constexpr std::array<const char*, 11> kCarriedOver{"fill",       "fill-opacity", "isGradientFill", "stroke",
                                                   "stroke-width", "fontWeight",   "fontStyle",      "textDecoration",
                                                   "color",      "fontSize",     "textAlign"};

std::string text(pugi::xml_node n, const char* name) { return n.attribute(name).as_string(); }

}  // namespace

LongPressMenu::LongPressMenu(Editor& canvas) : canvas_(canvas), longClickHelper_(std::make_unique<LongClick>()) {}

LongPressMenu::~LongPressMenu() { closeMenu(); }

void LongPressMenu::reset() { longClickHelper_->reset(); }

void LongPressMenu::start(ElementView* held) { longClickHelper_->start(held); }

ElementView* LongPressMenu::uiSelectedControl() const { return uiSelectedControl_.data(); }

void LongPressMenu::clear() {
  uiSelectedControl_ = nullptr;
  if (longClickHelper_->targetLongClick()) reset();
}

bool LongPressMenu::forget(ElementView* v) {
  if (longClickHelper_->targetLongClick() == v) reset();
  return uiSelectedControl_ == v;
}

void LongPressMenu::attach(bool attach) {
  if (attach == isLongClickEvent_) return;
  isLongClickEvent_ = attach;
  if (attach)
    longClickId_ = longClickHelper_->addEventListener(
        LongClickEvent::EVENT_LONG_CLICK,
        [this](platform::Event& e) { onLongClick(qgraphicsitem_cast<ElementView*>(static_cast<LongClickEvent&>(e).targetLongClick)); }, this);
  else
    longClickHelper_->removeEventListener(LongClickEvent::EVENT_LONG_CLICK, longClickId_);
}

PopupListMenu* LongPressMenu::openListPopup(const std::string& mode, int height) {
  canvas_.removeListPopup();
  auto* menu = new PopupListMenu(canvas_);
  menu->setMode(mode);
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node s : model_access::components().children()) rows.push_back(s);
  menu->setXmlComponents(std::move(rows));
  popupListMenu_ = menu;
  menu->resize(PopupListMenu::WIDTH, height);
  platform::ui::PopUpManager::addPopUp(menu, &canvas_, false);
  menu->addEventListener(model::KVEventConstants::EVENT_CLOSE,
                         [this](platform::Event&) { canvas_.removeListPopup(); }, this);
  platform::ui::PopUpManager::setOutsidePressHandler(menu, [this](QWidget*) { canvas_.removeListPopup(); });
  return menu;
}

void LongPressMenu::placeListPopup(platform::Point canvasPoint) {
  if (!popupListMenu_) return;
  QWidget* viewport = canvas_.viewport();
  // Canvas units are the viewport's pixels; the menu lives on the application root.
  QWidget* root = popupListMenu_->parentWidget();
  QPoint origin;
  if (root && root->isAncestorOf(viewport))
    origin = viewport->mapTo(root, QPoint(0, 0));
  else if (root)
    origin = root->mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0)));
  popupListMenu_->move(static_cast<int>(canvasPoint.x) + origin.x(), static_cast<int>(canvasPoint.y) + origin.y() + 5);
  popupListMenu_->raise();
}

void LongPressMenu::onLongClick(ElementView* held) {
  // The held shape may have left the page while the finger was down.
  if (!held || !canvas_.isOnPage(held)) return;
  uiSelectedControl_ = held;
  xmlSelectedShape_ = held->xmlData();
  PopupListMenu* menu = openListPopup(PopupListMenu::MODE_REPLACE, PopupListMenu::REPLACE_HEIGHT);
  menu->addEventListener(
      model::KVDiagramEventConstants::EVENT_MENU_ITEM_SELECTED,
      [this](platform::Event& e) { updateShape(e.data().toXml()); }, this);
  // A locked shape is neither duplicated nor deleted, as the edit toolbar has it (nor replaced:
  // updateShape keeps it).
  if (canvas_.isTargetLocked(held)) {
    for (components::Button* b : {menu->btnDuplicate(), menu->btnDelete()})
      if (b) b->setEnabled(false);
  }
  const double z = canvas_.zoomPage();
  const platform::Point o = canvas_.pagePosition();
  const double x = held->x(), y = held->y(), w = held->boxWidth();
  const double W = canvas_.viewport()->width(), H = canvas_.viewport()->height();
  double px = (x + w) * z + o.x, py = y * z + o.y;
  if (px + PopupListMenu::WIDTH > W)
    px = px - w * z - PopupListMenu::WIDTH;
  else
    px += 20;
  if (py + PopupListMenu::REPLACE_HEIGHT > H) py = H - PopupListMenu::REPLACE_HEIGHT;
  placeListPopup({px, py});
}

void LongPressMenu::updateShape(pugi::xml_node entry) {
  ElementView* s = uiSelectedControl_.data();
  pugi::xml_node current = s ? s->xmlData() : pugi::xml_node();
  pugi::xml_node drawing = entry ? canvas_.copyLibraryShape(entry.attribute("name").as_string()) : pugi::xml_node();
  // Without the held shape or a drawing of the picked kind there is nothing to swap.
  // A locked shape keeps its kind.
  if (!s || !current || !drawing || !canvas_.isOnPage(s) || canvas_.isTargetLocked(s) || !Operations::get()) {
    canvas_.removeListPopup();
    return;
  }
  const double w0 = drawing.attribute("width").as_double(), h0 = drawing.attribute("height").as_double();
  const std::string sw = text(current, "width"), sh = text(current, "height");
  const double w = glue::num(sw), h = glue::num(sh);
  canvas_.buildShapeSource(drawing, {glue::num(text(current, "x")), glue::num(text(current, "y"))});
  model::kv::setId(drawing, s->id());
  pugi::xml_node t = canvas_.scratchCopy(drawing);
  if (w0 > 0 && h0 > 0) va::rescaleDrawing(t, w0, h0, w, h);
  platform::xml::setAttr(t, "gluepoints", glue::rescaleText(text(drawing, "gluepoints"), w0, h0, w, h));
  platform::xml::setAttr(t, "name", text(drawing, "name"));
  platform::xml::setAttr(t, "width", sw);
  platform::xml::setAttr(t, "height", sh);
  for (const char* a : kCarriedOver) platform::xml::setAttr(t, a, text(current, a));
  OperationPtr op = Operations::get()->shapeChange({s->id()}, t, current);
  op->setUndoable(true);
  op->setCollaboration(true);
  op->doOperation();
  canvas_.removeListPopup();
}

void LongPressMenu::closeMenu() {
  PopupListMenu* menu = popupListMenu_;
  if (!menu) return;
  popupListMenu_ = nullptr;
  // Connector drawing tags its add-next handlers with the canvas.
  menu->removeEventListeners(this);
  menu->removeEventListeners(&canvas_);
  menu->removeEvents();
  menu->removeAllItems();
  platform::ui::PopUpManager::removePopUp(menu);
}

}  // namespace view
