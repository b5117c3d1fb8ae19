#pragma once

// The pop-up of the menu bar's "Document" command: the commands on the whole document, one
// button each, each enabled only while it can act. A press closes the pop-up ("close") and
// then runs its command.

#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace components {
class Button;
}

namespace control {

class PopupDocumentMenu : public platform::ui::UIComponent {
 public:
  static constexpr int ITEM_WIDTH = 210, ITEM_HEIGHT = 36;
  // Labels of the commands.
  static inline const std::string UPLOAD = "Upload to Server";
  static inline const std::string DOWNLOAD = "Download Server Copy";
  static inline const std::string CREATE_ONLINE = "Create Online Copy...";
  static inline const std::string SAVE_LOCAL_COPY = "Save As Local Copy";
  static inline const std::string CLOSE = "Close";
  static inline const std::string CLOSE_AND_EXIT = "Close and Exit";
  static inline const std::string DOC_LIST = "Doc List";

  struct Item {
    std::string label;
    bool enabled = true;
    std::function<void()> press;
  };
  explicit PopupDocumentMenu(std::vector<Item> items, QWidget* parent = nullptr);
  components::Button* button(const std::string& label) const;
  void removeAllItems() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  std::vector<Item> items_;
  std::vector<QPointer<components::Button>> buttons_;
};

}  // namespace control
