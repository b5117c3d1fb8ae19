/*
 * Builds the extended picker's contents and keeps one current colour that several inputs write to.
 * Palette clicks, the free colour field, the eyedropper and the typed hexadecimal text all end in
 * selectedColor_, and the events sent afterwards are plain, so a listener reads the colour back
 * from the box. The child widgets exist only from createChildren until removeAllItems; setters
 * called earlier store their value, and layout and teardown test the pointers. Dispatching comes
 * last in the handlers, because a listener may tear the pop-up down during the call.
 */
#include "properties/colorpicker/ColorPickerBox.h"

#include "components/KVDisplayUtils.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "properties/PanelIcons.h"
#include "properties/colorpicker/Eyedropper.h"
#include "properties/colorpicker/MoreColorPicker.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>

#include <cmath>

namespace properties {

using model::KVEventConstants;

ColorPickerBox::ColorPickerBox(QWidget* parent) : UIComponent(parent) {
  setName("ColorPickerBox");
  resize(WIDTH, HEIGHT);
  // Focus by click or Tab lets keyPressEvent receive Escape and Enter even when the hex entry is
  // not focused.
  setFocusPolicy(Qt::StrongFocus);
}

ColorPickerBox::~ColorPickerBox() = default;

void ColorPickerBox::createChildren() {
  auto tab = [this](const std::string& label, int x, int w) {
    auto* b = new components::ToggleButton(this);
    b->setName(label);
    b->setLabel(label);
    b->setStyleName("PropDocToggleButton");
    b->setGeometry(x, 0, w, 40);
    addChild(b);
    return b;
  };
  // The widths split 261 pixels in integer arithmetic: the first tab covers 0 to 130, the second
  // starts at 130 and is 131 wide, so the two meet without a gap.
  standardTab_ = tab(TAB_STANDARD, 0, (WIDTH + 1) / 2);
  moreTab_ = tab(TAB_MORE, (WIDTH + 1) / 2, WIDTH + 1 - (WIDTH + 1) / 2);
  standardTab_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { showTab(TAB_STANDARD); }, this);
  moreTab_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { showTab(TAB_MORE); }, this);

  palette_ = new StandardColorPicker();
  palette_->move(10, 50);
  addChild(palette_);
  // The palette sends its colour as text, which is parsed to a number here. A click on the colour
  // already held dispatches nothing, so a swatch that closes on the event stays open.
  palette_->addEventListener(KVEventConstants::EVENT_STD_COLOR_ITEM_MOUSE_CLICK, [this](platform::Event& e) {
    const auto c = static_cast<std::uint32_t>(platform::parseNumber(e.data().toText()));
    if (c != selectedColor_) take(c);
  }, this);

  toggle_ = components::KVDisplayUtils::createPropertyIcon(panelIcon("icon_eyedropper", 26), 0, 0);
  toggle_->setName("eyedropper");
  addChild(toggle_);
  toggle_->addEventListener(UIComponent::EVENT_CLICK, [this](platform::Event&) { setPickerEnabled(!pickerEnabled()); }, this);
  eyedropper_ = new Eyedropper(this);
  // Moving only updates the held colour and its display; the event waits for the pick, so the host
  // does not hear every colour passed over.
  eyedropper_->onMove = [this](std::uint32_t c) { setSelectedColor(c); };
  eyedropper_->onPick = [this](std::uint32_t c) {
    setSelectedColor(c);
    dispatchEvent(KVEventConstants::EVENT_COLOR_PICKER_CHANGED);
  };

  preview_ = new ColorItem(this);
  preview_->setColor(0x7F7F7F);
  addChild(preview_);
  hash_ = components::KVDisplayUtils::createLabel("#", "whiteContent", 14, 14);
  hash_->setParent(this);
  hash_->show();
  entry_ = components::KVDisplayUtils::createTextInput(70, 40);
  entry_->setName("hexEntry");
  entry_->setRestrict("0-9A-F");
  entry_->setMaxChars(6);
  addChild(entry_);
  // While the user types, keys and focus changes go to the inner line edit and not to this box, so
  // they have to be caught by a filter.
  entry_->textDisplay()->installEventFilter(this);
  // Text written by the code also fires this signal; the focus test keeps the handler to typing in
  // the focused entry. It does not write the text back, which would disturb the typing, and sends
  // no event before commitEntry.
  QObject::connect(entry_->textDisplay(), &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!entry_ || !preview_ || !entry_->textDisplay()->hasFocus()) return;
    // The digits are read as a plain hexadecimal number: "FF" becomes 0x0000FF, which is blue, and
    // an emptied entry counts as 0, black.
    const auto c = static_cast<std::uint32_t>(platform::parseNumber("0x" + platform::fromQString(t.isEmpty() ? "0" : t)));
    preview_->setColor(c);
    selectedColor_ = c;
  });
  styleEntry(false);
  alphaLabel_ = components::KVDisplayUtils::createLabel("Alpha:", "greyContent", 39, 12);
  alphaLabel_->setParent(this);
  alphaLabel_->show();
  stepper_ = components::KVDisplayUtils::createNumericStepper(60, 40, 1, 0, 1, 0.1);
  stepper_->setName("alphaStepper");
  addChild(stepper_);
  QObject::connect(stepper_->spinBox(), &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (settingStepper_) return;
    alpha_ = v;
    dispatchEvent(KVEventConstants::EVENT_ALPHA_CHANGED);
  });
  // Applies a setting that may have been made before the stepper and toggle existed. Both calls at
  // the end need the widgets created above.
  setShowOpacity(showOpacity_);
  showTab(TAB_STANDARD);
}

// Lays the bottom row out as a chain, each item placed from the one before, with the stepper and
// its label measured from the right edge. At 260 by 415 and with opacity shown, the toggle has no
// width, so the preview starts at 12, the hash at 60 and the entry at 75, ending at 145 before the
// label at 153.
void ColorPickerBox::updateDisplayList(double w, double h) {
  // A pass still pending when the pop-up was torn down (closed in the frame it opened in)
  // has nothing left to lay out.
  if (!toggle_) return;
  const model::ManageModel::Theme& theme = model::ManageModel::instance().objTheme;
  platform::Graphics& g = graphics();
  g.clear();
  g.lineStyle(1, static_cast<std::uint32_t>(theme.borderColor), 1);
  g.beginFill(static_cast<std::uint32_t>(theme.bgColor), 1);
  g.drawRect(0.5, 39.5, w - 1, h - 39 + 1);
  g.endFill();
  g.beginFill(static_cast<std::uint32_t>(theme.headerColor), 1);
  g.drawRect(3.5, h - 60 + 0.5, w - 6, 57);
  g.endFill();
  g.noLine();
  // The bottom row, from the eyedropper toggle rightwards.
  toggle_->move(4, static_cast<int>(h) - 5 - toggle_->height());
  preview_->setGeometry(toggle_->x() + toggle_->width() + 8, static_cast<int>(h) - 10 - 40, 40, 40);
  hash_->setGeometry(preview_->x() + preview_->width() + 8, preview_->y() + 15, 14, 14);
  entry_->setGeometry(hash_->x() + hash_->width() + 1, preview_->y(), 70, 40);
  stepper_->setGeometry(static_cast<int>(w) - 6 - 60, entry_->y(), 60, 40);
  alphaLabel_->setGeometry(stepper_->x() - 2 - 39, hash_->y(), 39, 12);
  // The colour field ends 10 above the preview: with the preview at 365 its height is 305, from 50
  // to 355.
  if (more_) more_->setGeometry(10, 50, static_cast<int>(w) - 20, preview_->y() - 10 - 50);
  update();
}

void ColorPickerBox::setShowOpacity(bool show) {
  showOpacity_ = show;
  if (!stepper_) return;
  stepper_->setVisible(show);
  alphaLabel_->setVisible(show);
  // Without the opacity field there is room on the bottom row for the eyedropper switch.
  toggle_->resize(show ? 0 : 30, show ? 0 : 30);
  // The toggle's new width shifts the whole bottom row, so it must be laid out again.
  invalidateDisplayList();
}

void ColorPickerBox::setSelectedColor(std::uint32_t rgb) {
  selectedColor_ = rgb & 0xFFFFFF;
  previewSelectedColor(selectedColor_);
}

// The text carries no leading zeros: 0x0000FF shows as "FF" and black as "0". Both parse back to
// the same value.
void ColorPickerBox::previewSelectedColor(std::uint32_t rgb) {
  if (preview_) preview_->setColor(rgb);
  if (entry_) entry_->setText(platform::fromQString(QString::number(rgb & 0xFFFFFF, 16).toUpper()));
}

void ColorPickerBox::setSelectedAlpha(std::optional<double> alpha) {
  // 0 is an opacity; only a value that is no number leaves the stepper where it stands.
  if (!alpha || !std::isfinite(*alpha)) return;
  alpha_ = *alpha;
  if (stepper_) {
    // Setting the spin box fires valueChanged at once; the flag stops that from being reported as
    // a choice of the user.
    settingStepper_ = true;
    stepper_->setValue(*alpha);
    settingStepper_ = false;
  }
}

components::ToggleButton* ColorPickerBox::tabButton(const std::string& tab) const {
  return tab == TAB_MORE ? moreTab_ : standardTab_;
}

bool ColorPickerBox::pickerEnabled() const { return eyedropper_ && eyedropper_->isOn(); }

void ColorPickerBox::setPickerEnabled(bool on) {
  // Returning when nothing changes keeps start and stop strictly alternating, and lets teardown
  // call this again once toggle_ is null.
  if (!eyedropper_ || on == pickerEnabled()) return;
  if (on)
    eyedropper_->start();
  else
    eyedropper_->stop();
  toggle_->setSelected(on);
}

void ColorPickerBox::take(std::uint32_t rgb) {
  setSelectedColor(rgb);
  dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
}

// Any name other than TAB_MORE selects the standard palette. The free colour field is built on
// first use and afterwards only hidden, and it receives the current colour each time it is shown.
void ColorPickerBox::showTab(const std::string& tab) {
  tab_ = tab;
  const bool more = tab == TAB_MORE;
  standardTab_->setSelected(!more);
  moreTab_->setSelected(more);
  palette_->setVisible(!more);
  if (more) {
    if (!more_) {
      more_ = new MoreColorPicker();
      addChild(more_);
      more_->addEvents();
      // Changes in the field arrive as numbers and are only stored and displayed; they are
      // reported when the field sends its close event.
      more_->addEventListener(KVEventConstants::EVENT_MORE_COLOR_ITEM_CHANGED, [this](platform::Event& e) {
        setSelectedColor(static_cast<std::uint32_t>(e.data().toNumber()));
      }, this);
      more_->addEventListener(KVEventConstants::EVENT_CLOSE, [this](platform::Event&) {
        removeMore();
        dispatchEvent(KVEventConstants::EVENT_COLOR_CHANGED);
      }, this);
      invalidateDisplayList();
      // The new field gets its geometry from updateDisplayList, so the layout is forced before the
      // field is shown.
      validateNow();
    }
    more_->show();
    more_->setColorRGB(selectedColor_);
  } else if (more_) {
    more_->hide();
  }
}

void ColorPickerBox::removeMore() {
  if (!more_) return;
  MoreColorPicker* m = more_;
  // Clearing the member first means that code running during the removal no longer finds the
  // field.
  more_ = nullptr;
  m->removeEventListeners(this);
  m->removeEvents();
  removeChild(m);
}

void ColorPickerBox::styleEntry(bool focused) {
  entry_->textDisplay()->setStyleSheet(focused ? "QLineEdit { background: #FFFFFF; color: #000000; border: 1px solid #FFFFFF; }"
                                               : "QLineEdit { background: #616161; color: #FFFFFF; border: 1px solid #616161; }");
}

// Reports the entry even if the colour is unchanged, unlike a palette click. Taking it also
// rewrites the text, so "000FF" becomes "FF".
void ColorPickerBox::commitEntry() {
  const std::string t = entry_->text();
  const auto c = static_cast<std::uint32_t>(platform::parseNumber("0x" + (t.empty() ? std::string("0") : t)));
  styleEntry(false);
  take(c);
}

bool ColorPickerBox::eventFilter(QObject* watched, QEvent* event) {
  if (entry_ && watched == entry_->textDisplay()) {
    if (event->type() == QEvent::FocusIn) {
      styleEntry(true);
    } else if (event->type() == QEvent::FocusOut) {
      commitEntry();
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        commitEntry();
        // Enter and Escape are consumed here, while focus events go on so that the line edit still
        // handles them.
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        // This is a request: the swatch ignores it while the eyedropper is on.
        dispatchEvent(KVEventConstants::EVENT_CLOSE);
        return true;
      }
    }
  }
  return UIComponent::eventFilter(watched, event);
}

void ColorPickerBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    dispatchEvent(KVEventConstants::EVENT_CLOSE);
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    commitEntry();
    return;
  }
  UIComponent::keyPressEvent(e);
}

void ColorPickerBox::removeEvents() {
  if (standardTab_) standardTab_->removeEventListeners(this);
  if (moreTab_) moreTab_->removeEventListeners(this);
  if (palette_) palette_->removeEventListeners(this);
  if (toggle_) toggle_->removeEventListeners(this);
  // Hiding a focused entry makes it lose focus; with the filter gone, teardown does not commit the
  // text as a new colour.
  if (entry_) entry_->textDisplay()->removeEventFilter(this);
  setPickerEnabled(false);
}

// Clears the pointers along with the widgets, so that a pending layout pass stops at its toggle_
// test and a second call finds nothing to remove.
void ColorPickerBox::removeAllItems() {
  removeEvents();
  removeMore();
  if (palette_) palette_->removeAllItems();
  palette_ = nullptr;
  components::KVDisplayUtils::removeAllItems(this);
  standardTab_ = moreTab_ = nullptr;
  toggle_ = nullptr;
  preview_ = nullptr;
  entry_ = nullptr;
  stepper_ = nullptr;
  hash_ = alphaLabel_ = nullptr;
}

}  // namespace properties
