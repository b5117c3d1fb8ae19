/*
 * Draws list rows as a coloured base with a label and, in some rows, an icon. New data first
 * reaches dataChanged(), which updates the text and replaces the icon; updateDisplayList() then
 * paints the background for the row's state and places those parts. The dark rows share both steps
 * and differ in placeParts(), their height and whether they have an icon.
 */
#include "skins/ItemRenderers.h"

#include "components/framework/Icons.h"

#include <numbers>

namespace skins {

using platform::Graphics;

DropDownListItemRenderer::DropDownListItemRenderer() {
  label_ = new components::Label(this);
  label_->setTextColor(0x000000);
  resize(width(), 24);
}

void DropDownListItemRenderer::dataChanged() { label_->setText(label()); }

void DropDownListItemRenderer::updateDisplayList(double w, double h) {
  const std::string s = rowState();
  Graphics& g = graphics();
  g.clear();
  // The rectangle of every state: the row's base.
  g.beginFill(0xFFFFFF, 1);
  g.drawRect(0, 0, w, h);
  g.endFill();
  if (s == "hovered" || s == "selected") {
    // Outline, gradient body and a light top edge.
    g.beginFill(0x8FB2E8, 1);
    // The full rectangle is covered again by the gradient one pixel further in, so only a
    // one-pixel rim of this colour remains.
    g.drawRect(0, 0, w, h);
    g.endFill();
    platform::GradientStyle gs;
    gs.colors = {0xCBDDFB, 0xD4E3FC};
    gs.alphas = {1, 1};
    gs.ratios = {0, 255};
    // The quarter turn makes the gradient run from top to bottom instead of left to right.
    gs.matrix = platform::Matrix::gradientBox(w, h, std::numbers::pi / 2);
    g.beginGradientFill(gs);
    g.drawRect(1, 1, w - 2, h - 2);
    g.endFill();
    g.beginFill(0xFFFFFF, s == "selected" ? 0.6 : 0.4);
    g.drawRect(1, 1, w - 2, 1);
    g.endFill();
  }
  // The margins of 5 on each side are the 10 that CustomDropDownListSkin adds when it measures a
  // row.
  label_->setGeometry(5, 0, std::max(0, static_cast<int>(w) - 10), static_cast<int>(h));
  update();
}

DarkItemRenderer::DarkItemRenderer(int height, bool hasIcon) : height_(height), hasIcon_(hasIcon) {
  label_ = new components::Label(this);
  label_->setTextColor(0xFFFFFF);
  resize(width(), height);
}

std::uint32_t DarkItemRenderer::backgroundColor() const { return down() || selected() || showsCaret() ? 0x3E3E3E : 0x292929; }

void DarkItemRenderer::dataChanged() {
  label_->setText(label());
  if (!hasIcon_) return;
  const std::string iconName = data().get("icon").toText();
  // The old icon is hidden and unparented at once so that it cannot show beside its successor,
  // while its deletion waits for the event loop.
  if (icon_) {
    icon_->hide();
    icon_->setParent(nullptr);
    icon_->deleteLater();
    icon_ = nullptr;
  }
  // Without a name icon_ stays null, which is why the placeParts() methods test it.
  if (!iconName.empty()) {
    icon_ = new components::IconDisplay;
    icon_->setImage(components::Icons::get(iconName));
    // Needs the image set first; the resulting size is what placeParts() centres with.
    icon_->sizeToImage();
    addChild(icon_);
  }
}

void DarkItemRenderer::updateDisplayList(double w, double h) {
  Graphics& g = graphics();
  g.clear();
  g.beginFill(backgroundColor(), 1);
  g.drawRect(0, 0, w, h);
  g.endFill();
  placeParts(w, h);
  update();
}

void MenuDropDownItemRenderer::placeParts(double w, double h) {
  label_->setGeometry(10, 8, std::max(0, static_cast<int>(w) - 20), 25);
  // A row without text shows just its centred icon.
  label_->setVisible(!label_->text().empty());
  if (icon_) icon_->move(static_cast<int>((w - icon_->width()) / 2), static_cast<int>((h - icon_->height()) / 2));
}

void PropertyItemRenderer::placeParts(double w, double h) {
  // The text starts at 35 to clear the icon at 5 and ends 5 before the right edge, hence the 40.
  // In a row 44 high its top is (44 - 25) / 2, cut to 9.
  label_->setGeometry(35, static_cast<int>((h - 25) / 2), std::max(0, static_cast<int>(w) - 40), 25);
  if (icon_) icon_->move(5, static_cast<int>((h - icon_->height()) / 2));
}

void OptionsListItemRenderer::placeParts(double w, double) {
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label_->setGeometry(0, 8, static_cast<int>(w), 25);
}

}  // namespace skins
