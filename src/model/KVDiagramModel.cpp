/*
 * Holds the open document's content and manifest trees together with the built-in libraries, and
 * answers lookups with node handles that point into those trees. The constructor parses the
 * libraries once, and an empty library simply yields null roots and empty results. The content
 * tree passes through a hold: its finish runs before a read, its drop before a replacement.
 * Handles stay valid only as long as the tree they came from, so replacing the content invalidates
 * those taken earlier.
 */
#include "model/KVDiagramModel.h"

#include <cstring>
#include <stdexcept>

#include "model/constants/Constants.h"
#include "model/library/GestureTemplates.h"
#include "model/library/Libraries.h"
#include "model/services/CanvasServices.h"
#include "platform/Xml.h"

namespace model {

namespace {

// Parses a built-in library with white-space-only text dropped. The libraries are part of
// the application; one that does not parse is a build defect, reported at once.
std::unique_ptr<pugi::xml_document> parseLibrary(std::string_view text, const char* what) {
  // An empty library text is no error: the member stays null, root() turns that into a null node,
  // and lookups in it find nothing.
  if (text.empty()) return nullptr;
  platform::xml::ParseResult r = platform::xml::parse(text, false);
  if (!r) throw std::runtime_error(std::string("built-in library ") + what + ": " + r.error);
  return std::move(r.doc);
}

// Looks at the direct children of the root only. The handles point into the library itself, so a
// change made through one would show in later lookups. Entries sharing a name are all returned.
std::vector<pugi::xml_node> entriesNamed(const pugi::xml_node& root, std::string_view name) {
  std::vector<pugi::xml_node> out;
  if (!root || name.empty()) return out;
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.attribute("name").value()) out.push_back(c);
  return out;
}

}  // namespace

const SingletonKey& KVDiagramModel::key() {
  static const SingletonKey k;
  return k;
}

KVDiagramModel& KVDiagramModel::instance() {
  static KVDiagramModel model(key());
  return model;
}

KVDiagramModel::KVDiagramModel(const SingletonKey& k)
    : strDefaultConnector(
          "<svg stroke=\"#000000\" stroke-width=\"2\" arrowStart=\"none\" arrowEnd=\"none\" "
          "fontWeight=\"normal\" "
          "fontStyle=\"normal\" textDecoration=\"none\" color=\"#000000\" fontSize=\"12\" textAlign=\"left\">"
          "<g transform=\"translate(0,0)\"><path d=\"\" stroke=\"#404040\" stroke-linejoin=\"round\" "
          "stroke-width=\"2\"/></g></svg>"),
      strDeafaultLinearGradient(
          "<defs><linearGradient id=\"g0\" x1=\"50%\" y1=\"-25%\" x2=\"50%\" y2=\"100%\">"
          "<stop stop-color=\"white\" offset=\"0%\"/><stop stop-color=\"#ff0000\" offset=\"100%\"/>"
          "</linearGradient></defs>"),
      strDefaultGroup(
          "<svg xmlns=\"http://www.w3.org/2000/svg\" name=\"GroupShapes\" type=\"shape\">"
          "<rect x=\"0\" y=\"0\" width=\"150\" height=\"150\" stroke=\"#94C724\" stroke-width=\"1\" "
          "fill-opacity=\".2\" fill=\"#94C724\"/></svg>"),
      strDefaultArrow(
          "<g transform=\"translate(0.0,0.0) rotate(0.0)\"><polygon points=\"0,0 8,-3 8,3\" fill=\"#000000\" "
          "stroke=\"#000000\" stroke-width=\"2.0\"/></g>"),
      arrArrowPoints{"0,0 8,-3 8,3", "0,0 9,-3.5 9,3.5", "0,0 10,-4 10,4", "0,0 11,-4.5 11,4.5",
                     "0,0 12,-5 12,5"} {
  // The check comes before the parsing, so a wrong key throws without any library being read.
  SingletonKey::check(k, key(), "Invalid Singleton access.Use KVDiagramModel.instance");
  // A parse error throws out of the constructor. The static in instance() then counts as not yet
  // built, and the next call starts the construction again.
  components_ = parseLibrary(library::componentsXml(), "components");
  svgComponents_ = parseLibrary(library::svgComponentsXml(), "shape drawings");
  componentProperties_ = parseLibrary(library::componentPropertiesXml(), "property availability");
  connectors_ = parseLibrary(library::connectorsXml(), "connectors");
  gesturesHelp_ = parseLibrary(library::gesturesHelpXml(), "gestures help");
  gestures_ = parseLibrary(library::gestureTemplatesXml(), "gesture templates");
  componentGestures_ = parseLibrary(library::gestureMapXml(), "gesture-to-component map");
}

pugi::xml_node KVDiagramModel::xmlUserAlerts() {
  static const std::unique_ptr<pugi::xml_document> alerts =
      parseLibrary(library::userAlertsXml(), "user alerts");
  return root(alerts);
}

// ---- Open document ----------------------------------------------------------------------

pugi::xml_node KVDiagramModel::xmlDocContent() const {
  // The hold stays installed after this call, so finish runs at each read and must cope with
  // having nothing left to do. It must not read the tree through this method, or it would call
  // itself.
  if (hold_.finish) hold_.finish();
  return root(docContent_);
}

void KVDiagramModel::setDocContent(std::unique_ptr<pugi::xml_document> document) {
  // Held-back work may keep handles into the old tree, which the assignment below frees, so it has
  // to be forgotten first.
  dropHold();
  docContent_ = std::move(document);
}

bool KVDiagramModel::loadDocContent(std::string_view text) {
  platform::xml::ParseResult r = platform::xml::parse(text, false);
  // Parsing into a separate result first means that a failure leaves both the old tree and its
  // held-back work in place.
  if (!r) return false;
  dropHold();
  docContent_ = std::move(r.doc);
  return true;
}

pugi::xml_node KVDiagramModel::xmlDocManifest() const {
  return root(docManifest_);
}

void KVDiagramModel::setDocManifest(std::unique_ptr<pugi::xml_document> document) {
  docManifest_ = std::move(document);
}

bool KVDiagramModel::loadDocManifest(std::string_view text) {
  platform::xml::ParseResult r = platform::xml::parse(text, false);
  if (!r) return false;
  docManifest_ = std::move(r.doc);
  return true;
}

// ---- Lookups ----------------------------------------------------------------------------

std::vector<pugi::xml_node> KVDiagramModel::getSVGComponentXML(std::string_view strComponentName) const {
  return entriesNamed(xmlSVGComponents(), strComponentName);
}

std::vector<pugi::xml_node> KVDiagramModel::getComponentXML(std::string_view strComponentName) const {
  return entriesNamed(xmlComponents(), strComponentName);
}

// Two rows with the same name count as no answer, just like none at all.
bool KVDiagramModel::getAvailableProperty(std::string_view strControl, std::string_view strProp) const {
  std::vector<pugi::xml_node> rows = entriesNamed(xmlComponentProperties(), strControl);
  if (rows.size() != 1) return false;
  // pugixml wants a zero-terminated name, which a string_view does not promise, hence the copy.
  pugi::xml_attribute a = rows.front().attribute(std::string(strProp).c_str());
  // Only emptiness is tested, not meaning: a property written as "false" still counts as
  // available.
  return a && a.value()[0] != '\0';
}

// Values are joined with no separator: two elements carrying "12" and "14" give "1214". A caller
// that wants a single value passes a single element.
std::string KVDiagramModel::getDefaultProperty(std::string_view strControl, std::string_view strProp,
                                               const std::vector<pugi::xml_node>& xmlPropData) {
  const std::string prop(strProp);
  std::string carried;
  bool any = false;
  for (const pugi::xml_node& n : xmlPropData) {
    if (pugi::xml_attribute a = n.attribute(prop.c_str())) {
      carried += a.value();
      any = true;
    }
  }
  if (any) return carried;
  std::string named;
  for (const pugi::xml_node& n : xmlPropData)
    if (strControl == n.attribute("name").value()) named += n.attribute(prop.c_str()).value();
  return named;
}

// The page comes from the registered canvas, not from docContent_, so this method itself does not
// run the hold's finish.
pugi::xml_node KVDiagramModel::getDocumentPage(std::string_view mode) const {
  if (mode != Constants::STR_PAGE_NORMAL) return {};
  services::CanvasServices* canvas = services::Canvas::get();
  return canvas ? canvas->xmlPage() : pugi::xml_node();
}

std::vector<pugi::xml_node> KVDiagramModel::getXMLConnector(std::string_view name) const {
  std::vector<pugi::xml_node> all = entriesNamed(xmlConnectors(), name);
  if (all.size() > 1) all.resize(1);
  return all;
}

std::unique_ptr<pugi::xml_document> KVDiagramModel::getXMLArrowStyles(std::string_view style,
                                                                      int width) const {
  // The width selects a row of arrArrowPoints at width - 1, so this range check also guards the
  // index.
  if (width < 1 || width > static_cast<int>(arrArrowPoints.size())) return nullptr;
  // The template is parsed anew for each call, so the caller owns the result and can change it
  // without affecting other arrows.
  platform::xml::ParseResult r = platform::xml::parse(strDefaultArrow, false);
  pugi::xml_node polygon = r.root().child("polygon");
  // Only the fill turns white; the black outline of the template stays. Other styles keep the
  // black fill.
  if (style == "hollow") platform::xml::setAttr(polygon, "fill", std::string("#FFFFFF"));
  // The outline is one thinner than the connector: width 3 gives stroke-width 2 and the points
  // "0,0 10,-4 10,4", while width 1 gives stroke-width 0.
  platform::xml::setAttr(polygon, "stroke-width", static_cast<double>(width - 1));
  platform::xml::setAttr(polygon, "points", arrArrowPoints[static_cast<size_t>(width - 1)]);
  return std::move(r.doc);
}

// ---- Reset ------------------------------------------------------------------------------

void KVDiagramModel::clear() {
  // The hasDocChanges flag keeps its value here; a caller that wants it reset has to set it.
  boolSaveStatus = true;
  isDocumentRendered = false;
  clearXMLSlides();
  isDocOpen = false;
}

void KVDiagramModel::clearXMLSlides() {
  // Reads the member directly, because xmlDocContent() would first finish work on a tree that is
  // about to go.
  pugi::xml_node content = root(docContent_);
  // A bare root without children is kept, and its held-back work with it.
  if (content && content.first_child()) {
    dropHold();
    docContent_.reset();
  }
}

}  // namespace model
