#pragma once

// The align pop-up: lines the selected shapes and free connectors (neither end glued) up
// along the left, centre or right of their common box, or its top, middle or bottom, as one
// undoable step, and then asks its owner to close it ("close").

#include "operations/Operations.h"
#include "platform/ui/UIComponent.h"

#include <string>
#include <vector>

namespace components {
class List;
}

namespace properties {

// One object to align: its reference point and signed size (the element's x, y, width,
// height) and the box it really covers (actualX... when present, else the same).
struct AlignObject {
  double x = 0, y = 0, width = 0, height = 0;
  double boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  static AlignObject fromElement(const pugi::xml_node& element);
};

// The new x or y of every object for one of the six option keys ("Align Left" ...);
// empty for another key. Values are not rounded.
std::vector<operations::AlignChange> alignChanges(const std::string& option, const std::vector<AlignObject>& objects);

class AlignProperties : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int WIDTH = 95;
  static constexpr int HEIGHT = 274;
  // The options in the order shown: label, key, icon.
  struct Option {
    const char* label;
    const char* key;
    const char* icon;
  };
  static const std::vector<Option>& options();

  explicit AlignProperties(QWidget* parent = nullptr);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;
  components::List* list() const { return list_; }
  // Aligns the eligible selected objects by the option key and sends "close".
  void align(const std::string& key);

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  components::List* list_ = nullptr;
};

}  // namespace properties
