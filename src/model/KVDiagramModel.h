#pragma once

// The document model: the open document's content and manifest trees, the
// document state flags, the built-in XML libraries and the templates of a new connector,
// a default gradient and a group. One instance for the run; creating it parses every
// library. Lookups are linear filters in library order and never fail.
//
// The model owns the open document's xml_document objects; the canvas, the views and the
// operations hold node handles into them and are torn down before the tree is dropped.

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "model/util/Singleton.h"

namespace model {

class KVDiagramModel {
 public:
  static KVDiagramModel& instance();
  // Throws std::logic_error "Invalid Singleton access.Use KVDiagramModel.instance" for any key
  // but the class's own.
  explicit KVDiagramModel(const SingletonKey& key);
  KVDiagramModel(const KVDiagramModel&) = delete;
  KVDiagramModel& operator=(const KVDiagramModel&) = delete;

  // ---- Open document ------------------------------------------------------------------
  // The content root (root `svg` of "content.xml"); null when none is held. Work held back
  // on the tree is finished first.
  pugi::xml_node xmlDocContent() const;
  // Work on the content tree that its holder keeps back (the canvas builds the far views of
  // a large page after its first picture, and a view writes to its element as it is built):
  // `finish` does it before anyone reads the tree, `drop` forgets it before the tree is
  // replaced or dropped. Empty functions hold nothing back.
  struct ContentHold {
    std::function<void()> finish, drop;
  };
  void setContentHold(ContentHold hold) { hold_ = std::move(hold); }
  // Takes over a parsed content document (null drops the tree).
  void setDocContent(std::unique_ptr<pugi::xml_document> document);
  // Parses the part text with white-space-only text dropped; false (tree unchanged) when the
  // text is no XML.
  bool loadDocContent(std::string_view text);

  // The manifest root (root of "META-INF/manifest.xml"); null when none is held.
  pugi::xml_node xmlDocManifest() const;
  void setDocManifest(std::unique_ptr<pugi::xml_document> document);
  bool loadDocManifest(std::string_view text);

  bool isDocOpen = false;
  bool isWebEnabled = false;
  bool isDocumentRendered = true;
  bool boolSaveStatus = true;
  // Stores the value only; notifies nobody.
  bool hasDocChanges() const { return _hasDocChanges; }
  void setHasDocChanges(bool value) { _hasDocChanges = value; }

  // ---- Built-in libraries (the library's own nodes; copy an entry before changing it) ---
  pugi::xml_node xmlComponents() const { return root(components_); }
  pugi::xml_node xmlSVGComponents() const { return root(svgComponents_); }
  pugi::xml_node xmlComponentProperties() const { return root(componentProperties_); }
  pugi::xml_node xmlGestures() const { return root(gestures_); }
  pugi::xml_node xmlComponentGestures() const { return root(componentGestures_); }
  pugi::xml_node xmlConnectors() const { return root(connectors_); }
  pugi::xml_node xmlGesturesHelp() const { return root(gesturesHelp_); }
  // The user-alert table, class-level (parsed on first use, without making the model).
  static pugi::xml_node xmlUserAlerts();

  // ---- Templates (XML texts that callers parse) --------------------------------------
  // A new connector: root `svg` without namespace, one `g` holding one `path` with empty `d`.
  const std::string strDefaultConnector;
  // The default two-stop linear gradient: root `defs` holding `linearGradient` "g0".
  const std::string strDeafaultLinearGradient;
  // The group template: `svg` "GroupShapes" in the SVG namespace holding one `rect`.
  const std::string strDefaultGroup;

  // ---- Lookups ------------------------------------------------------------------------
  // The drawings library entries whose `name` equals the name, in library order.
  std::vector<pugi::xml_node> getSVGComponentXML(std::string_view strComponentName) const;
  // The shapes library entries whose `name` equals the name, in library order.
  std::vector<pugi::xml_node> getComponentXML(std::string_view strComponentName) const;
  // True exactly when one property row has that `name` and its attribute `strProp` is set
  // to a non-empty value.
  bool getAvailableProperty(std::string_view strControl, std::string_view strProp) const;
  // Over the given elements: the `strProp` values of those that carry it (joined in list
  // order); otherwise those of the elements whose `name` is `strControl`; else "".
  static std::string getDefaultProperty(std::string_view strControl, std::string_view strProp,
                                        const std::vector<pugi::xml_node>& xmlPropData);
  // For "normal" (Constants::STR_PAGE_NORMAL) the canvas's page tree (services::Canvas);
  // null for any other mode and while no canvas is registered.
  pugi::xml_node getDocumentPage(std::string_view mode) const;
  // The first connectors library entry with that name, as a one-element list; empty for an
  // empty name or when none matches.
  std::vector<pugi::xml_node> getXMLConnector(std::string_view name) const;
  // A fresh arrowhead `g` for stroke widths 1 to 5 ("hollow" fills white); null for others.
  std::unique_ptr<pugi::xml_document> getXMLArrowStyles(std::string_view style, int width) const;

  // ---- Reset --------------------------------------------------------------------------
  // boolSaveStatus true, isDocumentRendered false, the content tree dropped when it has at
  // least one child, isDocOpen false; manifest and isWebEnabled stay.
  void clear();
  // The step of clear that drops the content tree (when it has children).
  void clearXMLSlides();

 private:
  static const SingletonKey& key();
  static pugi::xml_node root(const std::unique_ptr<pugi::xml_document>& d) {
    return d ? d->document_element() : pugi::xml_node();
  }

  std::unique_ptr<pugi::xml_document> docContent_;
  ContentHold hold_;
  // Before the content tree is replaced or dropped.
  void dropHold() const {
    if (hold_.drop) hold_.drop();
  }
  std::unique_ptr<pugi::xml_document> docManifest_;
  bool _hasDocChanges = false;

  std::unique_ptr<pugi::xml_document> components_;
  std::unique_ptr<pugi::xml_document> svgComponents_;
  std::unique_ptr<pugi::xml_document> componentProperties_;
  std::unique_ptr<pugi::xml_document> gestures_;
  std::unique_ptr<pugi::xml_document> componentGestures_;
  std::unique_ptr<pugi::xml_document> connectors_;
  std::unique_ptr<pugi::xml_document> gesturesHelp_;

  const std::string strDefaultArrow;
  const std::vector<std::string> arrArrowPoints;
};

}  // namespace model
