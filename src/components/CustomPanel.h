#pragma once

// The themed panel of the dark theme: a rounded box with a 40-pixel header carrying a
// title, an optional close icon and a drag strip, and a content area that a subclass
// fills. Subclasses call the base first in createChildren, updateDisplayList, addEvents
// and removeEvents, and call addEvents themselves at the end of createChildren.

#include "components/framework/Controls.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <string>

namespace components {

class CustomIcon;

class CustomPanel : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static inline const std::string EVENT_CLOSE = "close";
  explicit CustomPanel(QWidget* parent = nullptr);

  void setTitle(const std::string& title);
  const std::string& title() const { return title_; }
  void setIsClose(bool v);
  bool isClose() const { return isClose_; }
  void setDefaultButton(QWidget* b) { defaultButton_ = b; }
  QWidget* defaultButton() const { return defaultButton_; }

  Label* lblTitle() const { return lblTitle_; }
  CustomIcon* closeIcon() const { return ciClose_; }
  platform::ui::UIComponent* dragStrip() const { return spDrag_; }
  bool isDragging() const { return dragging_; }

  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  virtual void drawBG();
  // Key presses in the panel and its controls; nothing in the base.
  virtual void keyDownHandler(platform::Event& e) { (void)e; }
  // The panel keeps its own focus loop: Tab and Backtab cycle through its controls only.
  bool focusNextPrevChild(bool next) override;

  Label* lblTitle_ = nullptr;
  int headerHeight = 40;
  int paddingLeft = 10, paddingRight = 10, paddingTop = 10, paddingBottom = 10;
  int gap = 10;

 private:
  std::string title_;
  bool isClose_ = true;
  QPointer<QWidget> defaultButton_;
  int radius_ = 4;
  static constexpr int intPad = 10;
  platform::ui::UIComponent* spDrag_ = nullptr;
  CustomIcon* ciClose_ = nullptr;
  bool listening_ = false;
  bool dragging_ = false;
  QPointF dragOffset_;
};

}  // namespace components
