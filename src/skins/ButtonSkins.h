#pragma once

// The dark theme's skins of push buttons, toggle buttons, the icon button bar and link
// buttons. Each skin places the host's label and icon, draws the background on the host's
// Graphics after every layout pass and on every state change, and recolours the icon.

#include "components/framework/Controls.h"
#include "components/framework/Lists.h"
#include "components/framework/Style.h"
#include "platform/ui/DisplayEffect.h"

#include <string>

namespace skins {

// Whether a state counts as pressed, selected or disabled for the drawn skins.
bool isPressedState(const std::string& state);
bool isSelectedState(const std::string& state);
bool isDisabledState(const std::string& state);

// Icon shadows shared by several skins.
platform::ui::Filter iconShadowS1();
platform::ui::Filter blueShadowS2();
platform::ui::Filter labelShadowS3();

class MobileButtonSkin : public components::Skin {
 public:
  components::Button* button() const;
  std::string state() const;
  void layout(double w, double h) override;
  void stateChanged(const std::string& state) override;
  void attach() override;
  void detach() override;
  double measuredWidth() const override;
  double measuredHeight() const override;

 protected:
  // Sets the base layout's insets, gap and icon placement before the first layout pass.
  virtual void configureBase(components::Button& b) { (void)b; }
  virtual void placeParts(double w, double h) { (void)w; (void)h; }
  virtual void drawBackground(double w, double h) = 0;
  void redraw();
  // Shared looks.
  void drawRaised(double w, double h, bool pressed);
  void drawTab(double w, double h, bool pressed, double pressedStrength);
  void drawFlat(double w, double h, bool pressed);
  void setIconColours(bool white);
  void setIconSolid(std::uint32_t rgb);
  void setIconFilters(std::vector<platform::ui::Filter> f);
  void setIconAlpha(double a);
  void centreIcon(double w, double h, bool whole = true);
  void hideLabel();
};

#define DIAGRAMS_BUTTON_SKIN(Name)                                         \
  class Name : public MobileButtonSkin {                                   \
   public:                                                                 \
    std::string skinName() const override { return #Name; }               \
                                                                           \
   protected:                                                              \
    void placeParts(double w, double h) override;                          \
    void drawBackground(double w, double h) override;                      \
  };

DIAGRAMS_BUTTON_SKIN(ButtonSkin)
DIAGRAMS_BUTTON_SKIN(DropDownToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropEditToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropDocToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(IconButtonBarButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropToolIconButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropViewMenuToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropToolToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropMenuToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(PropEditIconButtonSkin)
#define DIAGRAMS_CONFIGURED_BUTTON_SKIN(Name)                              \
  class Name : public MobileButtonSkin {                                   \
   public:                                                                 \
    std::string skinName() const override { return #Name; }               \
                                                                           \
   protected:                                                              \
    void configureBase(components::Button& b) override;                    \
    void placeParts(double w, double h) override;                          \
    void drawBackground(double w, double h) override;                      \
  };
DIAGRAMS_CONFIGURED_BUTTON_SKIN(IconLabelButtonSkin)
DIAGRAMS_CONFIGURED_BUTTON_SKIN(DocListIconButtonSkin)
#undef DIAGRAMS_CONFIGURED_BUTTON_SKIN
DIAGRAMS_BUTTON_SKIN(IconLabelToggleButtonSkin)
DIAGRAMS_BUTTON_SKIN(ListMenuButtonSkin)
DIAGRAMS_BUTTON_SKIN(IconButtonWithBGSkin)
#undef DIAGRAMS_BUTTON_SKIN

class DropDownToggleButtonSkinConstants {
 public:
  static constexpr int INT_ARROW_W = 8;
};

// Skins with declared parts and per-state values: a rectangle with one solid colour
// behind an icon.
class DeclaredStateButtonSkin : public MobileButtonSkin {
 public:
  struct Values {
    std::uint32_t fillColor;
    double fillAlpha;
    double iconAlpha;
    double skinAlpha;
  };
  const Values& current() const { return current_; }

 protected:
  virtual Values valuesFor(const std::string& state) const = 0;
  void drawBackground(double w, double h) override;
  Values current_{};
};

class PropToggleButtonSkin : public DeclaredStateButtonSkin {
 public:
  std::string skinName() const override { return "PropToggleButtonSkin"; }
  static constexpr std::uint32_t BASE_FILL = 0x262626;
  static constexpr double BASE_FILL_ALPHA = 0.6;
  static constexpr double BASE_ICON_ALPHA = 0.8;

 protected:
  Values valuesFor(const std::string& state) const override;
  void placeParts(double w, double h) override;
  void drawBackground(double w, double h) override;
};

class PropAlignIconButtonSkin : public DeclaredStateButtonSkin {
 public:
  std::string skinName() const override { return "PropAlignIconButtonSkin"; }
  double minWidth() const override { return 21; }
  double minHeight() const override { return 21; }
  double measuredWidth() const override;
  double measuredHeight() const override;

 protected:
  Values valuesFor(const std::string& state) const override;
  void placeParts(double w, double h) override;
};

// Link-style buttons: label, icon or both, with an underline for a text-only link.
class LinkButtonSkin : public DeclaredStateButtonSkin {
 public:
  std::string skinName() const override { return "LinkButtonSkin"; }
  double minWidth() const override { return 15; }
  double minHeight() const override { return 15; }
  std::uint32_t labelColor() const { return labelColor_; }

 protected:
  Values valuesFor(const std::string& state) const override;
  void placeParts(double w, double h) override;
  void drawBackground(double w, double h) override;

 private:
  std::uint32_t labelColor_ = 0xFFFFFF;
};

// The icon button bar: first, middle and last buttons alike, in one row with gap 0.
class IconButtonBarSkin : public components::Skin {
 public:
  std::string skinName() const override { return "IconButtonBarSkin"; }
  void attach() override;
  void layout(double w, double h) override;
  void stateChanged(const std::string& state) override;
  double measuredWidth() const override;
  double measuredHeight() const override;
};

}  // namespace skins
