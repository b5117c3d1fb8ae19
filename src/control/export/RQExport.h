#pragma once

// The page exporter: a snapshot of the page view, written as a one-page A4 PDF file into
// the documents folder or added to the picture gallery. One exporter per export; it sends
// "fileExportComplete" with {result: "Success" | "Fault"}.

#include "platform/EventDispatcher.h"

#include <QImage>
#include <QRectF>
#include <QString>

namespace control {

class RQExport : public platform::EventDispatcher {
 public:
  static constexpr double INT_MIN_SIZE_W = 550;
  static constexpr double INT_MIN_SIZE_H = 400;

  void createPDF();
  void createImage();
  void createSVG();
  bool boolZipExport = false;

  // The export area for a content box: its width and height raised to the minimum.
  static QRectF exportArea(const QRectF& content);
  // The name the output is written under ("Diagram " for a document without a name).
  static QString outputName();
  // The snapshot of the area; a null image when no page is built.
  static QImage snapshot(const QRectF& area);
  // Where the last PDF went (for tests and the tip).
  QString writtenFile() const { return written_; }

 private:
  void complete(bool ok);
  QString written_;
};

}  // namespace control
