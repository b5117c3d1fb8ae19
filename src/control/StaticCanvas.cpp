#include "control/CanvasPort.h"

#include "control/CreateLayout.h"
#include "model/KVDiagramModel.h"
#include "platform/Xml.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace control {

QRectF pageContentBox(const pugi::xml_node& page) {
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  for (pugi::xml_node e : page.children()) {
    if (e.type() != pugi::node_element || !e.first_child() || !e.attribute("type")) continue;
    auto num = [&](const char* a) {
      double v = platform::xml::numberAttr(e, a);
      return std::isnan(v) ? 0.0 : v;
    };
    bool actual = e.attribute("actualX") && e.attribute("actualW");
    double x = num(actual ? "actualX" : "x"), y = num(actual ? "actualY" : "y");
    double w = num(actual ? "actualW" : "width"), h = num(actual ? "actualH" : "height");
    double l = std::min(x, x + w), r = std::max(x, x + w), t = std::min(y, y + h), b = std::max(y, y + h);
    if (!any) {
      left = l, top = t, right = r, bottom = b;
      any = true;
    } else {
      left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
    }
  }
  if (!any) return QRectF(0, 0, 20, 20);
  double nl = std::max(0.0, left - 10), nt = std::max(0.0, top - 10);
  return QRectF(nl, nt, (right - left) + 20, (bottom - top) + 20);
}

namespace {

class StaticCanvas : public CanvasPort {
 public:
  StaticCanvas() : widget_(new PageWidget(this)) { widget_->setObjectName("Editor"); }
  QWidget* widget() override { return widget_; }
  void addEvents() override {}
  void initDocumentRendering() override {
    std::string text = platform::xml::serialize(model::KVDiagramModel::instance().xmlDocContent());
    renderer_.load(QByteArray::fromStdString(text));
    built_ = true;
    widget_->update();
    CreateLayout& shell = CreateLayout::instance();
    shell.hideProgressBar();
    model::KVDiagramModel::instance().isDocumentRendered = true;
    shell.documentRenderingComplete();
    shell.removeInitBG();
  }
  void clear() override {
    built_ = false;
    renderer_.load(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    widget_->update();
  }
  void enforcePermissions() override { widget_->setVisible(model::KVDiagramModel::instance().isDocOpen); }
  void setFocus() override { widget_->setFocus(); }
  void clearSelection() override {}
  void showShapeGluePoints(bool) override {}
  void setSketchMode(bool) override {}
  void showGestureIndicator() override {}
  std::optional<QRectF> rectPageContent() override {
    if (!built_) return std::nullopt;
    return pageContentBox(model::KVDiagramModel::instance().xmlDocContent());
  }
  bool renderPage(QPainter& painter, const QRectF& area, const QColor& background) override {
    if (!built_) return false;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(QRectF(0, 0, 4095, 4095), background);
    // The page is 4095 units square; the document's drawing is in page units from the origin.
    QSize def = renderer_.defaultSize();
    if (def.isValid() && !def.isEmpty()) {
      renderer_.setViewBox(QRectF(0, 0, 4095, 4095));
      renderer_.render(&painter, QRectF(0, 0, 4095, 4095));
    }
    painter.restore();
    return true;
  }

 private:
  class PageWidget : public QWidget {
   public:
    explicit PageWidget(StaticCanvas* owner) : owner_(owner) {
      setAutoFillBackground(false);
      setFocusPolicy(Qt::StrongFocus);
    }

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.fillRect(rect(), QColor(0xF2F2F2));
      owner_->renderPage(p, QRectF(rect()), QColor(0xF2F2F2));
    }

   private:
    StaticCanvas* owner_;
  };

  PageWidget* widget_;
  QSvgRenderer renderer_;
  bool built_ = false;
};

}  // namespace

std::unique_ptr<CanvasPort> makeStaticCanvas() { return std::make_unique<StaticCanvas>(); }

}  // namespace control
