#pragma once

// The built-in gesture libraries of the sketch layer, compiled into the application as
// UTF-8 XML texts. KVDiagramModel parses each once (white-space-only text between
// elements carries no meaning) and holds the trees; the sketch layer reads them there.
//
// Gesture templates (gestureTemplatesXml), root `tarvex`:
//   <tarvex>
//     <gesture label="CONNECTOR" name="connector" multipleaction="false">
//       <connector id="7"/><connector id="0"/>...
//     </gesture>
//     ...
//   </tarvex>
// Each `gesture` names the label reported for a match (`label`), the element name of its
// template children (`name`) and `multipleaction`. Each child element named like `name`
// holds one template string in `id`: one direction code "0" to "7" per character
// (0 right, then clockwise on screen in eighths of a turn: 2 down, 4 left, 6 up); a
// string starting with "." is a tap template. Templates register in document order,
// gesture by gesture, so among equally near templates the one listed first wins.
// A gesture takes part when `multipleaction` is "false", or when it is neither "true"
// nor "false" and its `allaction` is "true".
//
// Gesture-to-component map (gestureMapXml), root `tarvex`:
//   <tarvex>
//     <gesture label="RECTANGLE" name="rectangle">
//       <component name="Rectangle" defaultcontrol="true"/>
//     </gesture>
//     ...
//   </tarvex>
// A recognised label inserts the components-library entry named by a `component` child
// whose `defaultcontrol` is "true".

#include <string_view>

namespace model::library {

std::string_view gestureTemplatesXml();
std::string_view gestureMapXml();

}  // namespace model::library
