/*
 * Gathers fixed strings as shared constants, so that code comparing a kind or key and code writing
 * it use the same spelling. They hold no logic.
 */
#pragma once

// The vocabulary that element views and their users compare and write: element kinds,
// connector kinds, property keys and the display names of glue buttons and the label.

#include <string>

namespace svg {

// The values are matched as text, so case and hyphens count: "stroke-width" and "strokeWidth" are
// two different keys, as are "stroke-opacity" and "strokeAlpha". Inline members let the header be
// included in many source files with one definition.
struct SVGConstants {
  static inline const std::string STR_ASSET_SHAPE = "shape";
  static inline const std::string STR_ASSET_CONNECTOR = "connector";
  // The three connector names begin with a capital, unlike the element kinds above.
  static inline const std::string STR_NAME_STEP_CONNECTOR = "Step";
  static inline const std::string STR_NAME_CURVE_CONNECTOR = "Curve";
  static inline const std::string STR_NAME_STRAIGHT_CONNECTOR = "Straight";
  static inline const std::string GLUE_BTN = "glueButton";
  static inline const std::string USER_ADDED_TEXT_FIELD = "UserTextField";
  static inline const std::string ACCESS_WIDTH = "width";
  static inline const std::string ACCESS_HEIGHT = "height";
  // The same text as PROP_FILL below, so a comparison cannot tell the two apart, and a change to
  // one must be made to the other. The gradient has a key of its own.
  static inline const std::string PROP_FILL_BG_COLOR_SOLID = "fill";
  static inline const std::string PROP_FILL_BG_COLOR_GRADIENT = "gradientFill";
  static inline const std::string PROP_FILL_BG_ALPHA = "fill-opacity";
  static inline const std::string PROP_FILL_GRADIENT_BG_ALPHA = "stop-opacity";
  static inline const std::string PROP_FILL_STROKE = "stroke";
  static inline const std::string PROP_FILL_STROKE_WIDTH = "stroke-width";
  static inline const std::string PROP_FILL_STROKE_OPACITY = "stroke-opacity";
  static inline const std::string PROP_STROKE_ALPHA = "strokeAlpha";
  static inline const std::string PROP_STROKE_WIDTH = "strokeWidth";
  static inline const std::string PROP_STROKE_COLOR = "strokeColor";
  static inline const std::string PROP_STROKE_DASH_ARRAY = "stroke-dasharray";
  static inline const std::string PROP_COLOR = "color";
  static inline const std::string PROP_FONT_BOLD = "bold";
  static inline const std::string PROP_FONT_ITALIC = "italic";
  static inline const std::string PROP_FONT_UNDERLINE = "underline";
  static inline const std::string PROP_CONNECTOR_ARROW_START = "arrowStart";
  static inline const std::string PROP_CONNECTOR_ARROW_END = "arrowEnd";
  static inline const std::string PROP_TEXT_COLOR = "textColor";
  static inline const std::string PROP_TEXT_SIZE = "textSize";
  static inline const std::string PROP_FONT_SIZE = "font-size";
  static inline const std::string PROP_FILL = "fill";
  static inline const std::string PROP_TEXT_ALIGN_LEFT = "left";
  static inline const std::string PROP_TEXT_ALIGN_CENTER = "center";
  static inline const std::string PROP_TEXT_ALIGN_RIGHT = "right";
};

}  // namespace svg
