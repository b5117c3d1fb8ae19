#pragma once

// The built-in XML libraries compiled into the application. The document model
// parses each once; everyone else reads them through KVDiagramModel.

#include <string_view>

namespace model::library {

// Shapes library: root `vexaDiagramComponents`, one `shape` per palette entry.
std::string_view componentsXml();
// Shape drawings library: root `tarvex`, one `svg` drawing with glue points per shape.
std::string_view svgComponentsXml();
// Property-availability table: root `tarvex`, one `svg` row per shape and connector kind.
std::string_view componentPropertiesXml();
// User-alert table: root `useralerts`, one element per alert key with `title` and `message`.
std::string_view userAlertsXml();
// Connectors library (held, read by nothing): root `vexadiagramconnectors`.
std::string_view connectorsXml();
// Gesture-help list (held, read by nothing): root `rqgestureshelp`.
std::string_view gesturesHelpXml();

}  // namespace model::library
