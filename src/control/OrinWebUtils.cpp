#include "control/OrinWebUtils.h"

#include "platform/Text.h"
#include "platform/Xml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include <sys/stat.h>

namespace control {

namespace {

ArchiveLimits& currentLimits() {
  static ArchiveLimits limits;
  return limits;
}

QString joinPath(const QString& folder, const std::string& name) {
  return QDir(folder).filePath(platform::toQString(name));
}

// A relative name of the document's own files (below the working folder): the same rule
// as for archive entries, so that no caller can reach outside the folder.
void checkRelativeName(const std::string& name) {
  std::string trimmed = name;
  if (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  if (!OrinWebUtils::isSafeEntryName(trimmed)) throw FileError("The file name \"" + name + "\" is not allowed");
}

struct ZipArchive {
  zip_t* zip = nullptr;
  ~ZipArchive() {
    if (zip) zip_discard(zip);
  }
};

std::string zipErrorText(zip_error_t* error) {
  const char* s = zip_error_strerror(error);
  return s ? std::string(s) : std::string("unknown error");
}

}  // namespace

ArchiveLimits OrinWebUtils::limits() { return currentLimits(); }
void OrinWebUtils::setLimits(const ArchiveLimits& limits) { currentLimits() = limits; }

std::optional<std::string> OrinWebUtils::readFile(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile()) return std::nullopt;
  if (!f.open(QIODevice::ReadOnly)) throw FileError("The file \"" + platform::fromQString(path) + "\" could not be read");
  // Straight into the text: a part can be tens of megabytes, and every copy of it counts.
  std::string text;
  qint64 size = f.size();
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    qint64 got = 0;
    while (got < size) {
      qint64 n = f.read(text.data() + got, size - got);
      if (n < 0) throw FileError("The file \"" + platform::fromQString(path) + "\" could not be read");
      if (n == 0) break;
      got += n;
    }
    text.resize(static_cast<size_t>(got));
  }
  // A file that grew since its size was taken (or reports none, as some special files do).
  char more[16 * 1024];
  for (qint64 n; (n = f.read(more, sizeof more)) > 0;) text.append(more, static_cast<size_t>(n));
  return text;
}

std::unique_ptr<pugi::xml_document> OrinWebUtils::readXMLFile(const QString& path) {
  auto text = readFile(path);
  if (!text) return nullptr;
  auto parsed = platform::xml::parse(*text, /*keepWhitespace=*/true);
  if (!parsed) throw FileError(parsed.error);
  return std::move(parsed.doc);
}

QByteArray OrinWebUtils::xmlBytes(const pugi::xml_node& xml) {
  std::string s = platform::xml::serialize(xml);
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

namespace {
// The failure of writing a file, with the name of the file and the system's reason.
FileError notWritten(const QString& path, const QSaveFile& f) {
  return FileError("The file \"" + platform::fromQString(QFileInfo(path).fileName()) + "\" could not be written: " +
                   platform::fromQString(f.errorString()));
}

// Makes the file's folder and opens the file for an all-or-nothing write.
void openForAtomicWrite(const QString& path, QSaveFile& f) {
  QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath()))
    throw FileError("The folder \"" + platform::fromQString(info.absolutePath()) + "\" could not be created");
  if (!f.open(QIODevice::WriteOnly)) throw notWritten(path, f);
}
}  // namespace

void OrinWebUtils::writeFileAtomically(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  openForAtomicWrite(path, f);
  qint64 written = data.isEmpty() ? 0 : f.write(data);
  if (written != data.size() || !f.commit()) throw notWritten(path, f);
}

QString OrinWebUtils::writeFileToDisk(const QString& folder, const std::string& name, const QByteArray& data) {
  checkRelativeName(name);
  if (!name.empty() && name.back() == '/') {
    QString dir = joinPath(folder, name);
    if (!QDir().mkpath(dir)) throw FileError("The folder \"" + name + "\" could not be created");
    return {};
  }
  QString path = joinPath(folder, name);
  writeFileAtomically(path, data);
  return path;
}

namespace {
// Serialises straight into the file being written, so that saving a large page makes no
// text copy of it in memory.
struct FileXmlWriter : pugi::xml_writer {
  QSaveFile& file;
  bool failed = false;
  explicit FileXmlWriter(QSaveFile& f) : file(f) {}
  void write(const void* data, size_t size) override {
    if (!failed && file.write(static_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
      failed = true;
  }
};
}  // namespace

QString OrinWebUtils::writeFileToDisk(const QString& folder, const std::string& name, const pugi::xml_node& xml) {
  if (!xml || (!name.empty() && name.back() == '/')) return writeFileToDisk(folder, name, QByteArray());
  checkRelativeName(name);
  QString path = joinPath(folder, name);
  QSaveFile f(path);
  openForAtomicWrite(path, f);
  FileXmlWriter out(f);
  xml.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  if (out.failed || !f.commit()) throw notWritten(path, f);
  return path;
}

QString OrinWebUtils::writeFileToDisk(const QString& folder, const std::string& name, std::nullptr_t) {
  return writeFileToDisk(folder, name, QByteArray());
}

bool OrinWebUtils::isSafeEntryName(const std::string& name) {
  if (name.empty() || name.size() > 1024) return false;
  if (name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    // An empty part would be "a//b" (or a trailing "/", which callers strip first).
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string OrinWebUtils::safeFileNamePart(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c)) {
      out.push_back('_');
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  size_t first = out.find_first_not_of(". ");
  out = first == std::string::npos ? std::string() : out.substr(first);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  // Keep the part within what file systems take (255 bytes), without splitting a UTF-8 character.
  if (out.size() > 200) {
    size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  if (out.empty()) out = "Diagram";
  return out;
}

QByteArray OrinWebUtils::doFileZip(const QString& folder) {
  QDir dir(folder);
  if (!dir.exists()) throw FileError("The folder \"" + platform::fromQString(folder) + "\" does not exist");

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!out) throw FileError("The archive could not be started: " + zipErrorText(&error));
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_source_free(out);
    throw FileError("The archive could not be started: " + zipErrorText(&error));
  }
  zip_source_keep(out);
  auto fail = [&](const std::string& message) {
    zip_discard(zip);
    zip_source_free(out);
    throw FileError(message);
  };

  // Files at any depth; folders get no entry of their own.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  std::vector<QString> files;
  while (it.hasNext()) files.push_back(it.next());
  for (const QString& path : files) {
    std::string name = platform::fromQString(dir.relativeFilePath(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail("The file \"" + name + "\" could not be read");
    // A file with content is read by the archive itself while it compresses, so that no copy
    // of a large part is held in memory; an empty one is stored as the marker.
    zip_source_t* src = nullptr;
    if (f.size() > 0) {
      src = zip_source_file(zip, QFile::encodeName(path).constData(), 0, 0);
    } else {
      src = zip_source_buffer(zip, EMPTY_ENTRY.constData(), static_cast<zip_uint64_t>(EMPTY_ENTRY.size()), 0);
    }
    if (!src) fail("The file \"" + name + "\" could not be packed");
    zip_int64_t index = zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(src);
      fail("The file \"" + name + "\" could not be packed: " + zip_strerror(zip));
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(zip) < 0) {
    std::string message = std::string("The archive could not be written: ") + zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(out);
    throw FileError(message);
  }

  QByteArray result;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > 0) {
    if (zip_source_open(out) == 0) {
      result.resize(static_cast<qsizetype>(st.size));
      zip_int64_t n = zip_source_read(out, result.data(), st.size);
      zip_source_close(out);
      if (n != static_cast<zip_int64_t>(st.size)) result.clear();
    }
  }
  zip_source_free(out);
  if (result.isEmpty() && !files.empty()) throw FileError("The archive could not be written");
  if (result.isEmpty()) {
    // An archive without entries is the 22-byte end record alone.
    result = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
  }
  return result;
}

std::vector<OrinWebUtils::Entry> OrinWebUtils::readArchive(const QByteArray& archive, bool partPaths) {
  const ArchiveLimits limits = currentLimits();
  // libzip takes zero bytes for an empty archive; as a document file it is a damaged one.
  if (archive.isEmpty()) throw FileError("The document is empty or damaged and could not be opened");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
  if (!src) throw FileError("The document archive could not be read: " + zipErrorText(&error));
  ZipArchive za;
  za.zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!za.zip) {
    zip_source_free(src);
    throw FileError("The document is damaged and could not be opened (" + zipErrorText(&error) + ")");
  }
  zip_int64_t count = zip_get_num_entries(za.zip, 0);
  if (count < 0) throw FileError("The document is damaged and could not be opened");
  if (static_cast<std::uint64_t>(count) > limits.maxEntries)
    throw FileError("The document holds too many files (" + std::to_string(count) + ") and was not opened");

  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(count));
  std::vector<std::uint64_t> declared(static_cast<size_t>(count), 0);
  std::uint64_t total = 0;
  // Names unpacked as files and as folders: one name cannot be both, and no file comes twice.
  std::unordered_set<std::string> files, folders;
  // Check every name, kind and declared size before inflating anything.
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za.zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    std::string name = raw ? raw : "";
    if (partPaths && !name.empty() && name.front() == '/') name.erase(0, 1);
    std::string checked = name;
    if (!checked.empty() && checked.back() == '/') checked.pop_back();
    if (!isSafeEntryName(checked))
      throw FileError("The document holds a file named \"" + name + "\" that would be unpacked outside its folder; it was not opened");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      throw FileError("The document is damaged and could not be opened");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limits.maxUnpackedBytes - std::min(total, limits.maxUnpackedBytes))
      throw FileError("The document unpacks to more than " + std::to_string(limits.maxUnpackedBytes / (1024 * 1024)) +
                      " MB and was not opened");
    if (st.valid & ZIP_STAT_SIZE) total += st.size;
    declared[static_cast<size_t>(i)] = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;

    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za.zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      // Unix archives keep the file mode in the upper half; a link or a device is not a part.
      unsigned type = (attributes >> 16) & S_IFMT;
      if (type != 0 && type != S_IFREG && type != S_IFDIR)
        throw FileError("The document holds \"" + name + "\", which is a link or special file, not a part; it was not opened");
    }

    bool isDir = !name.empty() && name.back() == '/';
    for (size_t slash = checked.find('/'); slash != std::string::npos; slash = checked.find('/', slash + 1))
      folders.insert(checked.substr(0, slash));
    if (isDir) {
      folders.insert(checked);
    } else if (!files.insert(checked).second) {
      throw FileError("The document holds the file \"" + name + "\" twice; it was not opened");
    }
    entries.push_back({name, {}});
  }
  for (const std::string& f : files)
    if (folders.count(f))
      throw FileError("The document holds \"" + f + "\" both as a file and as a folder; it was not opened");

  // Inflate, counting the bytes really produced: a header may lie about the size, so each
  // entry stops at its declared size and the whole at the archive bound. Each entry is
  // inflated straight into a buffer of its declared size (the declared sizes together are
  // within the bound already), so a large part is not copied while it grows.
  total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    Entry& e = entries[static_cast<size_t>(i)];
    if (e.name.empty()) continue;
    if (!e.name.empty() && e.name.back() == '/') continue;
    zip_file_t* file = zip_fopen_index(za.zip, static_cast<zip_uint64_t>(i), 0);
    if (!file) throw FileError("The file \"" + e.name + "\" of the document could not be read: " + zip_strerror(za.zip));
    const std::uint64_t size = declared[static_cast<size_t>(i)];
    e.data.resize(static_cast<qsizetype>(size));
    std::uint64_t got = 0;
    auto damaged = [&](const std::string& message) {
      zip_fclose(file);
      throw FileError(message);
    };
    for (;;) {
      char probe[1];
      const bool full = got == size;
      // Once the declared size is reached, one byte more would mean the header lied.
      zip_int64_t n = full ? zip_fread(file, probe, 1)
                           : zip_fread(file, e.data.data() + got, std::min<std::uint64_t>(size - got, 1u << 20));
      if (n < 0) damaged("The document is damaged: \"" + e.name + "\" could not be unpacked");
      if (n == 0) break;
      if (full) damaged("The document is damaged: \"" + e.name + "\" holds more than its recorded size; it was not opened");
      got += static_cast<std::uint64_t>(n);
      total += static_cast<std::uint64_t>(n);
      if (total > limits.maxUnpackedBytes)
        damaged("The document unpacks to more than " + std::to_string(limits.maxUnpackedBytes / (1024 * 1024)) +
                " MB and was not opened");
    }
    if (got < size) {
      e.data.truncate(static_cast<qsizetype>(got));
      e.data.squeeze();
    }
    if (zip_fclose(file) != 0) throw FileError("The document is damaged: \"" + e.name + "\" failed its check");
  }
  return entries;
}

void OrinWebUtils::writeIntoNewFolder(const QString& folder, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    checkRelativeName(e.name);
    QString path = joinPath(folder, e.name);
    if (e.name.back() == '/') {
      if (!QDir().mkpath(path)) throw FileError("The folder \"" + e.name + "\" could not be created");
      continue;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
      throw FileError("The folder of \"" + e.name + "\" could not be created");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      throw FileError("The file \"" + e.name + "\" could not be written: " + platform::fromQString(f.errorString()));
    if ((!e.data.isEmpty() && f.write(e.data) != e.data.size()) || !f.flush())
      throw FileError("The file \"" + e.name + "\" could not be written: " + platform::fromQString(f.errorString()));
  }
}

void OrinWebUtils::unzipBytes(const QByteArray& archive, const QString& target) {
  std::vector<Entry> entries = readArchive(archive);
  for (const Entry& e : entries) writeFileToDisk(target, e.name, e.data);
}

void OrinWebUtils::doFileUnzip(const QString& archiveFile, const QString& target) {
  QFile f(archiveFile);
  if (!f.open(QIODevice::ReadOnly))
    throw FileError("The document \"" + platform::fromQString(QFileInfo(archiveFile).fileName()) + "\" could not be read");
  unzipBytes(f.readAll(), target);
}

}  // namespace control
