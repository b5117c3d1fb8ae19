#pragma once

// The "More Options" header at the right end of the share screen's header: a tap flips
// `open`, which drops the share options panel down (0 to 210 high) or folds it up.

#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>

namespace components {
class Label;
}
namespace platform::ui {
class Tween;
}

namespace share {

class ShareOptions;

class ShareMoreOptions : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr double RESIZE_DURATION = 300;
  explicit ShareMoreOptions(QWidget* parent = nullptr);
  ~ShareMoreOptions() override;
  bool open() const { return open_; }
  void setOpen(bool open);
  void setDocId(const std::string& id);
  void removeAllItems() override;
  ShareOptions* options() const { return options_; }
  QWidget* touchArea() const { return touch_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  bool open_ = false;
  std::string docId_;
  platform::ui::UIComponent* touch_ = nullptr;
  components::Label* label_ = nullptr;
  ShareOptions* options_ = nullptr;
  std::unique_ptr<platform::ui::Tween> resize_;
};

}  // namespace share
