/*
 * Turns a row chosen in a six-row list into new x or y values for the selected shapes and free
 * connectors. The list's change listener passes the row's key to align(), which gathers the
 * eligible views, reads each element into an AlignObject, lets alignChanges() compute one change
 * per object and runs them as a single operation. The arithmetic in alignChanges() touches neither
 * widgets nor the editor, so it can be called on its own. The list pointer is set by
 * createChildren() and cleared by removeAllItems(), and the listener methods work through it.
 */
#include "properties/AlignProperties.h"

#include "components/KVDisplayUtils.h"
#include "components/framework/Lists.h"
#include "model/constants/Constants.h"
#include "model/constants/KVEventConstants.h"
#include "platform/NumberText.h"
#include "skins/ItemRenderers.h"
#include "view/Editor.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <memory>

namespace properties {

using model::Constants;

AlignObject AlignObject::fromElement(const pugi::xml_node& e) {
  auto num = [&](const char* name) { return platform::parseNumber(e.attribute(name).as_string()); };
  // Reads the covered box attribute and falls back to the plain one when the first is absent or
  // empty. With x="30" and no actualX, boxX becomes 30.
  auto pick = [&](const char* actual, const char* plain) {
    const std::string a = e.attribute(actual).as_string();
    return a.empty() ? num(plain) : platform::parseNumber(a);
  };
  AlignObject o;
  o.x = num("x");
  o.y = num("y");
  o.width = num("width");
  o.height = num("height");
  o.boxX = pick("actualX", "x");
  o.boxY = pick("actualY", "y");
  o.boxW = pick("actualW", "width");
  o.boxH = pick("actualH", "height");
  return o;
}

// Works in two passes: the first finds the common box of all covered boxes, the second places each
// object against it. The result has one entry per object in input order, which lets align() pair
// changes with views by position.
std::vector<operations::AlignChange> alignChanges(const std::string& option, const std::vector<AlignObject>& objects) {
  std::vector<operations::AlignChange> out;
  if (objects.empty()) return out;
  double L = 0, T = 0, R = 0, B = 0;
  bool first = true;
  for (const AlignObject& o : objects) {
    // A negative size means the box extends left of or above its reference point, so the true edge
    // is found first. boxX 50 with boxW -40 covers 10 to 50, giving left 10 and right 50.
    const double left = o.boxW < 0 ? o.boxX + o.boxW : o.boxX;
    const double top = o.boxH < 0 ? o.boxY + o.boxH : o.boxY;
    const double right = left + std::abs(o.boxW), bottom = top + std::abs(o.boxH);
    // The first object seeds the bounds; starting from the zeros would pull the common box towards
    // the origin.
    if (first) {
      L = left, T = top, R = right, B = bottom;
      first = false;
    } else {
      L = std::min(L, left), T = std::min(T, top), R = std::max(R, right), B = std::max(B, bottom);
    }
  }
  const double BW = R - L, BH = B - T;
  for (const AlignObject& o : objects) {
    const double W = o.width, H = o.height;
    operations::AlignChange c;
    if (option == Constants::STR_ALIGN_LEFT) {
      // An object with negative width has its x on its right edge, so x must lie a full width
      // inside the left bound. With L 10 and W -40, x becomes 50 and the object covers 10 to 50.
      c = {Constants::PROP_X, W < 0 ? L + std::abs(W) : L};
    } else if (option == Constants::STR_ALIGN_CENTER) {
      // The signed width makes one formula serve both directions. With L 0 and BW 100, W 40 gives
      // x 30 and W -40 gives x 70; both cover 30 to 70.
      c = {Constants::PROP_X, L + BW / 2 - W / 2};
    } else if (option == Constants::STR_ALIGN_RIGHT) {
      c = {Constants::PROP_X, W < 0 ? L + BW : L + BW - W};
    } else if (option == Constants::STR_ALIGN_TOP) {
      c = {Constants::PROP_Y, H < 0 ? T + std::abs(H) : T};
    } else if (option == Constants::STR_ALIGN_MIDDLE) {
      c = {Constants::PROP_Y, T + BH / 2 - H / 2};
    } else if (option == Constants::STR_ALIGN_BOTTOM) {
      c = {Constants::PROP_Y, H < 0 ? T + BH : T + BH - H};
    } else {
      // An unmatched key drops the whole result, and align() then runs no operation.
      return {};
    }
    out.push_back(c);
  }
  return out;
}

// The second string of each entry is the key that travels through the list item's "data" to
// align(), so it must equal one of the constants compared in alignChanges().
const std::vector<AlignProperties::Option>& AlignProperties::options() {
  static const std::vector<Option> v = {{"Left", "Align Left", "icon_align_left"},
                                        {"Center", "Align Center", "icon_align_center"},
                                        {"Right", "Align Right", "icon_align_right"},
                                        {"Top", "Align Top", "icon_align_top"},
                                        {"Middle", "Align Middle", "icon_align_middle"},
                                        {"Bottom", "Align Bottom", "icon_align_bottom"}};
  return v;
}

AlignProperties::AlignProperties(QWidget* parent) : UIComponent(parent) {
  setName("AlignProperties");
  resize(WIDTH, HEIGHT);
}

void AlignProperties::createChildren() {
  list_ = new components::List();
  list_->setName("alignOptions");
  // A bare list (no skin): no border, nothing behind the rows, all six rows whole.
  list_->setItemRenderer([] { return new skins::PropertyItemRenderer; });
  platform::Array items;
  for (const Option& o : options()) items.push_back(platform::Record{{"label", o.label}, {"data", o.key}, {"icon", o.icon}});
  list_->setDataProvider(items);
  list_->setGeometry(5, 5, WIDTH - 10, HEIGHT - 10);
  list_->scroller()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->scroller()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->scroller()->setStyleSheet("background: transparent; border: none;");
  addChild(list_);
  list_->setGeometry(5, 5, WIDTH - 10, HEIGHT - 10);
  setFilters({platform::ui::Filter::dropShadow(5, 90, 0x000000, 0.85, 15, 15)});
}

void AlignProperties::updateDisplayList(double w, double h) {
  graphics().clear();
  // The 2-pixel outline is centred on its path, so the rectangle is inset by 1 to keep the stroke
  // within the bounds: at width 95 the path runs from 1 to 94 and the stroke from 0 to 95.
  graphics().lineStyle(2, 0xFFFFFF, 1);
  graphics().beginFill(0x292929, 1);
  graphics().drawRoundRect(1, 1, w - 2, h - 2, 16, 16);
  graphics().endFill();
  graphics().noLine();
  update();
}

void AlignProperties::addEvents() {
  // Makes sure createChildren() has run, since the listener is attached to list_; on an
  // initialised panel it does nothing.
  initialize();
  list_->addEventListener(components::List::EVENT_CHANGE, [this](platform::Event&) {
    const platform::Value item = list_->selectedItem();
    // A change that leaves no row selected is ignored.
    if (!item.isNone()) align(item.get("data").toText());
  }, this);
}

void AlignProperties::removeEvents() {
  if (list_) list_->removeEventListeners(this);
}

void AlignProperties::removeAllItems() {
  // Listeners go first because removeEvents() needs list_; clearing the pointer afterwards turns a
  // later removeEvents() into a no-op.
  removeEvents();
  list_ = nullptr;
  components::KVDisplayUtils::removeAllItems(this);
}

void AlignProperties::align(const std::string& key) {
  const view::Views* frame = view::TransformTool::instance().targets();
  const view::Views* handles = view::ConnectorSelector::instance().targets();
  // The transform frame's targets win; the connector handles count only when the frame has none.
  const view::Views* objects = frame && !frame->empty() ? frame : handles;
  view::Views eligible;
  std::vector<AlignObject> boxes;
  if (objects) {
    for (view::ElementView* v : *objects) {
      pugi::xml_node e = v->xmlData();
      bool ok = v->isShapeView();
      if (v->isConnectorView())
        ok = std::string(e.attribute("startShapeID").as_string()).empty() &&
             std::string(e.attribute("endShapeID").as_string()).empty();
      if (!ok) continue;
      // Both vectors grow together, so entry i of boxes, and later of the changes, belongs to
      // entry i of eligible.
      eligible.push_back(v);
      boxes.push_back(AlignObject::fromElement(e));
    }
  }
  std::vector<operations::AlignChange> changes = alignChanges(key, boxes);
  if (!changes.empty()) {
    view::Editor& canvas = view::Editor::instance();
    auto op = std::make_shared<operations::AlignPropertyChangeOperation>(canvas, canvas.getSelectedAssetsID(eligible),
                                                                         std::move(changes));
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
  }
  // Sent even when nothing was eligible or the key was unknown, so a choice always asks for the
  // pop-up to be closed.
  dispatchEvent(model::KVEventConstants::EVENT_CLOSE);
}

}  // namespace properties
