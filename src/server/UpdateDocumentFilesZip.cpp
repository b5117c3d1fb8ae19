/*
 * Uploads document parts as a run of ZIP archives built in memory. initSave() takes the parts;
 * sendNext() packs from next_ on, sends the archive as Base64 text and, on success, calls itself
 * until next_ reaches the end of items_. One request follows the answer of the one before, so the
 * event carries either the first failure or the last archive's answer. packArchive() gets each
 * part's bytes from entryBytes() and measures the archive after each part, which is why the
 * archive is closed and reopened for every addition.
 */
#include "server/UpdateDocumentFilesZip.h"

#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Xml.h"
#include "platform/net/UrlEncoding.h"
#include "server/ServerPaths.h"
#include "server/ValidateResponse.h"

#include <QBuffer>
#include <QImageWriter>

#include <zip.h>

namespace server {

using model::KVEventConstants;
using model::OrinWebConstants;

namespace {

// Used when nothing was packed: 4 + 18 = 22 bytes, a ZIP end record without entries.
const QByteArray EMPTY_ARCHIVE = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

// An in-memory archive that grows one entry at a time: each reopening copies the entries
// packed before without compressing them again.
class GrowingArchive {
 public:
  GrowingArchive() {
    zip_error_init(&error_);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error_);
  }
  ~GrowingArchive() {
    if (source_) zip_source_free(source_);
    zip_error_fini(&error_);
  }
  GrowingArchive(const GrowingArchive&) = delete;
  GrowingArchive& operator=(const GrowingArchive&) = delete;

  bool add(const std::string& name, const QByteArray& bytes) {
    if (!source_) return false;
    // The archive drops one reference when it is closed; ours stays.
    zip_source_keep(source_);
    // The first addition must truncate, as the empty buffer is not yet an archive; later ones open
    // what is there. When opening fails, the archive has not taken over the extra reference, so it
    // is given back below.
    zip_t* za = zip_open_from_source(source_, entries_ == 0 ? ZIP_TRUNCATE : 0, &error_);
    if (!za) {
      zip_source_free(source_);
      return false;
    }
    void* copy = nullptr;
    if (!bytes.isEmpty()) {
      // The archive reads the data only at zip_close() and later releases it with free(), so it
      // needs its own malloc() copy.
      copy = malloc(static_cast<size_t>(bytes.size()));
      memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    zip_source_t* data = zip_source_buffer(za, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
    if (!data) {
      free(copy);
      zip_discard(za);
      return false;
    }
    // Success hands data over to the archive; on failure it is still ours to free. A name used
    // twice replaces the earlier entry.
    zip_int64_t index = zip_file_add(za, name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(data);
      zip_discard(za);
      return false;
    }
    zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    if (zip_close(za) != 0) {
      zip_discard(za);
      return false;
    }
    // Counts successful additions, replacements included; it is only ever compared with zero.
    ++entries_;
    return true;
  }

  size_t size() const {
    if (!source_ || entries_ == 0) return static_cast<size_t>(EMPTY_ARCHIVE.size());
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source_, &st) != 0) return 0;
    return static_cast<size_t>(st.size);
  }

  QByteArray bytes() const {
    if (!source_ || entries_ == 0) return EMPTY_ARCHIVE;
    QByteArray out(static_cast<qsizetype>(size()), '\0');
    if (zip_source_open(source_) != 0) return EMPTY_ARCHIVE;
    zip_int64_t got = zip_source_read(source_, out.data(), static_cast<zip_uint64_t>(out.size()));
    zip_source_close(source_);
    out.resize(got > 0 ? static_cast<qsizetype>(got) : 0);
    return out;
  }

 private:
  zip_error_t error_;
  zip_source_t* source_ = nullptr;
  int entries_ = 0;
};

}  // namespace

UpdateDocumentFilesZip::UpdateDocumentFilesZip(std::string docId) : docId_(std::move(docId)) {}

// False covers an empty node, a null picture, a failed JPEG encoding and a part without data;
// packArchive() then leaves the part out and goes on.
bool UpdateDocumentFilesZip::entryBytes(const PartRecord& item, QByteArray& bytes) {
  if (const auto* xml = std::get_if<pugi::xml_node>(&item.data)) {
    if (!*xml) return false;
    const std::string text = platform::xml::serialize(*xml);
    bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return true;
  }
  if (const auto* picture = std::get_if<QImage>(&item.data)) {
    if (picture->isNull()) return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(50);
    return writer.write(*picture);
  }
  if (const auto* raw = std::get_if<QByteArray>(&item.data)) {
    bytes = *raw;
    return true;
  }
  return false;
}

QByteArray UpdateDocumentFilesZip::packArchive(const std::vector<PartRecord>& items, size_t start, size_t limit,
                                               size_t& next) {
  GrowingArchive archive;
  next = items.size();
  for (size_t i = start; i < items.size(); ++i) {
    QByteArray bytes;
    if (entryBytes(items[i], bytes)) archive.add(items[i].fileName, bytes);
    // Measured after compression. With parts that pack to 1.5, 0.8 and 0.3 million bytes and a
    // limit of 2 million, the second brings 2.3, so next becomes start + 2 and the third waits for
    // the next archive.
    if (archive.size() > limit) {
      next = i + 1;
      break;
    }
  }
  return archive.bytes();
}

void UpdateDocumentFilesZip::initSave(std::vector<PartRecord> items) {
  items_ = std::move(items);
  next_ = 0;
  sendNext();
}

void UpdateDocumentFilesZip::sendNext() {
  size_t next = 0;
  // An empty list still yields one archive and one request, whose answer brings the completion
  // event. An archive of 2,000,000 bytes grows to 2,666,668 Base64 characters.
  const QByteArray archive = packArchive(items_, next_, INT_MAX_ARCHIVE_BYTES, next);
  next_ = next;
  const QByteArray base64 = archive.toBase64();

  request_ = services::requestOnce(
      paths::endpoint(model::OrinWebConstants::URL_SAVE_DOCUMENT_RESOURCE_ZIP) + "?timeStamp=" + paths::timeStamp() +
          "&docId=" + platform::net::percentEncode(docId_),
      {{"fileContent", base64.toStdString()}}, [this](RequestResultPtr result) {
        if (!result) result = ValidateResponse::transportFailure();
        if (result->result != model::ManageConstants::STR_SUCCESS) {
          dispatchEvent(model::UIEvent(OrinWebConstants::EVENT_SAVE_FAILED, false, false, toValue(result)));
          return;
        }
        if (next_ < items_.size()) {
          sendNext();
          return;
        }
        dispatchEvent(model::UIEvent(OrinWebConstants::EVENT_SAVE_COMPLETE, false, false, toValue(result)));
      });
}

}  // namespace server
