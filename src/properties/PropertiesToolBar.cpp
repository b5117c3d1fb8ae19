/*
 * Builds a column of eleven icon buttons and routes their presses to the undo history, the editor,
 * the control library and the align pop-up. The enable methods for paste, the edit commands and
 * the lock keep the wish in a flag and combine it with the edit right, so enforcePermissions can
 * work the states out anew. Lock state comes from the elements: updateLockStatus reads the
 * selection and sets the lock button's look and the four edit buttons. The buttons must exist
 * before addEvents, which createChildren therefore calls last.
 */
#include "properties/PropertiesToolBar.h"

#include "components/framework/Controls.h"
#include "model/constants/Constants.h"
#include "model/constants/KVEventConstants.h"
#include "operations/UndoRedoManager.h"
#include "platform/Text.h"
#include "platform/ui/PopUpManager.h"
#include "properties/AlignProperties.h"
#include "properties/PanelIcons.h"
#include "properties/Properties.h"
#include "view/Editor.h"
#include "view/components/editmode/controls/UILibrary.h"
#include "view/services/EditorServices.h"

namespace properties {

using model::Constants;
using platform::ui::PopUpManager;

namespace {
PropertiesToolBar* gToolBar = nullptr;
constexpr int kIconSize = 32;
}  // namespace

const model::SingletonKey& PropertiesToolBar::key() {
  static const model::SingletonKey k;
  return k;
}

PropertiesToolBar& PropertiesToolBar::instance() {
  static PropertiesToolBar* bar = new PropertiesToolBar(key());
  return *bar;
}

bool PropertiesToolBar::exists() { return gToolBar != nullptr; }

PropertiesToolBar::PropertiesToolBar(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use PropertiesToolBar.instance");
  gToolBar = this;
  setName("PropertiesToolBar");
  // 11 is the number of entries in buttons(); adding a button means changing both.
  resize(BUTTON_SIZE, 11 * (BUTTON_SIZE + GAP));
  initialize();
}

PropertiesToolBar::~PropertiesToolBar() {
  removePopup();
  gToolBar = nullptr;
}

void PropertiesToolBar::createChildren() {
  // Every bar button is a square icon, named after the icon unless told otherwise.
  auto place = [this](auto* b, const char* icon, const std::string& name) {
    b->setIcon(panelIcon(icon, kIconSize));
    b->setName(name.empty() ? std::string(icon) : name);
    b->resize(BUTTON_SIZE, BUTTON_SIZE);
    addChild(b);
    return b;
  };
  auto push = [this, &place](const char* icon, const std::string& name) {
    auto* b = new components::Button(this);
    b->setStyleName("PropToolIconButton");
    b->setStyle("backgroundColor", 0x313131);
    b->setStyle("backgroundAlpha", 0);
    b->setStyle("cornerRadius", 0);
    return place(b, icon, name);
  };
  auto toggle = [this, &place](const char* icon, const std::string& name) {
    auto* b = new components::ToggleButton(this);
    b->setStyleName("PropToolToggleButton");
    b->setStyle("cornerRadius", 0);
    return place(b, icon, name);
  };
  undo_ = push("prop_edit_undo", "Undo");
  redo_ = push("prop_edit_redo", "Redo");
  library_ = toggle("prop_menu", "Library");
  sketch_ = push("sketchmode_icon", "Sketch");
  // The names of cut, copy, paste, duplicate and delete double as commands: addEvents captures
  // them and editCommand compares them with the same constants, so another name here would leave
  // the button without effect.
  cut_ = push("prop_edit_cut", Constants::STR_EDIT_CUT);
  copy_ = push("prop_edit_copy", Constants::STR_EDIT_COPY);
  paste_ = push("prop_edit_paste", Constants::STR_EDIT_PASTE);
  duplicate_ = push("prop_edit_duplicate", Constants::STR_EDIT_DUPLICATE);
  align_ = toggle("icon_align_middle", "Align");
  delete_ = push("prop_edit_delete", Constants::STR_EDIT_DELETE);
  lock_ = toggle("prop_edit_lock", Constants::STR_EDIT_LOCK);
  library_->setSelected(true);
  // Nothing is selected and nothing has been done yet. The history tells the toolbar of every
  // change it goes through, but a document opened at start reaches it before the toolbar exists.
  for (QWidget* b : {static_cast<QWidget*>(undo_), static_cast<QWidget*>(redo_), static_cast<QWidget*>(cut_),
                     static_cast<QWidget*>(copy_), static_cast<QWidget*>(paste_), static_cast<QWidget*>(duplicate_),
                     static_cast<QWidget*>(align_), static_cast<QWidget*>(delete_)})
    setButtonEnabled(b, false);
  addEvents();
}

// The order is the layout from top to bottom. removeEvents walks this list too, so a button left
// out would keep its listeners.
std::vector<QWidget*> PropertiesToolBar::buttons() const {
  return {undo_, redo_, library_, sketch_, cut_, copy_, paste_, duplicate_, align_, delete_, lock_};
}

void PropertiesToolBar::updateDisplayList(double w, double h) {
  graphics().clear();
  graphics().noLine();
  graphics().beginFill(0x222222, 1);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  int y = 0;
  for (QWidget* b : buttons()) {
    if (!b) continue;
    // Align keeps its own width while the others take the bar's. A button not yet created is
    // skipped without leaving a gap.
    b->setGeometry(0, y, b == align_ ? b->width() : static_cast<int>(w), BUTTON_SIZE);
    y += BUTTON_SIZE + GAP;
  }
  update();
}

void PropertiesToolBar::addEvents() {
  // Calling this twice adds no second set of listeners, and before the buttons exist it does
  // nothing.
  if (listening_ || !undo_) return;
  listening_ = true;
  const std::string click = UIComponent::EVENT_CLICK;
  undo_->addEventListener(click, [](platform::Event&) { operations::UndoRedoManager::instance().undo(); }, this);
  redo_->addEventListener(click, [](platform::Event&) { operations::UndoRedoManager::instance().redo(); }, this);
  library_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) {
    view::UILibrary::instance().showControlList(library_->selected());
  }, this);
  sketch_->addEventListener(click, [this](platform::Event&) {
    view::Editor::instance().setSketchMode(true);
    library_->setSelected(false);
  }, this);
  for (components::Button* b : {cut_, copy_, paste_, duplicate_, delete_}) {
    const std::string name = b->name();
    b->addEventListener(click, [this, name](platform::Event&) { editCommand(name); }, this);
  }
  align_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { pressAlign(); }, this);
  lock_->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { pressLock(); }, this);
}

void PropertiesToolBar::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  for (QWidget* w : buttons())
    if (auto* c = dynamic_cast<platform::ui::UIComponent*>(w)) c->removeEventListeners(this);
}

bool PropertiesToolBar::editRight() const {
  view::ShellHooks* shell = view::Shell::get();
  // With no shell registered, editing is allowed.
  return shell ? shell->isEditPermission() : true;
}

void PropertiesToolBar::setButtonEnabled(QWidget* button, bool on) {
  if (!button) return;
  button->setEnabled(on);
  // The toggle skin has no disabled look of its own; dim it as the push buttons are.
  if (qobject_cast<components::ToggleButton*>(button)) platform::ui::setAlpha(button, on ? 1 : 0.4);
}

void PropertiesToolBar::editCommand(const std::string& name) {
  view::Editor& ed = view::Editor::instance();
  if (name == Constants::STR_EDIT_CUT)
    ed.doCut();
  else if (name == Constants::STR_EDIT_COPY)
    ed.doCopy();
  else if (name == Constants::STR_EDIT_PASTE)
    ed.doPaste();
  else if (name == Constants::STR_EDIT_DUPLICATE)
    ed.doDuplicate();
  else if (name == Constants::STR_EDIT_DELETE)
    ed.doDelete();
}

void PropertiesToolBar::pressLock() {
  // The name tells what a press will do, not the present state: while it is the lock constant the
  // press locks, after setLockLook(true) it unlocks. It is read at press time because it changes.
  view::Editor::instance().doLock(lock_->name() == Constants::STR_EDIT_LOCK);
}

void PropertiesToolBar::enablePasteProperty(bool on) {
  // The wish is kept apart from the right. If paste is wanted while the right is missing, the
  // button stays off, and enforcePermissions can switch it on once the right is there.
  pasteWanted_ = on;
  setButtonEnabled(paste_, on && editRight());
}

void PropertiesToolBar::enableEditControlProperties(bool on) {
  editWanted_ = on;
  for (QWidget* b : {static_cast<QWidget*>(copy_), static_cast<QWidget*>(cut_), static_cast<QWidget*>(delete_),
                     static_cast<QWidget*>(duplicate_)})
    setButtonEnabled(b, on && editRight());
}

void PropertiesToolBar::enableLockProperty(bool on) {
  lockWanted_ = on;
  if (lock_) {
    setButtonEnabled(lock_, on && editRight());
    lock_->setSelected(on);
  }
  // Has the last word on the selected state set above.
  updateLockStatus();
}

void PropertiesToolBar::setLockLook(bool locked) {
  lock_->setIcon(panelIcon(locked ? "prop_edit_unlock" : "prop_edit_lock", kIconSize));
  lock_->setName(locked ? Constants::STR_EDIT_UNLOCK : Constants::STR_EDIT_LOCK);
  lock_->setSelected(locked);
}

void PropertiesToolBar::updateLockStatus() {
  if (!lock_) return;
  // Asks exists() first so that a status update does not create the editor.
  const view::Views* sel = view::Editor::exists() ? view::Editor::instance().getSelectedAssets() : nullptr;
  if (!sel) {
    lock_->setSelected(false);
    return;
  }
  // Locked means that something is selected and each element carries the attribute as "true"; a
  // missing attribute counts as unlocked. With one locked and one unlocked element the button
  // offers to lock, and the edit buttons remain subject to the edit right alone.
  bool locked = !sel->empty();
  for (view::ElementView* v : *sel)
    if (std::string(v->xmlData().attribute(Constants::PROP_EDIT_LOCKED.c_str()).as_string()) != "true") locked = false;
  setLockLook(locked);
  editWanted_ = !locked;
  for (QWidget* b : {static_cast<QWidget*>(cut_), static_cast<QWidget*>(copy_), static_cast<QWidget*>(duplicate_),
                     static_cast<QWidget*>(delete_)})
    setButtonEnabled(b, !locked && editRight());
}

// Aligning takes at least two movable items. Shapes count, and a connector counts when neither end
// is tied to a shape. A shape with an attached connector gives 1 and the button stays off; a shape
// with a loose connector gives 2 and turns it on.
void PropertiesToolBar::enableAlignProperties() {
  if (!align_) return;
  int count = 0;
  if (const view::Views* t = Properties::instance().targets()) {
    for (view::ElementView* v : *t) {
      if (v->isShapeView()) {
        ++count;
      } else if (v->isConnectorView()) {
        pugi::xml_node e = v->xmlData();
        if (std::string(e.attribute("startShapeID").as_string()).empty() &&
            std::string(e.attribute("endShapeID").as_string()).empty())
          ++count;
      }
    }
  }
  setButtonEnabled(align_, count >= 2);
}

void PropertiesToolBar::enableUndoRedo(bool undo, bool redo) {
  setButtonEnabled(undo_, undo);
  setButtonEnabled(redo_, redo);
}

void PropertiesToolBar::enforcePermissions() {
  const bool right = editRight();
  setButtonEnabled(library_, right);
  setButtonEnabled(sketch_, right);
  // The stored flags are combined with the present right, so losing and regaining it brings back
  // the earlier states. Library and sketch have no flag and follow the right directly.
  setButtonEnabled(paste_, pasteWanted_ && right);
  for (QWidget* b : {static_cast<QWidget*>(cut_), static_cast<QWidget*>(copy_), static_cast<QWidget*>(duplicate_),
                     static_cast<QWidget*>(delete_)})
    setButtonEnabled(b, editWanted_ && right);
  setButtonEnabled(lock_, lockWanted_ && right);
}

void PropertiesToolBar::pressAlign() {
  library_->setSelected(false);
  view::UILibrary::instance().showControlList(false);
  // Closes a pop-up that is still open, so there is one at most. It also releases the align
  // button, which is why the button is selected after this call.
  removePopup();
  align_->setSelected(true);
  auto* popup = new AlignProperties();
  popup_ = popup;
  QWidget* root = PopUpManager::root(this);
  PopUpManager::addPopUp(popup, root, false);
  popup->move(45, 255);
  popup->addEvents();
  popup->addEventListener(model::KVEventConstants::EVENT_CLOSE, [this](platform::Event&) { removePopup(); }, this);
  // A press outside closes the pop-up the same way as its own close event, so both paths release
  // the align button.
  PopUpManager::setOutsidePressHandler(popup, [this](QWidget*) { removePopup(); });
}

void PropertiesToolBar::removePopup() {
  if (align_) align_->setSelected(false);
  if (!popup_) return;
  AlignProperties* popup = popup_;
  // Cleared before the teardown, so a second call arriving while the pop-up is being taken down
  // finds nothing to do. The outside-press handler and the listeners go before the pop-up itself,
  // as they refer to this toolbar.
  popup_ = nullptr;
  popup->removeEventListeners(this);
  PopUpManager::setOutsidePressHandler(popup, nullptr);
  popup->removeEvents();
  popup->removeAllItems();
  PopUpManager::removePopUp(popup);
}

}  // namespace properties
