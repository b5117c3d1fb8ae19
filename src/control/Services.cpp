#include "control/Services.h"

#include "control/OrinWebUtils.h"
#include "platform/Text.h"
#include "server/services/DocumentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace control {

namespace {

// The login and rights classes' files, through the controller's helpers: replaced only once
// the new text is complete.
class ControllerFiles : public server::host::DocumentFiles {
 public:
  bool exists(const std::string& path) override { return QFileInfo::exists(platform::toQString(path)); }
  std::unique_ptr<pugi::xml_document> readXMLFile(const std::string& path) override {
    try {
      return OrinWebUtils::readXMLFile(platform::toQString(path));
    } catch (const FileError&) {
      return nullptr;
    }
  }
  bool writeXMLFile(const std::string& path, const pugi::xml_node& xml) override {
    try {
      OrinWebUtils::writeFileAtomically(platform::toQString(path), OrinWebUtils::xmlBytes(xml));
      return true;
    } catch (const FileError&) {
      return false;
    }
  }
  std::vector<std::string> listFolder(const std::string& path) override {
    std::vector<std::string> out;
    for (const QString& n : QDir(platform::toQString(path)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
      out.push_back(platform::fromQString(n));
    return out;
  }
  bool isFolder(const std::string& path) override { return QFileInfo(platform::toQString(path)).isDir(); }
  bool deleteRecursive(const std::string& path) override {
    QFileInfo info(platform::toQString(path));
    if (!info.exists()) return true;
    if (info.isDir()) return QDir(info.absoluteFilePath()).removeRecursively();
    return QFile::remove(info.absoluteFilePath());
  }
};

}  // namespace

server::host::DocumentFiles& controllerFiles() {
  static ControllerFiles files;
  return files;
}

}  // namespace control
