/*
 * Supplies the words by which connector ends, arrowheads and routing templates are named, as plain
 * strings with no logic attached. A glue position can be written as a vertical word followed by a
 * horizontal one, and the set below covers the nine pairs as well as the single words. The two
 * kinds of text differ in how freely they can change: the stored glue values must keep matching
 * what documents already contain, while the template names live only in memory.
 */
#pragma once

// The connector vocabulary: glue positions, arrowhead directions and the names
// of the connector routing templates.

#include <string>

namespace model {

struct KVDiagramConstants {
  // Glue positions: the five stored values ...
  static inline const std::string GLUE_POSITION_LEFT = "left";
  // Left and right are stored as bare side words, whereas the three centre positions are stored as
  // pairs. A test against "middleright" therefore does not recognise a stored right-hand position.
  static inline const std::string GLUE_POSITION_RIGHT = "right";
  // Equals GLUE_POSITION_TOP + GLUE_POSITION_CENTER, that is "top" + "center", vertical word
  // first. The reverse order, "centertop", matches nothing here.
  static inline const std::string GLUE_POSITION_TOP_CENTER = "topcenter";
  static inline const std::string GLUE_POSITION_BOTTOM_CENTER = "bottomcenter";
  static inline const std::string GLUE_POSITION_MIDDLE_CENTER = "middlecenter";
  // ... the vertical and horizontal words ...
  static inline const std::string GLUE_POSITION_TOP = "top";
  // A vertical word alone is not a stored value: "bottom" differs from the stored "bottomcenter",
  // so it has to be joined with a horizontal word before the two are compared.
  static inline const std::string GLUE_POSITION_BOTTOM = "bottom";
  static inline const std::string GLUE_POSITION_MIDDLE = "middle";
  static inline const std::string GLUE_POSITION_CENTER = "center";
  // ... and the compositions folded into a side word.
  static inline const std::string GLUE_POSITION_TOP_LEFT = "topleft";
  // Of the nine vertical and horizontal pairs, the three ending in "center" are stored as they
  // stand. The other six fold by their horizontal half, so "topleft", "middleleft" and
  // "bottomleft" each stand for "left", and the vertical half is lost.
  static inline const std::string GLUE_POSITION_MIDDLE_LEFT = "middleleft";
  static inline const std::string GLUE_POSITION_BOTTOM_LEFT = "bottomleft";
  static inline const std::string GLUE_POSITION_TOP_RIGHT = "topright";
  static inline const std::string GLUE_POSITION_MIDDLE_RIGHT = "middleright";
  static inline const std::string GLUE_POSITION_BOTTOM_RIGHT = "bottomright";

  // Arrowhead directions.
  static inline const std::string ARROW_TO_LEFT = "toLeft";
  // Arrow words carry a "to" prefix and a capital, so "toRight" never equals the glue word
  // "right"; going from one set to the other takes an explicit mapping.
  static inline const std::string ARROW_TO_RIGHT = "toRight";
  static inline const std::string ARROW_TO_TOP = "toTop";
  static inline const std::string ARROW_TO_BOTTOM = "toBottom";
  static inline const std::string ARROW_TO_MIDDLE = "toMiddle";

  // Routing template names (keys inside the running system, never stored).
  static inline const std::string STEP_CONNECTOR_TYPE1 = "stepConnectorType1";
  // The numbers have no leading zeros, which matters for sorting and matching. As text,
  // "stepConnectorType10" sorts before "stepConnectorType2", and "stepConnectorType1" is a prefix
  // of types 10 to 19, so compare whole names.
  static inline const std::string STEP_CONNECTOR_TYPE2 = "stepConnectorType2";
  static inline const std::string STEP_CONNECTOR_TYPE3 = "stepConnectorType3";
  static inline const std::string STEP_CONNECTOR_TYPE4 = "stepConnectorType4";
  static inline const std::string STEP_CONNECTOR_TYPE5 = "stepConnectorType5";
  static inline const std::string STEP_CONNECTOR_TYPE6 = "stepConnectorType6";
  static inline const std::string STEP_CONNECTOR_TYPE7 = "stepConnectorType7";
  static inline const std::string STEP_CONNECTOR_TYPE8 = "stepConnectorType8";
  static inline const std::string STEP_CONNECTOR_TYPE9 = "stepConnectorType9";
  static inline const std::string STEP_CONNECTOR_TYPE10 = "stepConnectorType10";
  static inline const std::string STEP_CONNECTOR_TYPE11 = "stepConnectorType11";
  static inline const std::string STEP_CONNECTOR_TYPE12 = "stepConnectorType12";
  static inline const std::string STEP_CONNECTOR_TYPE13 = "stepConnectorType13";
  static inline const std::string STEP_CONNECTOR_TYPE14 = "stepConnectorType14";
  static inline const std::string STEP_CONNECTOR_TYPE15 = "stepConnectorType15";
  static inline const std::string STEP_CONNECTOR_TYPE16 = "stepConnectorType16";
  static inline const std::string STEP_CONNECTOR_TYPE17 = "stepConnectorType17";
  static inline const std::string STEP_CONNECTOR_TYPE18 = "stepConnectorType18";
  static inline const std::string STEP_CONNECTOR_TYPE19 = "stepConnectorType19";
  static inline const std::string STEP_CONNECTOR_TYPE20 = "stepConnectorType20";
  static inline const std::string STEP_CONNECTOR_TYPE21 = "stepConnectorType21";
  static inline const std::string STEP_CONNECTOR_TYPE22 = "stepConnectorType22";
  static inline const std::string STEP_CONNECTOR_TYPE23 = "stepConnectorType23";
  static inline const std::string STEP_CONNECTOR_TYPE24 = "stepConnectorType24";
  static inline const std::string STEP_CONNECTOR_TYPE25 = "stepConnectorType25";
  static inline const std::string STEP_CONNECTOR_TYPE26 = "stepConnectorType26";
  // The curve family is numbered separately from 1 to 15, while the step family runs to 26.
  // Swapping the word "step" for "curve" thus yields a listed name only up to 15;
  // "curveConnectorType16" does not exist here.
  static inline const std::string CURVE_CONNECTOR_TYPE1 = "curveConnectorType1";
  static inline const std::string CURVE_CONNECTOR_TYPE2 = "curveConnectorType2";
  static inline const std::string CURVE_CONNECTOR_TYPE3 = "curveConnectorType3";
  static inline const std::string CURVE_CONNECTOR_TYPE4 = "curveConnectorType4";
  static inline const std::string CURVE_CONNECTOR_TYPE5 = "curveConnectorType5";
  static inline const std::string CURVE_CONNECTOR_TYPE6 = "curveConnectorType6";
  static inline const std::string CURVE_CONNECTOR_TYPE7 = "curveConnectorType7";
  static inline const std::string CURVE_CONNECTOR_TYPE8 = "curveConnectorType8";
  static inline const std::string CURVE_CONNECTOR_TYPE9 = "curveConnectorType9";
  static inline const std::string CURVE_CONNECTOR_TYPE10 = "curveConnectorType10";
  static inline const std::string CURVE_CONNECTOR_TYPE11 = "curveConnectorType11";
  static inline const std::string CURVE_CONNECTOR_TYPE12 = "curveConnectorType12";
  static inline const std::string CURVE_CONNECTOR_TYPE13 = "curveConnectorType13";
  static inline const std::string CURVE_CONNECTOR_TYPE14 = "curveConnectorType14";
  static inline const std::string CURVE_CONNECTOR_TYPE15 = "curveConnectorType15";
};

}  // namespace model
