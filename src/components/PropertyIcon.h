#pragma once

// An icon tile with a selected look: shows a picture shrunk to fit (never enlarged) or a
// widget centred on it.

#include "platform/ui/UIComponent.h"

#include <QImage>
#include <QPointer>

namespace components {

class PropertyIcon : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit PropertyIcon(QWidget* parent = nullptr);
  void setSource(const QImage& picture);
  void setSource(QWidget* object);
  const QImage& sourceImage() const { return bmpd_; }
  QWidget* sourceObject() const { return object_; }
  // Raw pixels, shown at the next layout pass.
  void setBmpd(const QImage& pixels);
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  void setHasBorder(bool v) { hasBorder_ = v; }
  bool hasBorder() const { return hasBorder_; }
  void setData(const std::string& d) { data_ = d; }
  const std::string& data() const { return data_; }
  void removeAllItems() override;
  // Paints the tile; public so that owners can count repaints in tests.
  void drawBG();
  int paintCount() const { return paintCount_; }

 protected:
  void updateDisplayList(double w, double h) override;

 private:
  QImage bmpd_;
  QPointer<QWidget> object_;
  bool selected_ = false;
  bool hasBorder_ = true;
  std::string data_;
  int paintCount_ = 0;
};

}  // namespace components
