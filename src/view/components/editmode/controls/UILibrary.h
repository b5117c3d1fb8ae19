#pragma once

// The shapes palette: a 40-pixel strip holding the edit toolbar over its whole height and,
// floating to its right over the canvas, the shape list with one tile per component of
// the built-in components library. A tap on a tile picks that component for insertion.
//
// The widget is as wide as strip and list together (sizeHint); a mask of the strip and the
// list keeps the rest of it, over the canvas, neither drawn nor taking the pointer.
//
// A pick goes to the canvas the palette was made for, which holds it until a touch inserts it.

#include "model/util/Singleton.h"

#include <QListWidget>
#include <QWidget>

#include <pugixml.hpp>

#include <memory>

namespace platform::ui {
class Tween;
}

namespace view {

class Editor;

// One tile of the shape list: the component's name (URL-decoded) and its icon.
class ControlItem : public QListWidgetItem {
 public:
  explicit ControlItem(pugi::xml_node shape);
  pugi::xml_node shape() const { return shape_; }
  const std::string& name() const { return name_; }
  const std::string& iconPath() const { return iconPath_; }

 private:
  pugi::xml_node shape_;
  std::string name_;
  std::string iconPath_;
};

class ControlList : public QWidget {
  Q_OBJECT
 public:
  explicit ControlList(QWidget* parent = nullptr);
  QListWidget* list() const { return listControls_; }
  void resetIndex();
  bool open = true;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QListWidget* listControls_ = nullptr;
};

class UILibrary : public QWidget {
  Q_OBJECT
 public:
  // The palette made for the canvas (by the shell's layout, through make); instance() before
  // that is a fault of the caller.
  static UILibrary& instance();
  static UILibrary& make(Editor& canvas);
  static bool exists();
  // `canvas` takes the palette's picks; the palette is made for the program's one canvas.
  UILibrary(const model::SingletonKey& key, Editor& canvas);

  void showControlList(bool show, bool immediate = false);
  void resetControlListIndex();
  ControlList* controlList() const { return uiControlList_; }
  // The edit toolbar that the palette hosts (made by the properties subsystem).
  void setToolBar(QWidget* toolbar);
  QWidget* toolBar() const { return uiPropToolBar_; }
  bool isSliding() const { return effControlList_ != nullptr; }
  QSize sizeHint() const override;
  ~UILibrary() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static const model::SingletonKey& key();
  void layoutPass();
  void updateMask();
  void onPick();
  Editor& canvas_;
  ControlList* uiControlList_ = nullptr;
  QWidget* uiPropToolBar_ = nullptr;
  std::unique_ptr<platform::ui::Tween> effControlList_;
};

}  // namespace view
