#pragma once

// Tooltip lookup over the language file, the group builder and the incremental-save
// toolkit (page change list, manifest walk, revision stamp).

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "model/util/Singleton.h"

namespace model {

class DataHelper {
 public:
  static DataHelper& instance();
  // Throws std::logic_error "Invalid Singleton access. Use DataHelper._instance" for any
  // key but the class's own.
  explicit DataHelper(const SingletonKey& key);

  // The language file's root (`tarvex`), nothing until the shell stores it.
  static pugi::xml_node xmlTooltips();
  // Stores the loaded language file (the model keeps its own copy of a node it is given).
  static void setXmlTooltips(std::shared_ptr<pugi::xml_document> languageFile);
  static void setXmlTooltips(const pugi::xml_node& root);

  // The text of entry `strCompName` in group `strNodeName`: head and body joined by a line
  // feed when both are set, else the head when set, else the body (possibly empty);
  // nothing while no language file is stored.
  static std::optional<std::string> getToolTipText(const std::string& strCompName,
                                                   const std::string& strNodeName);

  // A group element made from the group template, sized to the box, holding copies of the
  // given page elements in order. The returned document owns it (its document element).
  std::unique_ptr<pugi::xml_document> createGroupXML(const std::vector<pugi::xml_node>& arrGroupControlsXml,
                                                     double tempX, double tempY, double tempWidth,
                                                     double tempHeight) const;

  // Writes the time stamp into the `tsRef` of the first child of `docinfo` in the open
  // server document's rights record and returns that record; a null node when no record is
  // held (a local document).
  pugi::xml_node getDocInfoXML(const std::string& timestamp) const;

  // Writes the action word into the element's `action` attribute.
  static void setUpdateStatus(pugi::xml_node element, const std::string& action);

  struct ImageEntry {
    std::string fileName;
  };
  struct ManifestResult {
    std::optional<std::vector<ImageEntry>> imageData;  // nothing when there is no image
  };
  struct UpdateXml {
    std::unique_ptr<pugi::xml_document> changes;  // root `tarvex` with the two `resource` children
    ManifestResult manifest;
  };

  // The change list of the open page (content.xml) and of the manifest (META-INF).
  UpdateXml getUpdateXML(const std::string& userName, const std::string& modifiedTime) const;
  // Walks the open document's manifest: external JPEG items become image entries and lose
  // `mediatype`; "append" items lose `action` and, with a change list, are recorded as
  // insertions in the list's manifest resource.
  ManifestResult processManifestData(pugi::xml_node xmlChanges) const;

 private:
  static const SingletonKey& key();
};

}  // namespace model
