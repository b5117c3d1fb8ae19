#pragma once

// The touch controls of the toolkit: label, picture, push and toggle buttons, check box,
// text input, text area, slider and the simple drop-downs. Skinnable controls take their
// skin from the style sheet by their kind and style name and redraw it from their state
// name ("up", "over", "down", "disabled", and for toggles the "...AndSelected" forms).

#include "components/framework/Style.h"
#include "platform/ui/UIComponent.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QDoubleSpinBox;

namespace components {

// A plain-text label with a text style.
class Label : public QLabel, public platform::ui::SelfEffects {
  Q_OBJECT
 public:
  void effectsChanged() override { update(); }
  explicit Label(QWidget* parent = nullptr);
  void setStyleName(const std::string& styleName);
  const std::string& styleName() const { return styleName_; }
  void setText(const std::string& text);
  std::string text() const;
  void setTextColor(std::uint32_t rgb);
  std::uint32_t textColor() const { return color_; }
  void setFontSize(double size);
  double fontSize() const { return font().pixelSize(); }
  void setBold(bool bold);
  void setUnderline(bool underline);
  bool underline() const { return font().underline(); }
  void setWrap(bool wrap) { setWordWrap(wrap); }
  // Size of the text at the current width (wrapping) or on one line.
  int measuredWidth() const;
  int measuredHeight() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void applyColor();
  std::string styleName_;
  std::uint32_t color_ = 0;
};

// Shows one picture, scaled to its own size.
class IconDisplay : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit IconDisplay(QWidget* parent = nullptr);
  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  bool hasImage() const { return !image_.isNull(); }
  // Takes the picture's own size.
  void sizeToImage();
  bool paintsAlphaItself() const override { return true; }
  bool paintsFiltersItself() const override { return true; }
  bool paintsColorItself() const override { return true; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
};

class SkinnableComponent : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit SkinnableComponent(std::string kind, QWidget* parent = nullptr);
  ~SkinnableComponent() override;

  void setStyleName(const std::string& styleName);
  const std::string& styleName() const { return styleName_; }
  const std::string& kind() const { return kind_; }
  Skin* skin() const { return skin_.get(); }

  void setStyle(const std::string& name, platform::Value v);
  platform::Value getStyle(const std::string& name) const { return styles_.getStyle(name); }
  bool hasStyle(const std::string& name) const { return styles_.hasStyle(name); }
  const Styles& styles() const { return styles_; }

  virtual std::string currentState() const;
  // Tells the skin about a changed state (once per change).
  void updateState();
  // Shows the control in the given state whatever its input says (previews of the kit);
  // an empty name returns to the live state.
  void setPreviewState(const std::string& state);
  const std::string& previewState() const { return previewState_; }
  // The state the skin draws: the preview state when one is set, else the live one.
  std::string skinState() const { return previewState_.empty() ? currentState() : previewState_; }

  void setEnabled(bool enabled);

  QSize sizeHint() const override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  // The host's own placement of its parts, before the skin's.
  virtual void layoutParts(double w, double h) { (void)w; (void)h; }
  void changeEvent(QEvent* e) override;
  void ensureSkin();

 private:
  std::string kind_;
  std::string styleName_;
  std::unique_ptr<Skin> skin_;
  Styles styles_;
  std::string lastState_;
  std::string previewState_;
};

class Button : public SkinnableComponent {
  Q_OBJECT
 public:
  explicit Button(QWidget* parent = nullptr);
  void setLabel(const std::string& label);
  std::string label() const { return label_; }
  void setIcon(const QImage& icon);
  const QImage& icon() const { return icon_; }
  Label* labelDisplay() const { return labelDisplay_; }
  IconDisplay* iconDisplay() const { return iconDisplay_; }
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  // The button's own preferred size (label, icon, insets).
  double measuredWidth() const;
  double measuredHeight() const;
  std::string currentState() const override;

  // Base layout insets and gap.
  double paddingLeft = 10, paddingRight = 10, paddingTop = 5, paddingBottom = 5, gap = 7;
  // Where the icon goes relative to the label: "left" or "top".
  std::string iconPlacement = "left";

 protected:
  explicit Button(std::string kind, QWidget* parent);
  void createChildren() override;
  void layoutParts(double w, double h) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  virtual void clicked() {}

 private:
  void init();
  std::string label_;
  QImage icon_;
  Label* labelDisplay_ = nullptr;
  IconDisplay* iconDisplay_ = nullptr;
  bool hovered_ = false;
  bool pressed_ = false;
};

class ToggleButton : public Button {
  Q_OBJECT
 public:
  explicit ToggleButton(QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  std::string currentState() const override;
  // "change" is sent when a tap changes the selection.
  static inline const std::string EVENT_CHANGE = "change";

 protected:
  explicit ToggleButton(std::string kind, QWidget* parent);
  void clicked() override;

 private:
  bool selected_ = false;
};

class CheckBox : public ToggleButton {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr);
};

// A one-line field that keeps only the characters its restriction allows, for typed and
// pasted text alike, and at most maxChars of them (0: no limit).
class RestrictedLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit RestrictedLineEdit(QWidget* parent = nullptr);
  // The runtime's restriction text: ranges such as "A-Z", single characters, "^" to
  // exclude what follows, "\\" to escape; empty: everything is allowed.
  void setRestrict(const std::string& restrict);
  const std::string& restrict() const { return restrict_; }
  bool allows(char32_t c) const;
  QString filter(const QString& s) const;

 protected:
  // Pasted text is filtered before it goes in, so that a length limit counts only the
  // characters that are kept.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void onEdited(const QString& text);
  std::string restrict_;
  struct Range {
    char32_t from, to;
    bool exclude;
  };
  std::vector<Range> ranges_;
  bool hasInclude_ = false;
};

class TextInput : public SkinnableComponent {
  Q_OBJECT
 public:
  explicit TextInput(QWidget* parent = nullptr);
  RestrictedLineEdit* textDisplay() const { return field_; }
  Label* promptDisplay() const { return prompt_; }
  platform::ui::UIComponent* borderDisplay() const { return border_; }
  void setText(const std::string& text);
  std::string text() const;
  void setPrompt(const std::string& prompt);
  void setRestrict(const std::string& restrict) { field_->setRestrict(restrict); }
  void setMaxChars(int n);
  int maxChars() const { return maxChars_; }
  void setEditable(bool editable);
  bool editable() const { return !field_->isReadOnly(); }
  void setTextColor(std::uint32_t rgb);
  void setFontSize(double size);
  void setFocus();

 protected:
  // The typing field holds the focus for the input: its focus changes are the input's.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RestrictedLineEdit* field_;
  Label* prompt_;
  platform::ui::UIComponent* border_;
  int maxChars_ = 0;
};

class TextArea : public SkinnableComponent {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);
  QPlainTextEdit* textDisplay() const { return field_; }
  void setText(const std::string& text);
  std::string text() const;

 protected:
  void layoutParts(double w, double h) override;

 private:
  QPlainTextEdit* field_;
};

class HSlider : public SkinnableComponent {
  Q_OBJECT
 public:
  static inline const std::string EVENT_CHANGE = "change";
  explicit HSlider(QWidget* parent = nullptr);
  void setRange(double minimum, double maximum);
  void setSnapInterval(double s) { snap_ = s; }
  void setValue(double v);
  double value() const { return value_; }
  double minimum() const { return min_; }
  double maximum() const { return max_; }
  // Parts made by the skin.
  Button* track = nullptr;
  Button* thumb = nullptr;
  std::string currentState() const override;

 protected:
  void layoutParts(double w, double h) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void placeThumb();
  void valueFromX(double x);
  double min_ = 0, max_ = 10, value_ = 0, snap_ = 1;
  bool dragging_ = false;
};

// Drop-downs and the stepper are standard Qt widgets in a component.
class ComboBox : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit ComboBox(bool editable, QWidget* parent = nullptr);
  QComboBox* comboBox() const { return combo_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QComboBox* combo_;
};

class NumericStepper : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit NumericStepper(QWidget* parent = nullptr);
  QDoubleSpinBox* spinBox() const { return spin_; }
  void setValue(double v);
  double value() const;
  void setMinimum(double v);
  void setMaximum(double v);
  void setStepSize(double v);
  double minimum() const;
  double maximum() const;
  double stepSize() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QDoubleSpinBox* spin_;
};

}  // namespace components
