/*
 * Keeps a panel's mode and value list, turns the list or the default set into the text a control
 * shows, and sends edits out according to the mode. A new list flows through setDataProvider to
 * the derived panel's resetValues, which can read it back through shownValue. The mode governs
 * edits only: shownValue looks just at whether a list is present, so callers must keep mode and
 * list in step.
 */
#include "properties/PropertyPanel.h"

#include "model/constants/Constants.h"
#include "operations/Operations.h"
#include "view/Editor.h"

#include <memory>

namespace properties {

PropertyPanel::PropertyPanel(QWidget* parent) : UIComponent(parent), mode_(model::Constants::STR_DEFAULT_MODE) {}

bool PropertyPanel::isPropertyMode() const { return mode_ == model::Constants::STR_PROPERTY_MODE; }

void PropertyPanel::setDataProvider(std::optional<ValueList> list) {
  // Stored before the refresh, because resetValues reads the list through shownValue.
  dataProvider_ = std::move(list);
  resetValues();
}

std::string PropertyPanel::shownValue(const std::string& key, const std::string& mixed, const Attributes& defaults) const {
  if (dataProvider_) return displayedValue(*dataProvider_, key, mixed);
  auto it = defaults.find(key);
  return it == defaults.end() ? std::string() : it->second;
}

void PropertyPanel::applyChange(const view::Ids& ids, const std::string& prop, const std::string& value,
                                const std::optional<std::string>& styleType, Attributes& defaults) {
  if (!isPropertyMode()) {
    defaults[prop] = value;
    return;
  }
  // Nothing of the panel's kind is selected: there is nothing to change, and an empty step
  // in the undo history would only mark the document changed.
  if (ids.empty()) return;
  // Three ids and a new stroke-width of "5" give three equal records, as many as there are ids.
  std::vector<operations::PropertyChange> changes(ids.size(), operations::PropertyChange{prop, value});
  auto op = std::make_shared<operations::PropertyChangeOperation>(view::Editor::instance(), ids, std::move(changes),
                                                                  styleType);
  op->setUndoable(true);
  op->setCollaboration(true);
  op->doOperation();
}

}  // namespace properties
