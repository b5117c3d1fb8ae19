/*
 * Helpers for building and handling widgets: the create functions return a new control already
 * sized and set up, and the rest empty a container, order the Tab key, copy nested values, draw a
 * path step and work out positions and sizes. Nothing is remembered between calls except
 * properties written on the widgets, such as tabIndex and tooltipStyle. The create functions set
 * no parent, so the caller has to place or delete what it gets.
 */
#include "components/KVDisplayUtils.h"

#include "components/PropertyIcon.h"

#include <QVariant>

#include <algorithm>

namespace components {

using platform::Value;

Label* KVDisplayUtils::createLabel(const std::string& text, const std::string& styleName, int width, int height) {
  auto* l = new Label;
  l->setStyleName(styleName);
  l->resize(width, l->height());
  l->resize(l->width(), height);
  l->setText(text);
  return l;
}

Button* KVDisplayUtils::createButton(const std::string& label, int width, int height) {
  auto* b = new Button;
  b->setLabel(label);
  b->setSize(width, height);
  return b;
}

TextInput* KVDisplayUtils::createTextInput(int width, int height) {
  auto* t = new TextInput;
  t->setSize(width, height);
  return t;
}

TextArea* KVDisplayUtils::createTextArea(int width, int height) {
  auto* t = new TextArea;
  t->setSize(width, height);
  return t;
}

CheckBox* KVDisplayUtils::createCheckBox(const std::string& label, int width, int height) {
  auto* c = new CheckBox;
  c->setLabel(label);
  c->setSize(width, height);
  return c;
}

ComboBox* KVDisplayUtils::createComboBox(int width, int height) {
  auto* c = new ComboBox(true);
  c->setSize(width, height);
  return c;
}

NumericStepper* KVDisplayUtils::createNumericStepper(int width, int height, double value, double minimum,
                                                     double maximum, double stepSize) {
  auto* n = new NumericStepper;
  n->setSize(width, height);
  // The range first, so that the value is not clipped by the default range.
  n->setMinimum(std::min(minimum, value));
  n->setMaximum(std::max(maximum, value));
  n->setValue(value);
  // The real limits go in after the value. For 150 in a range of 0 to 100, the range is first
  // opened to 0 to 150, so setValue gets its number whole; setMaximum(100) then decides what
  // becomes of it.
  n->setMinimum(minimum);
  n->setMaximum(maximum);
  n->setStepSize(stepSize);
  return n;
}

ComboBox* KVDisplayUtils::createDropDownList(int width, int height) {
  auto* c = new ComboBox(false);
  c->setSize(width, height);
  return c;
}

HSlider* KVDisplayUtils::createHSlider(int width, int height, double minimum, double maximum, double snapInterval) {
  auto* s = new HSlider;
  s->setSize(width, height);
  s->setRange(minimum, maximum);
  s->setSnapInterval(snapInterval);
  return s;
}

PropertyIcon* KVDisplayUtils::createPropertyIcon(const QImage& source, int width, int height) {
  auto* p = new PropertyIcon;
  p->setWidth(width);
  p->setHeight(height);
  p->setSource(source);
  return p;
}

PropertyIcon* KVDisplayUtils::createPropertyIcon(QWidget* source, int width, int height) {
  auto* p = new PropertyIcon;
  p->setWidth(width);
  p->setHeight(height);
  p->setSource(source);
  return p;
}

void KVDisplayUtils::removeAllItems(QWidget* container) {
  if (!container) return;
  if (auto* sc = qobject_cast<SkinnableContainer*>(container)) {
    while (sc->numElements() > 0) sc->removeElementAt(0);
    return;
  }
  // Removing a child changes the children() list, so the search starts over each time. Child
  // windows, and children that are not widgets, such as timers, stay.
  for (;;) {
    QWidget* first = nullptr;
    for (QObject* o : container->children()) {
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) {
        first = w;
        break;
      }
    }
    if (!first) break;
    first->hide();
    first->setParent(nullptr);
    // Deletion waits for the event loop, so a handler of this very child may call removeAllItems.
    first->deleteLater();
  }
}

void KVDisplayUtils::setTabProperties(QWidget* control, bool tabEnabled, bool tabChildren, int tabIndex) {
  if (!control) return;
  control->setProperty("tabEnabled", tabEnabled);
  control->setProperty("tabChildren", tabChildren);
  control->setProperty("tabIndex", tabIndex);
  // A composite control passes its focus to a proxy, so the policy has to be set there.
  QWidget* focusTarget = control->focusProxy() ? control->focusProxy() : control;
  if (!tabEnabled) {
    focusTarget->setFocusPolicy(Qt::NoFocus);
  } else if (!(focusTarget->focusPolicy() & Qt::TabFocus)) {
    focusTarget->setFocusPolicy(Qt::StrongFocus);
  }
  if (!tabChildren) {
    for (QWidget* c : control->findChildren<QWidget*>())
      if (c != focusTarget) c->setFocusPolicy(Qt::NoFocus);
  }
  // Chain the numbered controls of the same window in their order.
  QWidget* top = control->window();
  // The whole window is sorted again on each call, so controls can be numbered in any order, but
  // only those already in the window take part. Indices 30, 10, 20 give the chain 10, 20, 30;
  // equal indices keep the order in which they were collected.
  std::vector<QWidget*> numbered;
  for (QWidget* w : top->findChildren<QWidget*>())
    if (w->property("tabIndex").isValid() && w->property("tabEnabled").toBool()) numbered.push_back(w);
  if (top->property("tabIndex").isValid()) numbered.push_back(top);
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](QWidget* a, QWidget* b) { return a->property("tabIndex").toInt() < b->property("tabIndex").toInt(); });
  for (size_t i = 1; i < numbered.size(); ++i) {
    QWidget* a = numbered[i - 1]->focusProxy() ? numbered[i - 1]->focusProxy() : numbered[i - 1];
    QWidget* b = numbered[i]->focusProxy() ? numbered[i]->focusProxy() : numbered[i];
    // findChildren also reaches into child windows, and a tab order cannot link two windows.
    if (a->window() == b->window()) QWidget::setTabOrder(a, b);
  }
}

// Copies level by level, so nested records and arrays are new objects too; other values are
// returned as a plain copy. The nesting must not loop back on itself, or the recursion would not
// end.
Value KVDisplayUtils::cloneValue(const Value& v) {
  if (v.isRecord()) {
    platform::Record r;
    for (const auto& [k, val] : *v.record()) r[k] = cloneValue(val);
    return Value(std::move(r));
  }
  if (v.isArray()) {
    platform::Array a;
    for (const Value& e : *v.array()) a.push_back(cloneValue(e));
    return Value(std::move(a));
  }
  return v;
}

std::optional<platform::Array> KVDisplayUtils::cloneArray(const std::optional<platform::Array>& array) {
  // A missing array stays missing, while an empty one gives an empty copy.
  if (!array) return std::nullopt;
  platform::Array out;
  out.reserve(array->size());
  for (const Value& e : *array) out.push_back(cloneValue(e));
  return out;
}

void KVDisplayUtils::drawLineOrCurveTo(bool curve, platform::Graphics& g, double x1, double y1, double x2, double y2) {
  if (curve) {
    g.curveTo(x1, y1, x2, y2);
  } else {
    g.lineTo(x1, y1);
    g.lineTo(x2, y2);
  }
}

void KVDisplayUtils::setWidthHeight(QWidget* object, int x, int y, int width, int height) {
  if (object) object->setGeometry(x, y, width, height);
}

void KVDisplayUtils::positionCustomTooltip(QWidget* tooltip, QWidget* target, double bottomLimit, double rightLimit) {
  if (!tooltip || !target) return;
  QWidget* label = tooltip->findChild<QWidget*>("label");
  const double lw = label ? label->width() : tooltip->width();
  const double lh = label ? label->height() : tooltip->height();
  const QPoint tp = target->mapTo(target->window(), QPoint(0, 0));
  const double tx = tp.x(), ty = tp.y(), tw = target->width(), th = target->height();
  std::string style = tooltip->property("tooltipStyle").toString().toStdString();
  if (style.empty()) style = "bottom";
  // The fallbacks build on each other: bottom turns to top when it would pass bottomLimit, then
  // either turns to bottomLeft when it would pass rightLimit. With rightLimit 800, a target at x
  // 700 that is 60 wide and a label 120 wide, 730 + 120 is too far, so x becomes 700 - 120 - 10 =
  // 570.
  if (style == "bottom" && ty + th + tooltip->height() > bottomLimit) style = "top";
  if ((style == "bottom" || style == "top") && tx + tw / 2 + lw > rightLimit) style = "bottomLeft";
  double x = 0, y = 0;
  if (style == "bottom") {
    x = tx + tw / 2;
    y = ty + th;
  } else if (style == "top") {
    x = tx + tw / 2;
    y = ty - lh - 10;
  } else if (style == "topCenter") {
    x = tx + tw / 2 - lw / 2;
    y = ty - lh - 10;
  } else if (style == "bottomLeft") {
    x = tx - lw - 10;
    y = ty + th;
    if (x <= 0) x = rightLimit - lw - 10;
  } else if (style == "rightPointed" || style == "rightBPointed") {
    x = tx + tw + 15;
    y = ty;
  }
  tooltip->setProperty("tooltipStyle", QString::fromStdString(style));
  QPoint p(static_cast<int>(x), static_cast<int>(y));
  // The position was worked out in window coordinates, while move takes those of the parent.
  if (tooltip->parentWidget()) p = tooltip->parentWidget()->mapFrom(tooltip->window(), p);
  tooltip->move(p);
}

KVDisplayUtils::Size KVDisplayUtils::calculateAspectRatio(double width, double height, double maxWidth, double maxHeight) {
  // Only shrinks: 100 by 50 in 200 by 200 is returned as it is, while 400 by 300 becomes 200 by
  // 150 through the smaller ratio, 0.5.
  if (width < maxWidth && height < maxHeight) return {width, height};
  // Keeps zero sizes out of the divisions below.
  if (width <= 0 || height <= 0) return {width, height};
  const double s = std::min(maxWidth / width, maxHeight / height);
  return {width * s, height * s};
}

}  // namespace components
