/*
 * Declares two classes that nest in each other: a list holds rows, and a row whose entry has a
 * sub-menu opens another list. Entries, source and dispatch flag are handed down from list to row
 * to sub-list, while edit events come back up. The open sub-menu and the rolled-over row are held
 * by guarded pointers, which turn null when their widget is destroyed.
 */
#pragma once

// A pop-up options menu: a light panel of rows and separators. A row shows an optional
// icon, a label, an optional shortcut and, with a sub-menu, an arrow; rolling over such a
// row opens its sub-menu to its right; tapping a row without one sends "optionEdit".

#include "components/framework/Controls.h"
#include "platform/Value.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace components {

// Declared ahead because a row points to the list it opens.
class OptionsList;

// One menu row. It can be filled before or after its child widgets exist, since the entry is
// stored and applied again on creation.
class OptionsListItem : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int INT_SUBMENU_INDICATOR_W = 6;
  static constexpr int INT_SUBMENU_INDICATOR_H = 8;
  explicit OptionsListItem(QWidget* parent = nullptr);
  ~OptionsListItem() override;

  void setDataProvider(const platform::Value& entry);
  const platform::Value& dataProvider() const { return dataProvider_; }
  // Changes only the stored text, which is also what a tap sends and what the list compares on
  // roll-over.
  void setLabel(const std::string& l) { label_ = l; }
  const std::string& label() const { return label_; }
  void setShortCut(const std::string& s) { shortCut_ = s; }
  const std::string& shortCut() const { return shortCut_; }
  // Passed through untouched: the row only includes it in the edit event and hands it to its
  // sub-menu.
  void setSource(const platform::Value& s) { source_ = s; }
  const platform::Value& source() const { return source_; }
  void setBoolDispatchEvent(bool b) { boolDispatchEvent_ = b; }
  bool boolDispatchEvent() const { return boolDispatchEvent_; }

  void showSubMenuOptions();
  void removeSubMenuOptions();
  void drawBG(bool highlight = false);
  bool highlighted() const { return highlighted_; }
  void removeAllItems() override;

  Label* lblName() const { return lblName_; }
  Label* lblShortCut() const { return lblShortCut_; }
  QWidget* icon() const { return icon_; }
  platform::ui::UIComponent* subMenuIndicator() const { return shSubMenuIndicator_; }
  OptionsList* subMenu() const { return uiSubMenuOptions_; }
  // Depends only on the entry having the key, even if its value is no array or an empty one.
  bool hasSubMenu() const { return dataProvider_.has("subMenu"); }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  // Applies the stored entry to the child widgets; returns at once while these do not exist.
  void fill();
  void tapped();
  platform::Value dataProvider_;
  std::string label_, shortCut_;
  platform::Value source_;
  bool boolDispatchEvent_ = true;
  QWidget* icon_ = nullptr;
  Label* lblName_ = nullptr;
  Label* lblShortCut_ = nullptr;
  platform::ui::UIComponent* shSubMenuIndicator_ = nullptr;
  // Null whenever no sub-menu is open.
  QPointer<OptionsList> uiSubMenuOptions_;
  bool highlighted_ = false;
  // True while the click handler is attached; its address is also that handler's owner key.
  bool tapListening_ = false;
};

// The panel. Its width is set from outside, while its height follows from its rows.
class OptionsList : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int INT_DELIMITER_HEIGHT = 8;
  explicit OptionsList(QWidget* parent = nullptr);

  // Reaches only rows made afterwards, so call it before setDataProvider(); the dispatch flag
  // works likewise.
  void setSource(const platform::Value& s) { source_ = s; }
  const platform::Value& source() const { return source_; }
  void setBoolDispatchEvent(bool b) { boolDispatchEvent_ = b; }
  bool boolDispatchEvent() const { return boolDispatchEvent_; }
  // An array adds its rows after those already there; none tears the menu down.
  void setDataProvider(const std::optional<platform::Array>& entries);
  const std::vector<QWidget*>& arrOptions() const { return arrOptions_; }
  OptionsListItem* rolledOver() const { return uiRollOverListItem_; }
  void removeAllItems() override;

 protected:
  void updateDisplayList(double w, double h) override;

 private:
  void rollOver(OptionsListItem* row);
  void rollOut(OptionsListItem* row);
  platform::Array dataProvider_;
  // Rows and separators in display order; a widget that is not an OptionsListItem is treated as a
  // separator.
  std::vector<QWidget*> arrOptions_;
  platform::Value source_;
  bool boolDispatchEvent_ = true;
  // The row last rolled over; it stays set after the pointer leaves it.
  QPointer<OptionsListItem> uiRollOverListItem_;
};

}  // namespace components
