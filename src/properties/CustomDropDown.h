#pragma once

// The list chooser of the property panels: a toggle button showing the current choice (its
// label or its icon) and, while open, a pop-up list of the choices on the application root,
// 5 px below the control or, when it would pass the bottom of the root, right above it.
// Choosing another row closes the list and sends "CustomDropDownSelected" (bubbling, the
// chosen item as payload) after the control has taken the new index.
//
// Items are records with `label`, an optional `icon` (a registered picture name) and `data`.

#include "components/framework/Controls.h"
#include "components/framework/Lists.h"
#include "platform/Value.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace properties {

class CustomDropDown : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static inline const std::string EVENT_DROPDOWN_SELECTED = "CustomDropDownSelected";
  static constexpr int ROW_HEIGHT = 35;

  explicit CustomDropDown(QWidget* parent = nullptr);
  ~CustomDropDown() override;

  void setDataProvider(const platform::Array& items);
  const platform::Array& dataProvider() const { return items_; }
  // Any index outside the rows selects no item.
  void setSelectedIndex(int index);
  int selectedIndex() const { return selectedIndex_; }
  platform::Value selectedItem() const { return selectedItem_; }
  // Shows the item without changing selectedIndex.
  void setSelectedItem(const platform::Value& item);
  void setLabelField(const std::string& field);
  const std::string& labelField() const { return labelField_; }
  std::function<std::string(const platform::Value&)> labelFunc;
  void setItemRenderer(components::ItemRendererFactory factory) { renderer_ = std::move(factory); }
  void setPrompt(const std::string& prompt);
  const std::string& prompt() const { return prompt_; }
  int rowCount = 5;
  std::string buttonStyleName = "CustomDropDownListSkin";
  // White text on the button (the panels' drop-downs), or the skin's own colour.
  void setLabelColor(std::uint32_t rgb);

  bool open() const { return open_; }
  void setOpen(bool open);
  // A disabled control takes no presses and is drawn at half opacity.
  void setControlEnabled(bool enabled);
  bool controlEnabled() const { return enabled_; }

  components::ToggleButton* button() const { return button_; }
  // The list while it is shown.
  components::List* list() const { return list_; }
  // The label the button shows now.
  std::string buttonLabel() const;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void showSelection();
  std::string labelOf(const platform::Value& item) const;
  void showList();
  void removeList();
  void onListChange();

  platform::Array items_;
  int selectedIndex_ = 0;
  platform::Value selectedItem_;
  std::string labelField_ = "label";
  components::ItemRendererFactory renderer_;
  std::string prompt_;
  std::optional<std::uint32_t> labelColor_;
  bool open_ = false;
  bool enabled_ = true;
  components::ToggleButton* button_ = nullptr;
  QPointer<components::List> list_;
  bool listening_ = false;
};

}  // namespace properties
