#pragma once

// What the login and rights classes need of the document controller's file helpers: whole
// XML files read and written in application storage and the working folder, and the small
// listing and deletion the offline replay needs. The shell registers its helpers at
// start-up; until then (and in tests) a plain implementation over the file system serves.

#include "model/services/ServiceSlot.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace server::host {

class DocumentFiles {
 public:
  virtual ~DocumentFiles() = default;
  virtual bool exists(const std::string& path) = 0;
  // The file parsed as XML (white space kept); null when it is missing or does not parse.
  virtual std::unique_ptr<pugi::xml_document> readXMLFile(const std::string& path) = 0;
  // Writes the node as UTF-8 XML text, replacing the file only once the new text is
  // complete, and creating missing folders. False when it could not be written.
  virtual bool writeXMLFile(const std::string& path, const pugi::xml_node& xml) = 0;
  // The names of the entries of a folder (files and folders), in the order the file system
  // lists them; empty when the folder is missing.
  virtual std::vector<std::string> listFolder(const std::string& path) = 0;
  virtual bool isFolder(const std::string& path) = 0;
  // Deletes a file or a folder with everything below it. False when something stayed.
  virtual bool deleteRecursive(const std::string& path) = 0;
};

// The file system without the document controller: QSaveFile for writes.
class PlainDocumentFiles : public DocumentFiles {
 public:
  bool exists(const std::string& path) override;
  std::unique_ptr<pugi::xml_document> readXMLFile(const std::string& path) override;
  bool writeXMLFile(const std::string& path, const pugi::xml_node& xml) override;
  std::vector<std::string> listFolder(const std::string& path) override;
  bool isFolder(const std::string& path) override;
  bool deleteRecursive(const std::string& path) override;
};

using Files = ::services::ServiceSlot<DocumentFiles>;

// The registered helpers, or the plain ones when none are registered.
DocumentFiles& files();

}  // namespace server::host
