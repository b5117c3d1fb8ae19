/*
 * Fills the skin registry with one factory for each pair of control kind and style name. Factories
 * are stored instead of skins because a skin keeps its host and layout state, so it cannot be
 * shared between controls. The style names are plain strings that other code sets on its controls,
 * as HSliderSkin does for its track and thumb, so a renamed entry needs the same change there.
 */
#include "skins/DarkTheme.h"

#include "components/framework/Style.h"
#include "skins/ButtonSkins.h"
#include "skins/ControlSkins.h"
#include "skins/ItemRenderers.h"

#include <memory>

namespace skins {

namespace {
// The returned factory makes a new skin at each call and hands its ownership to the caller. It
// captures nothing, so it can outlive this function; T needs a default constructor.
template <typename T>
components::SkinFactory make() {
  return [] { return std::make_unique<T>(); };
}
}  // namespace

void registerDarkTheme() {
  using components::SkinRegistry;
  // Push buttons.
  SkinRegistry::registerSkin("Button", "", make<ButtonSkin>());
  SkinRegistry::registerSkin("Button", "PropToolIconButton", make<PropToolIconButtonSkin>());
  SkinRegistry::registerSkin("Button", "PropViewMenuIconButton", make<PropViewMenuToggleButtonSkin>());
  SkinRegistry::registerSkin("Button", "ListMenuButton", make<ListMenuButtonSkin>());
  // HSliderSkin also uses this entry, for its thumb.
  SkinRegistry::registerSkin("Button", "IconButtonWithBG", make<IconButtonWithBGSkin>());
  SkinRegistry::registerSkin("Button", "PropEditIconButton", make<PropEditIconButtonSkin>());
  SkinRegistry::registerSkin("Button", "LinkButton", make<LinkButtonSkin>());
  SkinRegistry::registerSkin("Button", "IconLabelButton", make<IconLabelButtonSkin>());
  SkinRegistry::registerSkin("Button", "DocListIconButton", make<DocListIconButtonSkin>());
  SkinRegistry::registerSkin("Button", "PropAlignIconButton", make<PropAlignIconButtonSkin>());
  // Listed under "Button" because the slider's track is an ordinary Button with this style name.
  SkinRegistry::registerSkin("Button", "HSliderTrack", make<HSliderTrackSkin>());
  // Toggle buttons.
  SkinRegistry::registerSkin("ToggleButton", "", make<ButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "PropToolToggleButton", make<PropToolToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "PropEditToggleButton", make<PropEditToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "PropMenuToggleButton", make<PropMenuToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "DropDownToggleButton", make<DropDownToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "PropDocToggleButton", make<PropDocToggleButtonSkin>());
  // Entries belong to one control kind, so a style used on both plain and toggle buttons is
  // registered twice. This one and "LinkButton" name the same skin class in both places.
  SkinRegistry::registerSkin("ToggleButton", "PropViewMenuIconButton", make<PropViewMenuToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "IconButtonBarButton", make<IconButtonBarButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "IconLabelToggleButton", make<IconLabelToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "PropToggleButton", make<PropToggleButtonSkin>());
  SkinRegistry::registerSkin("ToggleButton", "LinkButton", make<LinkButtonSkin>());
  // Other controls.
  SkinRegistry::registerSkin("ButtonBar", "IconButtonBar", make<IconButtonBarSkin>());
  SkinRegistry::registerSkin("CheckBox", "", make<CheckBoxSkin>());
  SkinRegistry::registerSkin("HSlider", "", make<HSliderSkin>());
  SkinRegistry::registerSkin("List", "CustomDropDownListSkin", make<CustomDropDownListSkin>());
  SkinRegistry::registerSkin("SkinnableContainer", "", make<SkinnableContainerSkin>());
  SkinRegistry::registerSkin("SkinnableContainer", "VContainer", make<VContainerSkin>());
  SkinRegistry::registerSkin("TextInput", "", make<TextInputSkin>());
  SkinRegistry::registerSkin("TextArea", "", make<TextAreaSkin>());
}

}  // namespace skins
