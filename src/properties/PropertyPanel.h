#pragma once

// What the four panels of the properties bar share: the mode the bar sets on them, the
// value list they show (one record per selected object with that kind of property, or none
// in default mode), and the one way an edit leaves a panel: in property mode one undoable,
// published property change operation on the targets; in default mode one entry of the
// panel's default property set.

#include "properties/PropertyValues.h"

#include "platform/ui/UIComponent.h"

#include <optional>
#include <string>

namespace properties {

class PropertyPanel : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit PropertyPanel(QWidget* parent = nullptr);

  const std::string& mode() const { return mode_; }
  void setMode(const std::string& mode) { mode_ = mode; }
  bool isPropertyMode() const;

  const std::optional<ValueList>& dataProvider() const { return dataProvider_; }
  // Shows the values at once.
  void setDataProvider(std::optional<ValueList> list);

  // In property mode the panel takes its value list from the bar; in default mode none.
  virtual void updateProperties() = 0;
  virtual void resetValues() = 0;
  virtual void enableAll(bool on) = 0;

 protected:
  // The value shown for an attribute: from the value list (its common value, or `mixed`),
  // or from the default set without one.
  std::string shownValue(const std::string& key, const std::string& mixed, const Attributes& defaults) const;
  // Hands one edit on: a property change operation on `ids` (one record per id), or, in
  // default mode, `defaults[prop] = value`.
  void applyChange(const view::Ids& ids, const std::string& prop, const std::string& value,
                   const std::optional<std::string>& styleType, Attributes& defaults);

 private:
  std::string mode_;
  std::optional<ValueList> dataProvider_;
};

}  // namespace properties
