#pragma once

// Small helpers shared by the canvas's own source files: attribute reads of page elements
// and the edit right. Private to the canvas.

#include "model/services/ShellServices.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "view/GlueGeometry.h"
#include "view/ModelAccess.h"

#include <pugixml.hpp>

#include <string>

namespace view::editor_support {

using platform::roundHalfUp;
namespace xml = platform::xml;

inline constexpr const char* kAttrX = "x";
inline constexpr const char* kAttrY = "y";
inline constexpr const char* kAttrW = "width";
inline constexpr const char* kAttrH = "height";

inline double attrNum(pugi::xml_node n, const char* name) { return glue::num(n.attribute(name).as_string()); }

inline std::string attrText(pugi::xml_node n, const char* name) { return n.attribute(name).as_string(); }

// Whether the open document may be edited now.
bool editPermission();

}  // namespace view::editor_support
