#pragma once

// The export pop-up: "IMAGE" or "PDF"; runs one export and reports its outcome as a tip.

#include "control/export/RQExport.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <memory>

#include <QPushButton>

namespace control {

class PopupExport : public platform::ui::UIComponent {
 public:
  explicit PopupExport(QWidget* parent = nullptr);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;
  QPushButton* imageButton() const { return image_; }
  QPushButton* pdfButton() const { return pdf_; }
  RQExport* rqExport() const { return rqExport_.get(); }

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  void start(bool pdf);
  QPointer<QPushButton> image_, pdf_;
  std::unique_ptr<RQExport> rqExport_;
};

}  // namespace control
