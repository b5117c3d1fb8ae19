#pragma once

// The canvas's clipboard. It owns the copies of the copied page elements (the children of
// one `clipboard` element, in selection order) and the flag that empties it after the next
// paste, and keeps the system clipboard's entry in step with them: the text of the copies
// after a copy, an in-process entry after a paste. Cut, copy, paste and duplicate run here
// on the canvas's selections; additions and removals go through the canvas.

#include <pugixml.hpp>

#include <cstddef>
#include <memory>

namespace view {

class Editor;

class CanvasClipboard {
 public:
  explicit CanvasClipboard(Editor& canvas);
  CanvasClipboard(const CanvasClipboard&) = delete;
  CanvasClipboard& operator=(const CanvasClipboard&) = delete;

  void doCut();
  void doCopy();
  void doPaste();
  void doDuplicate();
  bool hasClipboard() const { return clipboard_ != nullptr; }
  size_t clipboardSize() const;

 private:
  void clearClipBoard();
  void writeSystemClipboard();

  Editor& canvas_;
  std::unique_ptr<pugi::xml_document> clipboard_;  // children of the root `clipboard`
  bool boolClearClipBoard_ = false;
};

}  // namespace view
