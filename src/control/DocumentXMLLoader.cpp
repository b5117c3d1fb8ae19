/*
 * Gathers the part texts into one record and hands it over in a single event, from either of two
 * sources. initLoad stores the parts list, then readsWorkingFolder picks loadLocalFiles or
 * loadAll. The local read sends the event before initLoad returns, so listeners have to be added
 * first. The download ends in a callback, which also writes the unpacked entries into the working
 * folder.
 */
#include "control/DocumentXMLLoader.h"

#include "model/constants/OrinWebConstants.h"

#include <QDir>

#include <stdexcept>

namespace control {

struct DocumentXMLLoader::Key {};

namespace {
const DocumentXMLLoader::Key* ownKey() {
  static const DocumentXMLLoader::Key key{};
  return &key;
}
}  // namespace

DocumentXMLLoader& DocumentXMLLoader::instance() {
  static DocumentXMLLoader loader(ownKey());
  return loader;
}

DocumentXMLLoader::DocumentXMLLoader(const Key* key) {
  if (key != ownKey()) throw std::logic_error("Invalid Singleton access. Use DocumentXMLLoader._instance");
}

void DocumentXMLLoader::initLoad(const std::optional<std::string>& docId, const std::vector<RegisteredPart>& parts,
                                 bool serverUpdate) {
  isIgnoreWhiteSpace = false;
  parts_ = parts;
  // The choice also guards the dereference below: loadAll is reached only with a non-empty docId.
  if (readsWorkingFolder(docId, serverUpdate)) {
    loadLocalFiles();
  } else {
    loadAll(*docId);
  }
}

bool DocumentXMLLoader::readsWorkingFolder(const std::optional<std::string>& docId, bool serverUpdate) {
  return !docId || docId->empty() || !serverUpdate;
}

void DocumentXMLLoader::loadLocalFiles() {
  const QString folder = OrinWebController::workingFolderPath();
  platform::Record map;
  for (const RegisteredPart& p : parts_) {
    // Stays empty when the file can't be read, which keeps a missing part (no value) apart from an
    // empty file (an empty string).
    std::optional<std::string> text;
    try {
      text = OrinWebUtils::readFile(QDir(folder).filePath(QString::fromStdString(p.path + p.fileName)));
    } catch (const FileError&) {
      text.reset();
    }
    map[p.partPath()] = text ? platform::Value(std::move(*text)) : platform::Value();
  }
  dispatchEvent(model::OrinWebConstants::EVENT_DOC_XML_LOADED, platform::Value(std::move(map)));
}

std::vector<std::pair<std::string, std::string>> DocumentXMLLoader::downloadForm(
    const std::string& docId, const std::string& stamp, const std::vector<RegisteredPart>& parts) {
  std::vector<std::pair<std::string, std::string>> form = {{"docId", docId}, {"v", stamp}};
  // The shared index pairs a path with its filter: the first part gives resourcePath[0] and
  // filter[0].
  for (size_t i = 0; i < parts.size(); ++i) {
    form.push_back({"resourcePath[" + std::to_string(i) + "]", parts[i].path + parts[i].fileName});
    form.push_back({"filter[" + std::to_string(i) + "]", "include"});
  }
  return form;
}

void DocumentXMLLoader::loadAll(const std::string& docId) {
  std::vector<std::string> paths;
  for (const RegisteredPart& p : parts_) paths.push_back(p.path + p.fileName);
  serverBridge().downloadParts(docId, paths, [this](std::optional<QByteArray> archive) {
    if (!archive) {
      dispatchEvent(model::OrinWebConstants::EVENT_DOC_XML_LOADED);
      return;
    }
    // Sent only after the last entry is written, so a failure midway yields no partial record. A
    // part the archive lacks gets no key here, while the local read stores an empty value for it.
    platform::Record map;
    try {
      // The server names its entries by part path, each beginning with "/".
      std::vector<OrinWebUtils::Entry> entries = OrinWebUtils::readArchive(*archive, /*partPaths=*/true);
      for (const OrinWebUtils::Entry& e : entries) {
        OrinWebUtils::writeFileToDisk(OrinWebController::workingFolderPath(), e.name, e.data);
        if (e.name.back() == '/') continue;  // a folder entry
        // An entry named content.xml is filed under /content.xml, the part path form; the explicit
        // size keeps any zero bytes in the text.
        map["/" + e.name] = platform::Value(std::string(e.data.constData(), static_cast<size_t>(e.data.size())));
      }
    } catch (const FileError&) {
      // Not an archive (the server's failure envelope, a damaged transfer): the open fails.
      dispatchEvent(model::OrinWebConstants::EVENT_DOC_XML_LOADED);
      return;
    }
    dispatchEvent(model::OrinWebConstants::EVENT_DOC_XML_LOADED, platform::Value(std::move(map)));
  });
}

}  // namespace control
