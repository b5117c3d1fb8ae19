/*
 * Joins a text field and an icon into a search box and turns key, focus and click events into one
 * search event. An event filter on the field's inner text widget sees Enter and focus changes.
 * searchText_ holds the last text searched for, which decides whether leaving the field counts as
 * a new search.
 */
#include "components/SearchBox.h"

#include "components/CustomIcon.h"
#include "components/KVDisplayUtils.h"
#include "components/framework/Icons.h"
#include "platform/Text.h"

#include <QKeyEvent>

namespace components {

SearchBox::SearchBox(QWidget* parent) : UIComponent(parent) { resize(width(), 25); }

SearchBox::~SearchBox() { removeEvents(); }

void SearchBox::createChildren() {
  tiSearch_ = KVDisplayUtils::createTextInput(60, 20);
  tiSearch_->setStyle("borderAlpha", 0);
  tiSearch_->setStyle("focusAlpha", 0);
  tiSearch_->setStyle("contentBackgroundAlpha", 0);
  addChild(tiSearch_);
  imgIcon_ = new CustomIcon;
  imgIcon_->setIcon(Icons::get(Icons::CONTACT_SEARCH));
  imgIcon_->setY(2);
  addChild(imgIcon_);
  tiSearch_->setText(defaultText_);
  addEvents();
}

// Before the field exists the prompt is only stored; afterwards it replaces whatever the field
// shows.
void SearchBox::setDefaultText(const std::string& text) {
  defaultText_ = text;
  if (tiSearch_) tiSearch_->setText(text);
}

void SearchBox::addEvents() {
  // Guards against a second click handler, which would send each search twice.
  if (listening_ || !tiSearch_) return;
  listening_ = true;
  tiSearch_->textDisplay()->installEventFilter(this);
  imgIcon_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { commit(); }, this);
}

void SearchBox::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  if (tiSearch_) tiSearch_->textDisplay()->removeEventFilter(this);
  if (imgIcon_) imgIcon_->removeEventListeners(this);
}

// The text is stored before the event goes out, since listeners read it from searchText().
void SearchBox::commit() {
  searchText_ = tiSearch_->text();
  dispatchEvent(platform::Event(EVENT_SEARCH_CONTACTS));
}

bool SearchBox::eventFilter(QObject* o, QEvent* e) {
  if (tiSearch_ && o == tiSearch_->textDisplay()) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) commit();
    } else if (e->type() == QEvent::FocusIn) {
      // The prompt is ordinary text in the field, recognised by comparing it with defaultText_.
      if (tiSearch_->text() == defaultText_) tiSearch_->setText("");
    } else if (e->type() == QEvent::FocusOut) {
      // Compared before the prompt returns, or the prompt itself would count as a search. After
      // Enter both texts are equal, so leaving sends nothing more; emptying the field after a
      // search for "ann" sends a search for "".
      if (tiSearch_->text() != searchText_) {
        searchText_ = tiSearch_->text();
        dispatchEvent(platform::Event(EVENT_SEARCH_CONTACTS));
      }
      if (tiSearch_ && tiSearch_->text().empty()) tiSearch_->setText(defaultText_);
    }
  }
  return UIComponent::eventFilter(o, e);
}

void SearchBox::updateDisplayList(double w, double h) {
  if (imgIcon_) {
    // Leaves 4 pixels right of the icon and 2 before it: with a width of 200 and an icon of 16, ix
    // is 180 and the field 178 wide.
    const int ix = static_cast<int>(w) - imgIcon_->width() - 4;
    imgIcon_->move(ix, static_cast<int>((h - imgIcon_->height()) / 2));
    tiSearch_->setGeometry(0, tiSearch_->y(), std::max(0, ix - tiSearch_->x() - 2), static_cast<int>(h));
    tiSearch_->move(0, 0);
  }
  platform::Graphics& g = graphics();
  g.clear();
  const double a = hasBG_ ? 1 : 0;
  g.lineStyle(1, 0x000000, a);
  g.beginFill(0xFFFFFF, a);
  g.drawRect(0, 0, w, h);
  g.endFill();
  update();
}

}  // namespace components
