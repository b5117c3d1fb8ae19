#pragma once

// The shape pick menu: every component of the components library as icon tiles, two a
// row, and in "replace" mode the buttons "Duplicate" and "Delete" below them. A tap on a
// tile reports "menuItemSelected" with the tile's library entry; the buttons run the
// canvas's Duplicate or Delete on the current selection and then report "close". The owner
// (the canvas's long press) opens it as a pop-up, acts on its reports and closes it. One menu serves one
// use: the long press on a shape ("replace") or the add-next menu at a new connector's free
// end ("normal").

#include "platform/ui/UIComponent.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

class QListWidget;

namespace components {
class Button;
}

namespace view {

class Editor;

class PopupListMenu : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static inline const std::string MODE_REPLACE = "replace";
  static inline const std::string MODE_NORMAL = "normal";
  // Sizes the owner gives the menu in each mode.
  static constexpr int WIDTH = 110;
  static constexpr int REPLACE_HEIGHT = 351;
  static constexpr int NORMAL_HEIGHT = 266;

  // `canvas` is the canvas whose selection the buttons act on.
  explicit PopupListMenu(Editor& canvas, QWidget* parent = nullptr);
  ~PopupListMenu() override;

  const std::string& mode() const { return mode_; }
  void setMode(const std::string& mode) { mode_ = mode; }
  // The rows to list (`shape` entries of the components library); set before the menu is
  // opened.
  void setXmlComponents(std::vector<pugi::xml_node> rows) { xmlComponents_ = std::move(rows); }

  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;

  QListWidget* listControls() const { return listControls_; }
  components::Button* btnDuplicate() const { return btnDuplicate_; }
  components::Button* btnDelete() const { return btnDelete_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  void onTile();
  Editor& canvas_;
  std::string mode_ = MODE_REPLACE;
  std::vector<pugi::xml_node> xmlComponents_;
  QListWidget* listControls_ = nullptr;
  components::Button* btnDuplicate_ = nullptr;
  components::Button* btnDelete_ = nullptr;
  bool listening_ = false;
  ListenerId duplicateId_ = 0, deleteId_ = 0;
};

}  // namespace view
