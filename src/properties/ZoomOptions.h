#pragma once

// The zoom buttons at the editor's bottom-right corner: "ZoomResetMode" puts the page back at
// the origin at zoom 1, "ZoomShowAllMode" zooms to the page content. Either shows the
// selection again at the new scale.

#include "platform/ui/UIComponent.h"

namespace components {
class Button;
}

namespace properties {

class ZoomOptions : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int WIDTH = 131;
  static constexpr int HEIGHT = 45;
  explicit ZoomOptions(QWidget* parent = nullptr);
  components::Button* resetButton() const { return reset_; }
  components::Button* showAllButton() const { return showAll_; }

 protected:
  void createChildren() override;

 private:
  void press(const std::string& name);
  components::Button* reset_ = nullptr;
  components::Button* showAll_ = nullptr;
};

}  // namespace properties
