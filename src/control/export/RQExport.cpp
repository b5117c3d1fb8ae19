#include "control/export/RQExport.h"

#include "control/CreateLayout.h"
#include "control/OrinWebUtils.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "platform/device/PictureGallery.h"
#include "view/Editor.h"
#include "view/ViewCulling.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace control {

using platform::Value;

QRectF RQExport::exportArea(const QRectF& content) {
  return QRectF(content.x(), content.y(), std::max(content.width(), INT_MIN_SIZE_W), std::max(content.height(), INT_MIN_SIZE_H));
}

QString RQExport::outputName() {
  const std::string& name = model::ManageModel::instance().strDocName;
  if (name.empty()) return "Diagram ";
  return platform::toQString(OrinWebUtils::safeFileNamePart(model::ManageModel::instance().validateDocName(name)));
}

namespace {

// Paints the canvas's page in page units (no zoom, no pan) over `background`.
bool renderPage(view::Editor& editor, QPainter& painter, const QRectF& area, const QColor& background) {
  view::PageContainer* page = editor.getCurrentPage();
  if (!page || !editor.scene()) return false;
  const QRectF whole(0, 0, view::PageContainer::SIZE, view::PageContainer::SIZE);
  // Views the canvas leaves out of its paints come back, and views not painted on the canvas
  // yet draw, before the render reads them.
  editor.revealAllViews();
  view::ViewCulling::drawPendingViews(page, area);
  painter.save();
  painter.setClipRect(area);
  painter.fillRect(whole, background);
  // The page item's own zoom and offset do not apply.
  editor.scene()->render(&painter, whole, page->mapRectToScene(whole), Qt::IgnoreAspectRatio);
  painter.restore();
  return true;
}

}  // namespace

QImage RQExport::snapshot(const QRectF& area) {
  view::Editor& canvas = CreateLayout::instance().canvas();
  int right = static_cast<int>(std::ceil(area.right())), bottom = static_cast<int>(std::ceil(area.bottom()));
  QImage full(std::max(1, right), std::max(1, bottom), QImage::Format_RGB32);
  full.fill(Qt::white);
  {
    QPainter p(&full);
    p.setRenderHint(QPainter::Antialiasing);
    if (!renderPage(canvas, p, area, QColor(0xF2F2F2))) return {};
  }
  return full.copy(QRect(static_cast<int>(area.x()), static_cast<int>(area.y()), static_cast<int>(std::ceil(area.width())),
                         static_cast<int>(std::ceil(area.height()))));
}

void RQExport::complete(bool ok) {
  platform::Record r;
  r["result"] = ok ? model::ManageConstants::STR_SUCCESS : model::ManageConstants::STR_FAULT;
  dispatchEvent("fileExportComplete", Value(std::move(r)));
}

void RQExport::createPDF() {
  CreateLayout::instance().clearCanvasSelection();
  view::Editor& canvas = CreateLayout::instance().canvas();
  canvas.showShapeGluePoints(false);
  std::optional<QRectF> content = canvas.rectPageContent();
  if (!content) {
    complete(false);
    return;
  }
  QRectF area = exportArea(*content);
  QImage image = snapshot(area);
  if (image.isNull()) {
    complete(false);
    return;
  }
  // The picture is stored as JPEG of quality 50.
  QByteArray jpeg;
  {
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPEG", 50);
  }
  QImage encoded;
  encoded.loadFromData(jpeg, "JPEG");

  QByteArray pdf;
  {
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setCreator("Diagrams");
    writer.setTitle(outputName());
    writer.setResolution(300);
    bool landscape = area.width() > area.height();
    QPageLayout layout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer.setPageLayout(layout);
    QPainter p(&writer);
    // Millimetres to device units.
    const double mm = writer.resolution() / 25.4;
    QRectF page = writer.pageLayout().fullRectPoints();
    double pageWmm = page.width() / 72.0 * 25.4, pageHmm = page.height() / 72.0 * 25.4;
    // The picture at 10 mm from the left and top, scaled down to fit inside the margins.
    double availW = pageWmm - 20, availH = pageHmm - 20 - 8;
    double imgWmm = image.width() * 25.4 / 96.0, imgHmm = image.height() * 25.4 / 96.0;
    double scale = std::min({1.0, availW / imgWmm, availH / imgHmm});
    // The painter's origin is the printable area's corner, inside the 10 mm margins.
    QRectF target(0, 8 * mm, imgWmm * scale * mm, imgHmm * scale * mm);
    p.drawImage(target, encoded);
    QFont f = p.font();
    f.setPointSizeF(16);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, availW * mm, 8 * mm), Qt::AlignLeft | Qt::AlignTop, "Screen Name: " + outputName().trimmed());
    p.end();
  }
  try {
    QString docs = platform::toQString(model::ManageModel::instance().docsStorageDirectory());
    written_ = OrinWebUtils::writeFileToDisk(docs, platform::fromQString(outputName() + ".pdf"), pdf);
    complete(true);
  } catch (const FileError&) {
    complete(false);
  }
}

void RQExport::createImage() {
  CreateLayout::instance().clearCanvasSelection();
  view::Editor& canvas = CreateLayout::instance().canvas();
  canvas.showShapeGluePoints(false);
  platform::device::PictureGallery& gallery = platform::device::pictureGallery();
  if (!gallery.supportsAddImage()) {
    complete(false);
    return;
  }
  std::optional<QRectF> content = canvas.rectPageContent();
  QImage image = content ? snapshot(exportArea(*content)) : QImage();
  if (image.isNull()) {
    complete(false);
    return;
  }
  try {
    written_ = gallery.addImage(image, outputName().trimmed());
    complete(true);
  } catch (const std::exception&) {
    complete(false);
  }
}

void RQExport::createSVG() {
  CreateLayout::instance().clearCanvasSelection();
  pugi::xml_node page = model::KVDiagramModel::instance().xmlDocContent();
  pugi::xml_document out;
  pugi::xml_node root = out.append_child("svg");
  for (pugi::xml_node obj : page.children()) {
    std::string n = obj.name();
    if (n != "svg" && (n.size() < 4 || n.substr(n.size() - 4) != ":svg")) continue;
    bool first = true;
    for (pugi::xml_node g : obj.children()) {
      std::string gn = g.name();
      if (gn != "g" && (gn.size() < 2 || gn.substr(gn.size() - 2) != ":g")) continue;
      pugi::xml_node copy = root.append_copy(g);
      if (first) {
        platform::xml::setAttr(copy, "transform",
                               "translate(" + std::string(obj.attribute("x").value()) + "," + obj.attribute("y").value() + ")");
        first = false;
      }
    }
  }
  try {
    QString docs = platform::toQString(model::ManageModel::instance().docsStorageDirectory());
    written_ = OrinWebUtils::writeFileToDisk(docs, platform::fromQString(outputName() + "_page.svg"), root);
    complete(true);
  } catch (const FileError&) {
    complete(false);
  }
}

}  // namespace control
