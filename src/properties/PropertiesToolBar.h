#pragma once

// The edit toolbar: the vertical strip of eleven 40 x 40 buttons at the left edge of the
// editor (Undo, Redo, Library, Sketch, Cut, Copy, Paste, Duplicate, Align, Delete, Lock),
// hosted by the shapes palette. Other parts switch its buttons: the properties bar on every
// selection change, the canvas on clipboard changes and document reset, the add and lock
// operations and the undo history. Every button that changes the page needs the edit right.

#include "model/util/Singleton.h"
#include "platform/ui/UIComponent.h"
#include "properties/AlignProperties.h"

#include <QPointer>

#include <string>
#include <vector>

namespace components {
class Button;
class ToggleButton;
}  // namespace components

namespace properties {



class PropertiesToolBar : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static PropertiesToolBar& instance();
  static bool exists();
  // Throws "Invalid Singleton access.  Use PropertiesToolBar.instance" for any other caller.
  explicit PropertiesToolBar(const model::SingletonKey& key);
  ~PropertiesToolBar() override;

  static constexpr int BUTTON_SIZE = 40;
  static constexpr int GAP = 7;

  void enablePasteProperty(bool on);
  void enableEditControlProperties(bool on);
  void enableLockProperty(bool on);
  void updateLockStatus();
  void enableAlignProperties();
  void enableUndoRedo(bool undo, bool redo);
  void enableGroupControls() {}
  void resetSketchMode(bool) {}
  void enforcePermissions();
  void removePopup();
  void addEvents() override;
  void removeEvents() override;

  components::Button* undoButton() const { return undo_; }
  components::Button* redoButton() const { return redo_; }
  components::ToggleButton* libraryButton() const { return library_; }
  components::Button* sketchButton() const { return sketch_; }
  components::Button* cutButton() const { return cut_; }
  components::Button* copyButton() const { return copy_; }
  components::Button* pasteButton() const { return paste_; }
  components::Button* duplicateButton() const { return duplicate_; }
  components::ToggleButton* alignButton() const { return align_; }
  components::Button* deleteButton() const { return delete_; }
  components::ToggleButton* lockButton() const { return lock_; }
  // The buttons top to bottom.
  std::vector<QWidget*> buttons() const;
  AlignProperties* alignPopup() const { return popup_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  static const model::SingletonKey& key();
  bool editRight() const;
  void setButtonEnabled(QWidget* button, bool on);
  void editCommand(const std::string& name);
  void pressAlign();
  void pressLock();
  void setLockLook(bool locked);

  components::Button* undo_ = nullptr;
  components::Button* redo_ = nullptr;
  components::ToggleButton* library_ = nullptr;
  components::Button* sketch_ = nullptr;
  components::Button* cut_ = nullptr;
  components::Button* copy_ = nullptr;
  components::Button* paste_ = nullptr;
  components::Button* duplicate_ = nullptr;
  components::ToggleButton* align_ = nullptr;
  components::Button* delete_ = nullptr;
  components::ToggleButton* lock_ = nullptr;
  // What the selection and clipboard rules ask for, before the edit right is applied.
  bool pasteWanted_ = false, editWanted_ = false, lockWanted_ = true;
  bool listening_ = false;
  QPointer<AlignProperties> popup_;
};

}  // namespace properties
