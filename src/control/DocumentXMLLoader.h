#pragma once

// Yields the texts of the document's registered parts when a document opens: read from the
// working folder, or, for a server document whose server copy is newer, downloaded as one
// archive, unpacked into the working folder and read from it. Sends "docXMLLoaded" with a
// record from part path ("/content.xml") to the part's text, none for a missing part; a
// failed download sends the event without a record.

#include "control/OrinWebController.h"
#include "platform/EventDispatcher.h"

#include <optional>
#include <string>
#include <vector>

namespace control {

class DocumentXMLLoader : public platform::EventDispatcher {
 public:
  static DocumentXMLLoader& instance();
  struct Key;
  // Throws std::logic_error "Invalid Singleton access. Use DocumentXMLLoader._instance" for
  // any caller but instance().
  explicit DocumentXMLLoader(const Key* key);

  bool isIgnoreWhiteSpace = true;

  void initLoad(const std::optional<std::string>& docId, const std::vector<RegisteredPart>& parts, bool serverUpdate);
  // Whether initLoad with these arguments reads the parts from the working folder, as
  // unpacked by the open, rather than downloading them.
  static bool readsWorkingFolder(const std::optional<std::string>& docId, bool serverUpdate);
  // The form of the part download: docId, v, resourcePath[i], filter[i].
  static std::vector<std::pair<std::string, std::string>> downloadForm(const std::string& docId,
                                                                       const std::string& stamp,
                                                                       const std::vector<RegisteredPart>& parts);

 private:
  void loadLocalFiles();
  void loadAll(const std::string& docId);
  std::vector<RegisteredPart> parts_;
};

}  // namespace control
