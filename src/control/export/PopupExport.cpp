#include "control/export/PopupExport.h"

#include "control/Notices.h"
#include "model/events/UIEvent.h"

#include <QPushButton>

namespace control {

PopupExport::PopupExport(QWidget* parent) : UIComponent(parent) {
  setName("PopupExport");
  resize(400, 120);
  setFilters({platform::ui::Filter::dropShadow(5, 90, 0x000000, 0.85, 15, 15)});
}

void PopupExport::createChildren() {
  image_ = new QPushButton("IMAGE", this);
  image_->setObjectName("IMAGE");
  pdf_ = new QPushButton("PDF", this);
  pdf_->setObjectName("PDF");
  for (QPushButton* b : {image_.data(), pdf_.data()})
    b->setStyleSheet("QPushButton{color:white;background:#333;border:none;border-radius:0;font-weight:bold;font-size:16px}"
                     "QPushButton:pressed{background:#555} QPushButton:disabled{color:#777}");
}

void PopupExport::addEvents() {
  initialize();
  QObject::connect(image_, &QPushButton::clicked, this, [this] { start(false); });
  QObject::connect(pdf_, &QPushButton::clicked, this, [this] { start(true); });
}

void PopupExport::removeEvents() {
  if (image_) QObject::disconnect(image_, &QPushButton::clicked, this, nullptr);
  if (pdf_) QObject::disconnect(pdf_, &QPushButton::clicked, this, nullptr);
}

void PopupExport::removeAllItems() {
  removeEvents();
  if (image_) image_->deleteLater();
  if (pdf_) pdf_->deleteLater();
}

void PopupExport::start(bool pdf) {
  image_->setEnabled(false);
  pdf_->setEnabled(false);
  rqExport_ = std::make_unique<RQExport>();
  rqExport_->addEventListener("fileExportComplete", [this](platform::Event& e) {
    if (!e.data().isRecord()) return;
    bool ok = e.data().get("result").toText() == "Success";
    notices().addNewTip(ok ? "exportsuccess" : "exportfailure");
    dispatchEvent(model::UIEvent("close"));
  });
  if (pdf) {
    rqExport_->createPDF();
  } else {
    rqExport_->createImage();
  }
}

void PopupExport::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().lineStyle(2, 0xFFFFFF, 1);
  graphics().beginFill(0x292929, 1);
  graphics().drawRoundRect(0, 0, width, height, 16, 16);
  graphics().endFill();
  image_->setGeometry(10, 10, 185, 100);
  pdf_->setGeometry(205, 10, 185, 100);
  update();
}

}  // namespace control
