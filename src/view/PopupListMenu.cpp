/*
 * Builds the pick menu's widgets from the rows and mode set beforehand and turns taps into events
 * for the owner. createChildren() reads both once, fills the tile list, adds the buttons in
 * replace mode and ends with addEvents(), which wires whatever exists by then. A tile tap goes
 * through onTile() and carries the library row out. A button calls the canvas directly and reports
 * the close afterwards. removeAllItems() undoes the wiring before it lets the widgets go.
 */
#include "view/PopupListMenu.h"

#include "components/KVDisplayUtils.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"

#include <QListWidget>
#include <QScroller>

namespace view {

namespace {

// Edge of a square tile in pixels. The list's width, grid and item hints follow it, but the list's
// height, the button places and the sizes in the header are plain numbers that have to be changed
// along with it.
constexpr int kTile = 52;

// The tile list. The view's own wrapping puts a tile on the next row unless it ends short of
// the viewport's last pixel, so two 52-pixel tiles would never share a 104-pixel row; the
// viewport reaches a little beyond the list's right edge (clipped) to keep them together.
class TileList : public QListWidget {
 public:
  explicit TileList(QWidget* parent) : QListWidget(parent) { setViewportMargins(0, 0, -kSlack, 0); }
  static constexpr int kSlack = 4;
};

}  // namespace

PopupListMenu::PopupListMenu(Editor& canvas, QWidget* parent) : platform::ui::UIComponent(parent), canvas_(canvas) {
  setName("PopupListMenu");
}

PopupListMenu::~PopupListMenu() = default;

void PopupListMenu::createChildren() {
  listControls_ = new TileList(this);
  listControls_->setObjectName("listControls");
  // Two tiles make 104 pixels, which with 3 on either side fill the menu's 110. The height of 260
  // shows five rows of 52 and ends at 263, leaving 3 pixels of the 266 in normal mode.
  listControls_->setGeometry(3, 3, 2 * kTile, 260);
  listControls_->setViewMode(QListView::IconMode);
  listControls_->setFlow(QListView::LeftToRight);
  listControls_->setWrapping(true);
  listControls_->setResizeMode(QListView::Adjust);
  listControls_->setMovement(QListView::Static);
  listControls_->setGridSize(QSize(kTile, kTile));
  listControls_->setSpacing(0);
  listControls_->setUniformItemSizes(true);
  listControls_->setIconSize(QSize(40, 40));
  listControls_->setFrameShape(QFrame::NoFrame);
  listControls_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listControls_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listControls_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  listControls_->setSelectionMode(QAbstractItemView::SingleSelection);
  listControls_->setStyleSheet(
      "QListWidget { background: transparent; outline: none; }"
      "QListWidget::item { border: none; padding: 0px; margin: 0px; }"
      "QListWidget::item:selected, QListWidget::item:pressed { background: #5EBC3A; }");
  // Both scroll bars are off, so dragging on the viewport is how a touch user reaches the rows
  // below the fifth.
  QScroller::grabGesture(listControls_->viewport(), QScroller::TouchGesture);
  // The rows are read here only: setXmlComponents() called later leaves the tiles as they are. The
  // list widget owns the items added to it.
  for (pugi::xml_node row : xmlComponents_) {
    auto* item = new ControlItem(row);
    item->setSizeHint(QSize(kTile, kTile));
    listControls_->addItem(item);
  }
  listControls_->show();
  if (mode_ == MODE_REPLACE) {
    btnDuplicate_ = components::KVDisplayUtils::createButton("Duplicate", 104, 40);
    btnDuplicate_->setObjectName("btnDuplicate");
    btnDuplicate_->setStyleName("ListMenuButton");
    btnDelete_ = components::KVDisplayUtils::createButton("Delete", 104, 40);
    btnDelete_->setObjectName("btnDelete");
    btnDelete_->setStyleName("ListMenuButton");
    addChild(btnDuplicate_);
    addChild(btnDelete_);
    // The list ends at 263. Duplicate spans 265 to 305 and Delete 308 to 348, which leaves 3
    // pixels of the replace height of 351.
    btnDuplicate_->move(3, 265);
    btnDelete_->move(3, 308);
  }
  addEvents();
}

void PopupListMenu::updateDisplayList(double w, double h) {
  UIComponent::updateDisplayList(w, h);
  auto& g = graphics();
  g.clear();
  g.lineStyle(1, 0x5EBC3A, 1);
  g.beginFill(0x94E774, 0.8);
  // The half-pixel inset keeps the one-pixel outline inside the menu: at width 110 its centre runs
  // from 0.5 to 109.5.
  g.drawRoundRect(0.5, 0.5, w - 1, h - 1, 10);
  g.endFill();
  update();
}

void PopupListMenu::addEvents() {
  // A second call must not connect twice, or one tap would report twice. Before the children exist
  // the call does nothing and leaves listening_ false, so that createChildren() can still wire
  // them.
  if (listening_ || !listControls_) return;
  listening_ = true;
  connect(listControls_, &QListWidget::itemClicked, this, [this] { onTile(); });
  // Both buttons act on the selection, then the menu closes.
  auto actAndClose = [this](components::Button* button, void (Editor::*act)()) {
    Editor* canvas = &canvas_;
    return button->addEventListener(
        EVENT_CLICK,
        [this, canvas, act](platform::Event&) {
          (canvas->*act)();
          // Reported last, because the owner closes the menu on this event and the action has to
          // have run on the selection by then.
          dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_CLOSE));
        },
        this);
  };
  if (btnDuplicate_) duplicateId_ = actAndClose(btnDuplicate_, &Editor::doDuplicate);
  if (btnDelete_) deleteId_ = actAndClose(btnDelete_, &Editor::doDelete);
}

void PopupListMenu::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  if (listControls_) disconnect(listControls_, &QListWidget::itemClicked, this, nullptr);
  if (btnDuplicate_) btnDuplicate_->removeEventListener(EVENT_CLICK, duplicateId_);
  if (btnDelete_) btnDelete_->removeEventListener(EVENT_CLICK, deleteId_);
}

void PopupListMenu::removeAllItems() {
  // Has to come first, as removeEvents() reaches the widgets through the pointers cleared below.
  removeEvents();
  for (QWidget* w : std::initializer_list<QWidget*>{listControls_, btnDuplicate_, btnDelete_}) {
    if (!w) continue;
    w->hide();
    // Deferred because this may run inside a click handler of one of these very widgets; hiding
    // them makes them vanish at once.
    w->deleteLater();
  }
  listControls_ = nullptr;
  btnDuplicate_ = nullptr;
  btnDelete_ = nullptr;
}

void PopupListMenu::onTile() {
  auto items = listControls_->selectedItems();
  // A clicked tile is normally the selected one; the current item stands in when the selection is
  // empty.
  QListWidgetItem* item = items.isEmpty() ? listControls_->currentItem() : items.front();
  if (!item) return;
  // The cast holds because createChildren() puts nothing but ControlItem into the list.
  pugi::xml_node entry = static_cast<ControlItem*>(item)->shape();
  dispatchEvent(model::UIEvent(model::KVDiagramEventConstants::EVENT_MENU_ITEM_SELECTED, false, false, entry));
}

}  // namespace view
