#pragma once

// Lists with row renderers, skinnable containers and the button bar.

#include "components/framework/Controls.h"

#include <QScrollArea>

#include <functional>
#include <vector>

namespace components {

// One row of a list. The list sets data, index and the three flags; a renderer draws
// itself from them.
class ItemRenderer : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit ItemRenderer(QWidget* parent = nullptr);
  void setData(const platform::Value& data);
  const platform::Value& data() const { return data_; }
  int itemIndex = -1;
  void setSelected(bool v);
  void setDown(bool v);
  void setShowsCaret(bool v);
  bool selected() const { return selected_; }
  bool down() const { return down_; }
  bool showsCaret() const { return caret_; }
  // The row's label: the item's `label`, or the item itself when it is a text.
  std::string label() const;
  // The state name of the default rows: "normal", "hovered" or "selected".
  std::string rowState() const;
  // The row's height when the list lays it out.
  virtual int rowHeight() const { return 24; }

 protected:
  virtual void dataChanged() {}
  virtual void flagsChanged() { invalidateDisplayList(); }
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool hovered_ = false;

 private:
  platform::Value data_;
  bool selected_ = false, down_ = false, caret_ = false;
};

using ItemRendererFactory = std::function<ItemRenderer*()>;

class List : public SkinnableComponent {
  Q_OBJECT
 public:
  static inline const std::string EVENT_CHANGE = "change";
  explicit List(QWidget* parent = nullptr);
  void setItemRenderer(ItemRendererFactory factory);
  // The row a skin proposes; the owner's own renderer wins.
  void setDefaultItemRenderer(ItemRendererFactory factory);
  bool hasOwnItemRenderer() const { return ownRenderer_; }
  void setDataProvider(const platform::Array& items);
  const platform::Array& dataProvider() const { return items_; }
  void setSelectedIndex(int index);
  int selectedIndex() const { return selected_; }
  int caretIndex() const { return caret_; }
  platform::Value selectedItem() const;
  int requestedMinRowCount = 5;
  int gap = 0;
  QScrollArea* scroller() const { return scroller_; }
  platform::ui::UIComponent* dataGroup() const { return dataGroup_; }
  const std::vector<ItemRenderer*>& rows() const { return rows_; }
  double measuredRowsHeight() const;

 protected:
  void layoutParts(double w, double h) override;

 private:
  void rebuild();
  void refreshFlags();
  ItemRendererFactory factory_;
  bool ownRenderer_ = false;
  platform::Array items_;
  std::vector<ItemRenderer*> rows_;
  QScrollArea* scroller_;
  platform::ui::UIComponent* dataGroup_;
  int selected_ = -1, caret_ = -1, pressed_ = -1;
};

// A container with chrome (background, scroller) and a content group for its elements.
class SkinnableContainer : public SkinnableComponent {
  Q_OBJECT
 public:
  explicit SkinnableContainer(QWidget* parent = nullptr);
  void addElement(QWidget* element);
  void addElementAt(QWidget* element, int index);
  void removeElement(QWidget* element);
  void removeElementAt(int index);
  int numElements() const;
  QWidget* getElementAt(int index) const;
  QWidget* contentGroup() override { return content_; }
  platform::ui::UIComponent* content() const { return content_; }
  platform::ui::UIComponent* background() const { return background_; }
  QScrollArea* scroller() const { return scroller_; }
  // How the content group places its elements: "vertical" (stacked from the top) or
  // "absolute" (positions the owner gives).
  std::string contentLayout = "absolute";
  double contentGap = 0;

 protected:
  void layoutParts(double w, double h) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void layoutContent();
  platform::ui::UIComponent* background_;
  QScrollArea* scroller_;
  platform::ui::UIComponent* content_;
};

// A row of buttons made from its data items (records with `label` and `icon`, the name of
// an icon picture).
class ButtonBar : public SkinnableComponent {
  Q_OBJECT
 public:
  static inline const std::string EVENT_CHANGE = "change";
  explicit ButtonBar(QWidget* parent = nullptr);
  void setDataProvider(const platform::Array& items);
  const platform::Array& dataProvider() const { return items_; }
  const std::vector<ToggleButton*>& buttons() const { return buttons_; }
  void setSelectedIndex(int i);
  int selectedIndex() const { return selected_; }
  // Skins give the buttons their look; the factory makes one button per item.
  std::function<ToggleButton*()> buttonFactory;
  double gap = 0;

 protected:
  void layoutParts(double w, double h) override;
  void createChildren() override;

 private:
  void rebuild();
  platform::Array items_;
  std::vector<ToggleButton*> buttons_;
  int selected_ = -1;
};

}  // namespace components
