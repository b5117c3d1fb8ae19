/*
 * Draws a document row's card and builds the labels, the flat button and the date text that go on
 * it. The functions keep no state: paint() redraws the whole card on each call, and the widgets
 * belong to the parent passed in.
 */
#include "control/views/DocumentCard.h"

#include "platform/Matrix.h"
#include "platform/Text.h"

namespace control::card {

namespace {
const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

// The shadow is drawn first, shifted by 2 and 3, and the card over it is smaller by the same
// amounts. At 300 by 70 the card covers 298 by 67 and the shadow reaches the edges. The outline is
// set after the shadow, so only the card gets it.
void paint(platform::Graphics& g, double width, double height, bool selected) {
  g.clear();
  g.beginFill(0x000000, 0.12);
  g.drawRoundRect(2, 3, width - 2, height - 2, 12, 12);
  g.endFill();
  if (selected) g.lineStyle(1, 0x88E40F, 1);
  platform::GradientStyle grad;
  grad.colors = {0xFFFFFF, 0xE9E9E9};
  grad.alphas = {1, 1};
  grad.ratios = {0, 255};
  grad.matrix = platform::Matrix::gradientBox(width - 2, height - 3, 1.5707963267948966, 0, 0);
  g.beginGradientFill(grad);
  g.drawRoundRect(0, 0, width - 2, height - 3, 12, 12);
  g.endFill();
  g.lineStyle(0, 0, 0);
}

QLabel* nameLabel(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(platform::toQString(text), parent);
  l->setObjectName("name");
  l->setTextFormat(Qt::PlainText);
  l->setStyleSheet("font-weight:bold;font-size:14pt;color:#222;background:transparent");
  return l;
}

QLabel* dateLabel(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(platform::toQString(text), parent);
  l->setObjectName("date");
  l->setTextFormat(Qt::PlainText);
  l->setStyleSheet("font-size:10pt;color:#555;background:transparent");
  return l;
}

QPushButton* linkButton(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(text);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  // A tap on a row's label must not take the keyboard from the rest of the screen.
  b->setFocusPolicy(Qt::NoFocus);
  b->setStyleSheet("QPushButton{color:#2A6FB0;font-weight:bold;font-size:12pt;border:none;background:transparent}"
                   "QPushButton:pressed{color:#174A7A}");
  return b;
}

std::string dateText(const QDate& d) {
  // An invalid date has month 0, which would index before MONTHS. March is month 3 and reads index
  // 2.
  if (!d.isValid()) return {};
  return std::to_string(d.day()) + " " + MONTHS[d.month() - 1] + ", " + std::to_string(d.year());
}

}  // namespace control::card
