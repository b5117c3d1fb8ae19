#pragma once

// The rows of the system's lists: the default drop-down row and the three dark rows.

#include "components/framework/Controls.h"
#include "components/framework/Lists.h"

namespace skins {

class DropDownListItemRenderer : public components::ItemRenderer {
  Q_OBJECT
 public:
  DropDownListItemRenderer();
  int rowHeight() const override { return 24; }
  components::Label* labelDisplay() const { return label_; }

 protected:
  void dataChanged() override;
  void updateDisplayList(double w, double h) override;

 private:
  components::Label* label_;
};

// Shared by the three dark rows: a 0x3E3E3E background while pressed, selected or
// showing the caret, else 0x292929, and white text.
class DarkItemRenderer : public components::ItemRenderer {
  Q_OBJECT
 public:
  DarkItemRenderer(int height, bool hasIcon);
  int rowHeight() const override { return height_; }
  components::Label* labelDisplay() const { return label_; }
  components::IconDisplay* iconDisplay() const { return icon_; }
  std::uint32_t backgroundColor() const;

 protected:
  void dataChanged() override;
  void updateDisplayList(double w, double h) override;
  virtual void placeParts(double w, double h) = 0;
  components::Label* label_;
  components::IconDisplay* icon_ = nullptr;

 private:
  int height_;
  bool hasIcon_;
};

class MenuDropDownItemRenderer : public DarkItemRenderer {
  Q_OBJECT
 public:
  MenuDropDownItemRenderer() : DarkItemRenderer(35, true) {}

 protected:
  void placeParts(double w, double h) override;
};

class PropertyItemRenderer : public DarkItemRenderer {
  Q_OBJECT
 public:
  PropertyItemRenderer() : DarkItemRenderer(44, true) {}

 protected:
  void placeParts(double w, double h) override;
};

class OptionsListItemRenderer : public DarkItemRenderer {
  Q_OBJECT
 public:
  OptionsListItemRenderer() : DarkItemRenderer(35, false) {}

 protected:
  void placeParts(double w, double h) override;
};

}  // namespace skins
