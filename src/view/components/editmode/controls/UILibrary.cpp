/*
 * Builds the shape palette and passes picks to the canvas. The list is filled once from the
 * components library, and a change of its selection runs onPick, which hands the tile's XML node
 * to the canvas. Clearing goes the other way: the list is deselected silently, then the canvas
 * loses its pick. One global pointer holds the single palette, which make must create before
 * instance is used.
 */
#include "view/components/editmode/controls/UILibrary.h"

#include "model/IconDeclaration.h"
#include "model/constants/Constants.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/Tween.h"
#include "view/Editor.h"
#include "view/ModelAccess.h"
#include "view/services/EditorServices.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScroller>
#include <QUrl>

#include <stdexcept>

namespace view {

namespace {

UILibrary* gLibrary = nullptr;

// When a shell exists its answer is final. Without one, a missing Permission object counts as
// permission to edit, but a document must also be open.
bool editPermission() {
  if (auto* shell = Shell::get()) return shell->isEditPermission();
  bool edit = Permission::get() ? Permission::get()->isEdit() : true;
  return edit && model_access::isDocOpen();
}

}  // namespace

ControlItem::ControlItem(pugi::xml_node shape) : shape_(shape) {
  // Only the displayed name is decoded; shape_ keeps the raw attribute, which the canvas uses to
  // look the component up again.
  name_ = platform::fromQString(QUrl::fromPercentEncoding(shape.attribute("name").as_string()));
  iconPath_ = shape.attribute("icon").as_string();
  setToolTip(platform::toQString(name_));
  // The tile shows the icon only; a name without a picture leaves an empty tile that can
  // still be picked.
  if (!iconPath_.empty() && model::IconDeclaration::has(iconPath_)) setIcon(model::IconDeclaration::icon(iconPath_));
  setSizeHint(QSize(52, model::Constants::INT_CONTROL_ICONS_HEIGHT));
}

ControlList::ControlList(QWidget* parent) : QWidget(parent) {
  setObjectName("ControlList");
  setFixedWidth(58);
  listControls_ = new QListWidget(this);
  listControls_->setObjectName("listControls");
  listControls_->setFrameShape(QFrame::NoFrame);
  listControls_->setStyleSheet(
      "QListWidget { background: transparent; outline: none; }"
      "QListWidget::item { border: none; padding: 0px; }"
      "QListWidget::item:selected, QListWidget::item:pressed { background: #5EBC3A; }");
  listControls_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The column scrolls by finger (and wheel); a scroll bar would take the tiles' width.
  listControls_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listControls_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QScroller::grabGesture(listControls_->viewport(), QScroller::TouchGesture);
  listControls_->setIconSize(QSize(40, 40));
  pugi::xml_node lib = model_access::components();
  for (pugi::xml_node s = lib.child("shape"); s; s = s.next_sibling("shape")) listControls_->addItem(new ControlItem(s));
}

void ControlList::resetIndex() {
  // Without the block, clearing the selection would signal onPick, which finds nothing selected
  // and calls back into this reset.
  listControls_->blockSignals(true);
  listControls_->clearSelection();
  listControls_->setCurrentRow(-1);
  listControls_->blockSignals(false);
}

void ControlList::resizeEvent(QResizeEvent*) { listControls_->setGeometry(3, 3, 52, std::max(0, height() - 6)); }

void ControlList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 5, 5);
  p.fillPath(path, QColor(0x94, 0xE7, 0x74, 204));
  p.setPen(QPen(QColor(0x5E, 0xBC, 0x3A), 1));
  p.drawPath(path);
}

const model::SingletonKey& UILibrary::key() {
  static const model::SingletonKey k;
  return k;
}

UILibrary& UILibrary::instance() {
  if (!gLibrary) throw std::logic_error("The palette has not been made for the canvas yet");
  return *gLibrary;
}

UILibrary& UILibrary::make(Editor& canvas) {
  // The constructor stores the new object in gLibrary itself. Once a palette exists, the canvas
  // passed here is ignored.
  if (!gLibrary) new UILibrary(key(), canvas);
  return *gLibrary;
}

bool UILibrary::exists() { return gLibrary != nullptr; }

UILibrary::UILibrary(const model::SingletonKey& k, Editor& canvas) : canvas_(canvas) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use UILibrary.instance");
  gLibrary = this;
  setObjectName("UILibrary");
  uiControlList_ = new ControlList(this);
  uiControlList_->move(45, 20);
  uiControlList_->show();
  // Lets the palette rebuild its mask whenever the list moves, as it does during a slide.
  uiControlList_->installEventFilter(this);
  connect(uiControlList_->list(), &QListWidget::itemSelectionChanged, this, [this] { onPick(); });
}

void UILibrary::setToolBar(QWidget* toolbar) {
  uiPropToolBar_ = toolbar;
  if (toolbar) {
    toolbar->setParent(this);
    toolbar->show();
    // A newly parented toolbar is stacked on top, so the list is lifted above it again.
    uiControlList_->raise();
  }
  layoutPass();
}

void UILibrary::resizeEvent(QResizeEvent*) { layoutPass(); }

QSize UILibrary::sizeHint() const { return QSize(45 + uiControlList_->width(), 600); }

bool UILibrary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == uiControlList_) {
    const QEvent::Type t = event->type();
    if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide) updateMask();
  }
  return QWidget::eventFilter(watched, event);
}

void UILibrary::updateMask() {
  QRegion shown(0, 0, model::Constants::INT_UILIBRARY_WIDTH, height());
  // isVisibleTo asks whether the list would show if the palette did, so the mask is right even
  // before the palette itself is shown.
  if (uiControlList_->isVisibleTo(this)) shown += uiControlList_->geometry();
  setMask(shown);
}

void UILibrary::layoutPass() {
  int h = height();
  // At a height of 600 the list gets 510; starting at y 20, it ends 70 above the bottom.
  uiControlList_->resize(58, std::max(0, h - 90));
  if (uiPropToolBar_) uiPropToolBar_->setGeometry(0, 0, model::Constants::INT_UILIBRARY_WIDTH, h);
  updateMask();
}

void UILibrary::onPick() {
  auto items = uiControlList_->list()->selectedItems();
  if (items.isEmpty()) {
    resetControlListIndex();
    return;
  }
  // The cast holds because ControlList fills its list with ControlItem objects.
  auto* item = static_cast<ControlItem*>(items.front());
  canvas_.setXmlSelectedControl(item->shape());
}

void UILibrary::resetControlListIndex() {
  uiControlList_->resetIndex();
  canvas_.setXmlSelectedControl({});
}

UILibrary::~UILibrary() {
  if (gLibrary == this) gLibrary = nullptr;
}

// Hiding always works, while showing also needs edit permission. A call during a running slide is
// ignored unless it is immediate, in which case the slide is ended first and the list jumps to its
// place.
void UILibrary::showControlList(bool show, bool immediate) {
  bool wanted = show && editPermission();
  if (immediate && effControlList_) {
    effControlList_->end();
    effControlList_.reset();
  }
  if (!uiControlList_ || wanted == uiControlList_->open || effControlList_) return;
  uiControlList_->open = wanted;
  // 45 is the resting place set in the constructor. At -60 the list, 58 wide, ends at x -2, just
  // outside the palette.
  double target = wanted ? 45 : -60;
  if (immediate) {
    uiControlList_->move(static_cast<int>(target), uiControlList_->y());
    return;
  }
  effControlList_ = std::make_unique<platform::ui::Tween>(uiControlList_);
  effControlList_->setDuration(300);
  effControlList_->moveX(wanted ? -60 : 45, target);
  effControlList_->onEnd([this] {
    // Dropped on the next frame: the tween is still sending its end notice.
    platform::Clock::instance().callLater([this] {
      // By the next frame an immediate call may have dropped this tween and another slide may have
      // begun; the check leaves a playing one alone.
      if (effControlList_ && !effControlList_->isPlaying()) effControlList_.reset();
    });
    layoutPass();
  });
  effControlList_->play();
}

}  // namespace view
