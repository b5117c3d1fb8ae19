#pragma once

// The shared list of the share screen: rows stacked from the top in element order with no
// gaps (each row at the sum of the heights above it), no horizontal scrolling, no
// background. A removed row slides out to the right by its width over 600 ms before it
// leaves, and the rows below close up then.

#include "components/framework/Lists.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Tween;
}

namespace share {

class SharedListItemContainer : public components::SkinnableContainer {
  Q_OBJECT
 public:
  static constexpr double REMOVE_DURATION = 600;
  explicit SharedListItemContainer(QWidget* parent = nullptr);
  ~SharedListItemContainer() override;
  // Slides the row out and removes it at the end of the slide.
  void removeWithEffect(QWidget* row);
  // The rows still listed (not sliding out), in order.
  std::vector<QWidget*> rows() const;

 private:
  std::vector<std::unique_ptr<platform::ui::Tween>> slides_;
  std::vector<QWidget*> leaving_;
};

}  // namespace share
