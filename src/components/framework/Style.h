#pragma once

// The application style sheet: the text styles behind the style names of the labels, a
// small per-control style table (the runtime's setStyle/getStyle), and the binding of
// control kinds and style names to skins. Skins live in a higher library, which registers
// them at start-up; the application and the tests call skins::registerDarkTheme().

#include "platform/Value.h"

#include <QColor>
#include <QFont>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace components {

struct TextStyle {
  std::string family = "DejaVu Sans";
  double size = 12;
  bool bold = false;
  std::uint32_t color = 0x000000;
  QFont font() const;
};

class StyleSheet {
 public:
  // The text style of a style name; an unknown or empty name gives the defaults.
  static TextStyle textStyle(const std::string& styleName);
  static TextStyle defaultTextStyle();
};

// Per-control styles, read by the skins.
class Styles {
 public:
  void setStyle(const std::string& name, platform::Value v) { values_[name] = std::move(v); }
  bool hasStyle(const std::string& name) const { return values_.count(name) != 0; }
  platform::Value getStyle(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? platform::Value() : it->second;
  }
  double number(const std::string& name, double fallback) const {
    auto it = values_.find(name);
    return it == values_.end() || !it->second.isNumber() ? fallback : it->second.toNumber();
  }
  void clearStyle(const std::string& name) { values_.erase(name); }

 private:
  std::map<std::string, platform::Value> values_;
};

class SkinnableComponent;

// A skin draws its host's background on the host's Graphics, places the host's parts and
// follows its state name.
class Skin {
 public:
  virtual ~Skin() = default;
  SkinnableComponent* host() const { return host_; }
  // The name the style sheet knows the skin by.
  virtual std::string skinName() const = 0;
  // Builds the skin's own parts on the host (once).
  virtual void attach() {}
  // Undoes what attach() added (parts, filters).
  virtual void detach() {}
  // Preferred size; a negative side means "no opinion".
  virtual double measuredWidth() const { return -1; }
  virtual double measuredHeight() const { return -1; }
  virtual double minWidth() const { return 0; }
  virtual double minHeight() const { return 0; }
  // Places the parts and redraws (after the host's own layout).
  virtual void layout(double w, double h) = 0;
  // The host's state changed.
  virtual void stateChanged(const std::string& state) { (void)state; }

 private:
  friend class SkinnableComponent;
  SkinnableComponent* host_ = nullptr;
};

using SkinFactory = std::function<std::unique_ptr<Skin>()>;

class SkinRegistry {
 public:
  // kind: "Button", "ToggleButton", "CheckBox", "HSlider", "TextInput", "TextArea", "List",
  // "SkinnableContainer", "ButtonBar"; an empty style name is the kind's default skin.
  static void registerSkin(const std::string& kind, const std::string& styleName, SkinFactory factory);
  static std::unique_ptr<Skin> create(const std::string& kind, const std::string& styleName);
  static bool has(const std::string& kind, const std::string& styleName);
  static void clear();
};

}  // namespace components
