#pragma once

// Packs document parts into ZIP archives of about two million bytes at most and uploads
// them one after the other, as Base64 text, to the server document. An archive ends with
// the item after which its size first passes the limit, so a part larger than the limit
// still travels, alone in its archive.
//
// Events (not bubbling): "saveComplete" with the RequestResult of the last archive's
// request; "saveFailed" with the failed RequestResult as soon as one archive was refused
// or not sent.

#include "model/services/RequestOnce.h"
#include "platform/EventDispatcher.h"
#include "server/PartRecord.h"
#include "server/RequestResult.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace server {

class UpdateDocumentFilesZip : public platform::EventDispatcher {
 public:
  static constexpr size_t INT_MAX_ARCHIVE_BYTES = 2000000;

  explicit UpdateDocumentFilesZip(std::string docId);

  void initSave(std::vector<PartRecord> items);

  const std::string& docId() const { return docId_; }

  // Packs items from `start` on into one archive, ending it after the item that makes it
  // pass `limit`; returns the archive and sets `next` to the first item left out.
  static QByteArray packArchive(const std::vector<PartRecord>& items, size_t start, size_t limit, size_t& next);
  // The bytes an item is stored as; false when it adds no entry.
  static bool entryBytes(const PartRecord& item, QByteArray& bytes);

 private:
  void sendNext();

  std::string docId_;
  std::vector<PartRecord> items_;
  size_t next_ = 0;
  services::RequestHandle request_;
};

}  // namespace server
