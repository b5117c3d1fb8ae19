/*
 * Reads, writes, lists and deletes through Qt's file classes, and picks the implementation that
 * callers get. files() asks the service slot on each call and falls back to one static plain
 * object, so helpers registered later are found by the next call. The plain methods share no state
 * and report failure by their return value.
 */
#include "server/services/DocumentFiles.h"

#include "platform/Text.h"
#include "platform/Xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace server::host {

DocumentFiles& files() {
  static PlainDocumentFiles plain;
  DocumentFiles* registered = Files::get();
  return registered ? *registered : plain;
}

bool PlainDocumentFiles::exists(const std::string& path) { return QFileInfo::exists(platform::toQString(path)); }

std::unique_ptr<pugi::xml_document> PlainDocumentFiles::readXMLFile(const std::string& path) {
  QFile file(platform::toQString(path));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  auto doc = std::make_unique<pugi::xml_document>();
  // load_buffer parses its own copy of the text, so the document does not depend on the byte array
  // after the return.
  pugi::xml_parse_result parsed = doc->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                   pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed || !doc->document_element()) return nullptr;
  return doc;
}

bool PlainDocumentFiles::writeXMLFile(const std::string& path, const pugi::xml_node& xml) {
  const QString target = platform::toQString(path);
  if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = platform::xml::serialize(xml);
  // A short count, as on a full disk, discards the temporary file and leaves the old target as it
  // was.
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::vector<std::string> PlainDocumentFiles::listFolder(const std::string& path) {
  std::vector<std::string> names;
  QDir dir(platform::toQString(path));
  if (!dir.exists()) return names;
  for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
    names.push_back(platform::fromQString(name));
  return names;
}

bool PlainDocumentFiles::isFolder(const std::string& path) { return QFileInfo(platform::toQString(path)).isDir(); }

bool PlainDocumentFiles::deleteRecursive(const std::string& path) {
  const QString p = platform::toQString(path);
  QFileInfo info(p);
  // exists() follows links, so a link whose target is gone reads as missing; the second test still
  // lets it be removed. A path with nothing there counts as deleted.
  if (!info.exists() && !info.isSymLink()) return true;
  // A link to a folder goes to remove() instead, since recursing would empty the folder it points
  // to.
  if (info.isDir() && !info.isSymLink()) return QDir(p).removeRecursively();
  return QFile::remove(p);
}

}  // namespace server::host
