/*
 * Covers the screen with a pale veil, a ring of spokes and an optional message while something is
 * in progress. showProgressBar() and hideProgressBar() switch shown_, and drawBG() paints the veil
 * or clears it according to that flag, so the flag must change before the drawing.
 */
#include "control/views/ProgressBarView.h"

#include "platform/Text.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace control {

namespace {
// Twelve spokes fading round the circle.
class BusyIndicator : public QWidget {
 public:
  explicit BusyIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName("busyIndicator");
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    double r = std::min(width(), height()) / 2.0;
    for (int i = 0; i < 12; ++i) {
      QColor c(0x5D5D5D);
      // Opacity climbs from 0.25 at spoke 0 to 1 at spoke 11. Spokes are 30 degrees apart and
      // start at the right; as y grows downwards, spoke 3 points down.
      c.setAlphaF(0.25 + 0.75 * i / 11.0);
      p.setPen(QPen(c, r * 0.14, Qt::SolidLine, Qt::RoundCap));
      double a = i * M_PI / 6;
      p.drawLine(QPointF(std::cos(a) * r * 0.45, std::sin(a) * r * 0.45), QPointF(std::cos(a) * r * 0.9, std::sin(a) * r * 0.9));
    }
  }
};
}  // namespace

ProgressBarView::ProgressBarView(QWidget* parent) : UIComponent(parent) { setName("ProgressBarView"); }

void ProgressBarView::createChildren() {
  indicator_ = new BusyIndicator(this);
  indicator_->resize(120, 120);
  indicator_->hide();
  label_ = new QLabel(this);
  label_->setObjectName("progressMessage");
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignCenter);
  QFont f = label_->font();
  f.setPixelSize(20);
  label_->setFont(f);
  label_->setStyleSheet("color: #5D5D5D; background: transparent;");
  label_->hide();
}

void ProgressBarView::showProgressBar(const std::string& text) {
  initialize();
  if (!shown_) {
    shown_ = true;
    indicator_->show();
  }
  // An empty text leaves the label as it is: a message on show stays, but one hidden by
  // hideProgressBar() does not come back.
  if (!text.empty()) {
    label_->setText(platform::toQString(text));
    label_->show();
  }
  invalidateDisplayList();
  validateNow();
}

void ProgressBarView::hideProgressBar() {
  shown_ = false;
  // Hiding may come before createChildren() has run, when both children are still null.
  if (indicator_) indicator_->hide();
  if (label_) label_->hide();
  drawBG();
}

// isVisible() also depends on the parents, so the message reads as empty while the overlay itself
// is hidden.
std::string ProgressBarView::message() const { return label_ && label_->isVisible() ? platform::fromQString(label_->text()) : ""; }

void ProgressBarView::updateDisplayList(double width, double height) {
  // 60 is half the indicator's size. At height 400 the indicator spans 140 to 260 and the message
  // starts at 280.
  if (indicator_) indicator_->move(static_cast<int>(width / 2 - 60), static_cast<int>(height / 2 - 60));
  if (label_) label_->setGeometry(10, static_cast<int>(height / 2 + 60 + 20), std::max(0, static_cast<int>(width) - 20), 30);
  drawBG();
}

void ProgressBarView::drawBG() {
  graphics().clear();
  if (shown_) {
    graphics().beginFill(0xFFFFFF, 0.6);
    graphics().drawRect(0, 0, width(), height());
    graphics().endFill();
  }
  update();
}

}  // namespace control
