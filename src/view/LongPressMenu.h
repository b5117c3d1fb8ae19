#pragma once

// The long press on a shape and the shape pick menu. It owns the long-press detector and the
// canvas's listener on it, the open pick menu (the replace menu of a long press, or the
// add-next menu that connector drawing opens through it), and the shape the replace menu
// was opened for. A pick in the replace menu swaps that shape for the picked component,
// keeping its place, size, id and style.
//
// The canvas owns it and forwards its long-press and menu members here.

#include "platform/EventDispatcher.h"
#include "platform/Matrix.h"
#include "view/services/EditorServices.h"

#include <QGraphicsObject>
#include <QPointer>
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace view {

class Editor;
class LongClick;
class PopupListMenu;

class LongPressMenu {
 public:
  explicit LongPressMenu(Editor& canvas);
  ~LongPressMenu();
  LongPressMenu(const LongPressMenu&) = delete;
  LongPressMenu& operator=(const LongPressMenu&) = delete;

  // Listening to the detector goes with the canvas's input.
  void attach(bool attach);
  LongClick& longClickHelper() const { return *longClickHelper_; }
  // Starts timing a hold on a view; cancels a pending one.
  void start(ElementView* held);
  void reset();
  void onLongClick(ElementView* held);
  void updateShape(pugi::xml_node entry);

  PopupListMenu* popupListMenu() const { return popupListMenu_; }
  // The closing half of the canvas's removeListPopup: the menu goes, with its handlers.
  void closeMenu();
  PopupListMenu* openListPopup(const std::string& mode, int height);
  void placeListPopup(platform::Point canvasPoint);
  ElementView* uiSelectedControl() const;

  // The page is cleared: the held shape and the replace target are let go of.
  void clear();
  // A view leaves the page; true when the open replace menu belongs to it.
  bool forget(ElementView* v);

 private:
  Editor& canvas_;
  PopupListMenu* popupListMenu_ = nullptr;
  std::unique_ptr<LongClick> longClickHelper_;
  bool isLongClickEvent_ = false;
  platform::EventDispatcher::ListenerId longClickId_ = 0;
  QPointer<ElementView> uiSelectedControl_;
  pugi::xml_node xmlSelectedShape_;
};

}  // namespace view
