/*
 * Declares skins that share one contract: attach() prepares the host, the measured and minimum
 * sizes say how much room it wants, and layout() arranges and paints it in the room it gets. State
 * changes either alter the host's opacity or, for the button-based skins, choose colours while
 * drawing. Constants shared between measuring and placing sit in the classes, so changing one
 * moves both sides together. The text input also follows the soft keyboard, which makes it the one
 * skin here that holds a signal connection.
 */
#pragma once

// The dark theme's skins of containers, check boxes, horizontal sliders, the drop-down's
// pop-up list, text inputs and text areas.

#include "components/framework/Controls.h"
#include "components/framework/Lists.h"
#include "components/framework/Style.h"
#include "skins/ButtonSkins.h"

namespace skins {

// Does all the drawing for the container skins; they differ only in the contentLayout they set on
// attaching and in whether corners may be round.
class ContainerSkinBase : public components::Skin {
 public:
  void layout(double w, double h) override;
  void stateChanged(const std::string& state) override;
  // Gives null when the host is missing or is no SkinnableContainer, so callers check before use.
  components::SkinnableContainer* container() const;

 protected:
  // While this is false a cornerRadius style is ignored and the background stays a plain
  // rectangle.
  virtual bool usesCornerRadius() const { return false; }
};

class VContainerSkin : public ContainerSkinBase {
 public:
  std::string skinName() const override { return "VContainerSkin"; }
  void attach() override;
};

class SkinnableContainerSkin : public ContainerSkinBase {
 public:
  std::string skinName() const override { return "SkinnableContainerSkin"; }
  void attach() override;

 protected:
  bool usesCornerRadius() const override { return true; }
};

class CheckBoxSkin : public MobileButtonSkin {
 public:
  std::string skinName() const override { return "CheckBoxSkin"; }
  static constexpr int GAP = 10;
  static constexpr int BORDER_SIZE = 2;
  static constexpr int BOX_SIZE = 30;
  // Two more than the box, which leaves one pixel above and below it at the minimum height: (32 -
  // 30) / 2 = 1.
  double minWidth() const override { return 32; }
  double minHeight() const override { return 32; }
  double measuredWidth() const override;
  double measuredHeight() const override;
  // The box face a state shows: "CheckBoxSelected" or "CheckBoxDeselected".
  static std::string faceFor(const std::string& state);

 protected:
  void placeParts(double w, double h) override;
  void drawBackground(double w, double h) override;

 private:
  // Written by placeParts and read by drawBackground, in the host's coordinates.
  double boxX_ = 0, boxY_ = 0;
};

class HSliderTrackSkin : public MobileButtonSkin {
 public:
  std::string skinName() const override { return "HSliderTrackSkin"; }
  static constexpr int TRACK_HEIGHT = 12;
  // Colours from left to right; the drawing loop and its division by 10 rely on there being
  // exactly ten.
  static const std::uint32_t BANDS[10];
  // The track asks for no width because HSliderSkin's layout() stretches it to the slider's.
  double measuredWidth() const override { return 0; }
  double measuredHeight() const override { return TRACK_HEIGHT; }
  void attach() override;

 protected:
  void placeParts(double w, double h) override;
  void drawBackground(double w, double h) override;
};

class HSliderSkin : public components::Skin {
 public:
  std::string skinName() const override { return "HSliderSkin"; }
  void attach() override;
  void layout(double w, double h) override;
  void stateChanged(const std::string& state) override;
  double measuredWidth() const override;
  double measuredHeight() const override;
  double minWidth() const override;
  // The measured height is also the least one, so the thumb's 30 pixels are always asked for.
  double minHeight() const override { return measuredHeight(); }
  // The thumb's top edge, the same at any slider height; attaching and layout both use it.
  static constexpr int THUMB_Y = 25;
};

class CustomDropDownListSkin : public components::Skin {
 public:
  std::string skinName() const override { return "CustomDropDownListSkin"; }
  void attach() override;
  void detach() override;
  void layout(double w, double h) override;
  void stateChanged(const std::string& state) override;
  double measuredWidth() const override;
  double measuredHeight() const override;
  // Also the lower bound that measuredWidth() applies itself.
  double minWidth() const override { return 112; }
  platform::ui::UIComponent* outline() const { return spShape_; }

 private:
  // Null before attach() and again after detach(), so users of outline() must expect that.
  platform::ui::UIComponent* spShape_ = nullptr;
};

class TextInputSkin : public components::Skin {
 public:
  std::string skinName() const override { return "TextInputSkin"; }
  // Width and height of the full corner ellipse, which makes the corner radius 6.
  static constexpr double CORNER_ELLIPSE = 12;
  static constexpr double BORDER_WIDTH = 1;
  // The width of a field that has no limit on its characters.
  static constexpr int DEFAULT_WIDTH = 440;
  static constexpr int DEFAULT_HEIGHT = 50;
  // The fixed room the field needs besides its text and paddings.
  static constexpr int FIELD_ALLOWANCE = 5;
  void attach() override;
  void layout(double w, double h) override;
  double measuredWidth() const override;
  double measuredHeight() const override;
  ~TextInputSkin() override;
  void detach() override;
  bool isIOS() const { return isIOS_; }
  bool isEditingIOS() const { return editingIOS_; }
  double textHeight() const;
  // The soft keyboard came up for the field, or went away. Only iOS edits above the
  // keyboard with a shorter field; elsewhere these change nothing.
  void softKeyboardActivating();
  void softKeyboardDeactivated();
  // Lets tests run the iOS behaviour on any system.
  void setIOS(bool ios) { isIOS_ = ios; }

 private:
  components::TextInput* input() const;
  double padding(const char* name) const;
  void drawBorder(double w, double h);
  // Set from the system by attach(), which overwrites an earlier setIOS(); a forced value has to
  // be set after attaching.
  bool isIOS_ = false;
  // Turns true only while isIOS_ holds; layout() then drops the bottom padding from the field's
  // height.
  bool editingIOS_ = false;
  QMetaObject::Connection keyboardConnection_;
};

class TextAreaSkin : public components::Skin {
 public:
  std::string skinName() const override { return "TextAreaSkin"; }
  double measuredWidth() const override { return 440; }
  double measuredHeight() const override { return 20; }
  void layout(double w, double h) override;
};

}  // namespace skins
