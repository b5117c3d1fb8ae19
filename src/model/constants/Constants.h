/*
 * Gives each including file the same named numbers and texts, with no functions and no state that
 * changes. The integer values are constexpr, so they can serve as array sizes or case labels; the
 * texts are std::string objects, so they cannot. Because the strings are inline, the program holds
 * one object per name, and a static object defined after the include in a source file finds them
 * already built.
 */
#pragma once

// The editor's shared vocabulary: layout sizes and limits, command and control
// names, attribute keys, property bar modes, action types, endpoint paths, the clipboard
// format, dialog result words, skin states and a few colours (24-bit RGB).

#include <cstdint>
#include <string>

namespace model {

// Members are all static, so the struct is only a scope and needs no instance.
struct Constants {
  // Layout sizes and limits (pixels unless said otherwise).
  static constexpr int INT_UNSCALED_GRID_SPACE = 24;
  // A double in spite of the prefix, since an int would cut 0.25 down to 0. The two bounds are
  // reciprocals (0.25 x 4 = 1), so 1 lies at the same ratio from either end.
  static constexpr double INT_ZOOM_MIN = 0.25;
  static constexpr double INT_ZOOM_MAX = 4;
  static constexpr int INT_MAINMENU_HEIGHT = 40;
  static constexpr int INT_UILIBRARY_WIDTH = 40;
  static constexpr int INT_PROPERTY_EXPAND_COLLAPSE_WIDTH = 10;
  static constexpr int INT_PROPERTIES_TOOLBAR_HEIGHT = 30;
  // Being a double, it keeps fractions when divided: this value / 16 gives 2.5, while the int
  // INT_MAINMENU_HEIGHT / 16 gives 2.
  static constexpr double INT_MENU_PROP_BOX_HEIGHT = 40;
  static constexpr int INT_COMPONENT_ITEM_WIDTH = 90;
  static constexpr int INT_CONTROL_ICONS_HEIGHT = 52;
  static constexpr int INT_OPTIONS_ITEM_HEIGHT = 30;
  // Unsigned, so mixing it with the int sizes turns the whole expression unsigned:
  // INT_OPTIONS_ITEM_HEIGHT - INT_PROP_BUTTON_SIZE is 30 - 40, which wraps to 4294967286 with
  // 32-bit integers instead of giving -10.
  static constexpr unsigned INT_PROP_BUTTON_SIZE = 40;
  // A count of characters, not pixels.
  static constexpr unsigned INT_MAX_CHARS_FILENAME = 50;

  // Command and button names.
  static inline const std::string STR_EDIT_UNDO = "Undo";
  static inline const std::string STR_EDIT_REDO = "Redo";
  static inline const std::string STR_EDIT_CUT = "Cut";
  static inline const std::string STR_EDIT_COPY = "Copy";
  static inline const std::string STR_EDIT_PASTE = "Paste";
  static inline const std::string STR_EDIT_DUPLICATE = "Duplicate";
  static inline const std::string STR_EDIT_DELETE = "Delete";
  static inline const std::string STR_EDIT_GROUP = "Group";
  static inline const std::string STR_EDIT_UNGROUP = "UnGroup";
  static inline const std::string STR_EDIT_LOCK = "Lock";
  // String comparison is case-sensitive, so "unLock" does not match "Unlock" or "UnLock"; use the
  // constant rather than typing the word.
  static inline const std::string STR_EDIT_UNLOCK = "unLock";
  static inline const std::string STR_EDIT_RENAME = "Rename";
  static inline const std::string STR_EDIT_CREATE_NEW = "Create";
  static inline const std::string STR_ALIGN_LEFT = "Align Left";
  static inline const std::string STR_ALIGN_RIGHT = "Align Right";
  static inline const std::string STR_ALIGN_CENTER = "Align Center";
  static inline const std::string STR_ALIGN_TOP = "Align Top";
  static inline const std::string STR_ALIGN_MIDDLE = "Align Middle";
  static inline const std::string STR_ALIGN_BOTTOM = "Align Bottom";

  // Property panel names and modes.
  static inline const std::string CONNECTOR_PROP_TYPES = "ConnectorTypes";
  static inline const std::string CONNECTOR_PROP_ARROW_STYLES = "ConnectorArrowStyles";
  static inline const std::string CONNECTOR_PROP_STROKE_WIDTH = "ConnectorStrokeWidth";
  static inline const std::string PROP_TEXT_COLOR = "TextColorColorPicker";
  static inline const std::string PROP_TEXT_BOLD = "BoldText";
  static inline const std::string PROP_TEXT_ITALIC = "BoldItalic";
  static inline const std::string PROP_TEXT_UNDERLINE = "UnderlineText";
  static inline const std::string PROP_TEXT_ALIGN = "TextAlign";
  static inline const std::string STR_PROPERTY_MODE = "property";
  static inline const std::string STR_DEFAULT_MODE = "default";

  // Attribute keys, element kinds and names.
  static inline const std::string STR_ASSET_SHAPE = "shape";
  static inline const std::string STR_ASSET_CONNECTOR = "connector";
  static inline const std::string PROP_EDIT_LOCKED = "isLocked";
  static inline const std::string PROP_X = "x";
  static inline const std::string PROP_Y = "y";
  static inline const std::string PROP_W = "width";
  static inline const std::string PROP_H = "height";
  // The size limits are all lower case, unlike "isLocked", so a lookup for "minWidth" would not
  // find this key.
  static inline const std::string PROP_MIN_WIDTH = "minwidth";
  static inline const std::string PROP_MAX_WIDTH = "maxwidth";
  static inline const std::string PROP_MIN_HEIGHT = "minheight";
  static inline const std::string PROP_MAX_HEIGHT = "maxheight";
  static inline const std::string STR_PROPERTY_SVG = "svg";
  static inline const std::string STR_EDITOR_TEXTFIELD = "TextField";
  static inline const std::string STR_PAGE_NORMAL = "normal";

  // Action types, document and server names, clipboard.
  static inline const std::string ACTION_TYPE_UPDATE = "update";
  static inline const std::string ACTION_TYPE_APPEND = "append";
  // Kept as text: "1.0" equals neither "1" nor "1.00" when compared as a string.
  static inline const std::string STR_XML_KV_VERSION = "1.0";
  // Has no leading slash, like the paths in ManageConstants, whose base address already ends in
  // one.
  static inline const std::string STR_URL_CLONEDOC = "secureDocumentCloneDocX.do";
  static inline const std::string STR_URL_EXPORT_DOC = "exportDoc.do";
  static inline const std::string STR_MANIFEST_IMAGE = "image/jpeg";
  static inline const std::string STR_MANIFEST_TYPE_EXTERNAL = "external";
  static inline const std::string CLIPBOARD_CONTROLS_FORMAT = "ClipboardControls";

  // UI vocabulary: list separator, dialog results, skin states.
  static inline const std::string STR_CUSTOM_GRID = "CustomGrid";
  static inline const std::string STR_LIST_DELIMITER = "ListDelimiter";
  static inline const std::string STR_DIALOG_OK = "CustomOKSelected";
  static inline const std::string STR_DIALOG_CANCEL = "CustomCANCELSelected";
  static inline const std::string STR_COMPONENT_STATE_DOWN = "down";
  static inline const std::string STR_COMPONENT_STATE_DISABLED = "disabled";
  // Combined states are single words to be compared whole; a prefix test for "down" would also
  // accept "downAndSelected".
  static inline const std::string STR_COMPONENT_STATE_UP_SELECTED = "upAndSelected";
  static inline const std::string STR_COMPONENT_STATE_DOWN_SELECTED = "downAndSelected";

  // Colours.
  static constexpr std::uint32_t COLOR_APP_NORMAL_BLUE = 0x3374C8;
  // The bytes run red, green, blue: 0x18, 0x4B, 0x8F is 24, 75, 143, and (colour >> 16) & 0xFF
  // gives the 24. The top byte is zero, so a drawing call that expects alpha there needs
  // 0xFF000000 added for an opaque colour.
  static constexpr std::uint32_t COLOR_APP_DARK_BLUE = 0x184B8F;
  static constexpr std::uint32_t COLOR_COMPONENT_BG = 0xE4E4E4;
  // The three greys repeat one byte per channel: 239 here is lighter than the 228 of the normal
  // background, and the border's 168 is darker than both.
  static constexpr std::uint32_t COLOR_COMPONENT_BG_DOWN = 0xEFEFEF;
  static constexpr std::uint32_t COLOR_COMPONENT_BORDER = 0xA8A8A8;
};

}  // namespace model
