#pragma once

// A push button that makes itself 14 pixels wider than its measured size, unless its
// owner fixed its width.

#include "components/framework/Controls.h"

namespace components {

class AutosizeButton : public Button {
  Q_OBJECT
 public:
  explicit AutosizeButton(QWidget* parent = nullptr);
  // Re-measures after the label changed.
  void setLabel(const std::string& label);
  // An owner's width, kept whatever label is set later.
  void setExplicitWidth(int w);
  bool hasExplicitWidth() const { return explicitWidth_; }
  void measure();

 private:
  bool explicitWidth_ = false;
};

}  // namespace components
