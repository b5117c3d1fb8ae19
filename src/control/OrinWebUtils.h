#pragma once

// File and archive helpers of the document controller. A document is a ZIP archive of
// every file below its working folder; these helpers read and write single files, pack a
// folder into archive bytes and unpack an archive into a folder.
//
// Unpacking treats the archive as untrusted input: entry names that could leave the target
// folder (absolute, "..", backslashes, drive letters) are refused, and the number of entries
// and the unpacked size are bounded. Every entry is checked and inflated in memory before
// the first file is written, so a refused archive writes nothing at all.
//
// Files are written through a temporary file in the same folder that is renamed over the
// old one, so a write that fails part-way leaves the previous file as it was.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace control {

// A file or archive operation that failed; what() is a message fit for the user.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ArchiveLimits {
  std::size_t maxEntries = 10000;
  std::uint64_t maxUnpackedBytes = 256ull * 1024 * 1024;
};

class OrinWebUtils {
 public:
  // The bytes that stand for an empty file inside an archive.
  static inline const QByteArray EMPTY_ENTRY = QByteArrayLiteral("<EMPTY/>");

  // The whole file decoded as UTF-8, or nothing when the file does not exist.
  static std::optional<std::string> readFile(const QString& path);
  // The whole file parsed as XML (white space kept), or a null document when the file does
  // not exist. A parse error throws FileError.
  static std::unique_ptr<pugi::xml_document> readXMLFile(const QString& path);

  // Writes one file below `folder` (creating missing folders; `name` may hold "/"), or,
  // when `name` ends in "/", creates that folder and returns the empty text. Returns the
  // written file's path. Throws FileError on a name that leaves the folder or a write error.
  static QString writeFileToDisk(const QString& folder, const std::string& name, const QByteArray& data);
  static QString writeFileToDisk(const QString& folder, const std::string& name, const pugi::xml_node& xml);
  // Null data: an empty file.
  static QString writeFileToDisk(const QString& folder, const std::string& name, std::nullptr_t);

  // Replaces the file at `path` by `data` through a temporary file beside it.
  static void writeFileAtomically(const QString& path, const QByteArray& data);

  // Packs every file below `folder` (at any depth; empty files as "<EMPTY/>") into archive
  // bytes, deflate-compressed. Throws FileError when the folder cannot be read.
  static QByteArray doFileZip(const QString& folder);
  // Unpacks the archive file (or bytes) below `target`. Throws FileError, with nothing
  // written, for an unreadable, damaged or unsafe archive.
  static void doFileUnzip(const QString& archiveFile, const QString& target);
  static void unzipBytes(const QByteArray& archive, const QString& target);

  // The entries of archive bytes, name to content, checked and bounded as for unpacking.
  // With `partPaths` the names are part paths ("/content.xml", as the server sends them):
  // the leading "/" is dropped before the name is checked and returned.
  struct Entry {
    std::string name;
    QByteArray data;
  };
  static std::vector<Entry> readArchive(const QByteArray& archive, bool partPaths = false);

  // Writes checked entries into a folder made for them, which the caller renames into place
  // as a whole: no file there is replaced, so each is written directly, without the
  // temporary file and disk sync that replacing a file takes. Throws FileError (the caller
  // drops the folder) when a file cannot be written or already exists.
  static void writeIntoNewFolder(const QString& folder, const std::vector<Entry>& entries);
  // True when an entry name stays below the folder it is unpacked into.
  static bool isSafeEntryName(const std::string& name);
  // A name typed by a user or sent by the server made into one safe file-name part: path
  // separators, control characters and characters that file systems refuse become "_",
  // leading dots and blanks go, and "." or ".." or the empty result becomes "Diagram".
  static std::string safeFileNamePart(const std::string& name);

  static ArchiveLimits limits();
  static void setLimits(const ArchiveLimits& limits);

  // The XML text of a part as the archive stores it: no declaration, no indentation.
  static QByteArray xmlBytes(const pugi::xml_node& xml);
};

}  // namespace control
