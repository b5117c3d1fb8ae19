/*
 * Lets the user pick a file, sends it as one multipart part, and follows the upload to a single
 * closing event. initUpload() connects the reply to progress() and answered(); when progress()
 * sees the last byte leave, it starts the wait timer, and then answered() and timedOut() race to
 * end the upload. Whichever comes first calls endUpload(), which stops the timer and the signals
 * so that the other stays silent. fileUpload and reply_ describe one upload at a time, so the next
 * one belongs after the closing event.
 */
#include "server/FileUploader.h"

#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Text.h"
#include "platform/net/Network.h"
#include "platform/Pictures.h"
#include "platform/net/ReplyBounds.h"
#include "server/RequestLimits.h"
#include "server/SessionConstants.h"
#include "server/ValidateResponse.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cmath>

namespace server {

using model::KVEventConstants;

FileUploader::FileUploader(bool loadFile) : loadFile_(loadFile) {}

// The reply is disconnected before abort(), which emits finished at once and would run answered()
// during destruction.
FileUploader::~FileUploader() {
  *alive_ = false;
  if (waitTimer_) platform::Clock::instance().clear(waitTimer_);
  if (reply_) {
    QObject::disconnect(reply_, nullptr, &context_, nullptr);
    reply_->abort();
    reply_->deleteLater();
  }
}

double FileUploader::waitMilliseconds() {
  int seconds = model::ManageModel::instance().intUploadWaitTime;
  // Until the capabilities answer sets a wait, a wait of 0 would give up on every upload
  // the moment its last byte left.
  if (seconds <= 0) seconds = INT_DEFAULT_UPLOAD_WAIT_SECONDS;
  // A wait of 90 gives 90000; 0 or less gives 60000 through the default.
  return std::floor(static_cast<double>(seconds) * 1000.0);
}

void FileUploader::openBrowseDialogue(const std::vector<host::FileFilter>& filters, FileReferencePtr file) {
  fileUpload = file ? file : std::make_shared<FileReference>();
  // alive_ is the only strong owner, so this weak copy expires with the uploader and a picker that
  // returns later does nothing.
  std::weak_ptr<bool> alive = alive_;
  host::filePicker().browse(filters, [this, alive](std::optional<std::string> path) {
    if (alive.expired()) return;
    if (!path) {
      dispatchEvent(model::UIEvent(KVEventConstants::EVENT_FILE_CANCELED));
      return;
    }
    // endUpload() may have cleared fileUpload while the picker was open, so a fresh reference may
    // be needed. Otherwise the caller's own object is filled in place.
    FileReferencePtr ref = fileUpload ? fileUpload : std::make_shared<FileReference>();
    fileUpload = ref;
    QFileInfo info(platform::toQString(*path));
    ref->path = *path;
    ref->name = platform::fromQString(info.fileName());
    ref->size = info.size();
    // Bytes of an earlier choice must go, since initUpload() prefers data over the path.
    ref->data.reset();
    if (!loadFile_) {
      dispatchEvent(model::UIEvent(KVEventConstants::EVENT_FILE_SELECTED));
      return;
    }
    QFile f(info.filePath());
    QImage picture;
    if (f.open(QIODevice::ReadOnly)) {
      ref->data = f.readAll();
      picture = platform::decodePicture(*ref->data);
    }
    if (picture.isNull()) {
      // Not a picture, one of more pixels than a picture may have, or unreadable: the same
      // as choosing nothing.
      ref->data.reset();
      dispatchEvent(model::UIEvent(KVEventConstants::EVENT_FILE_CANCELED));
      return;
    }
    platform::Record record;
    record["file"] = platform::Value::object(ref);
    record["bmpd"] = platform::Value::object(picture);
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_SELECTED_FILE_LOAD_COMPLETE, false, false,
                                 platform::Value(std::move(record))));
  });
}

namespace {

// A file name fit for a quoted header parameter.
QByteArray headerSafe(const std::string& name) {
  // Quotes, backslashes and control characters are dropped because they could end the quoted value
  // or the header line: a"b.png becomes ab.png. The cast keeps bytes above 0x7F, which a signed
  // char would show as negative and so below 0x20.
  QByteArray out;
  for (char c : name) {
    if (c == '"' || c == '\\' || c == '\r' || c == '\n' || static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out.isEmpty() ? QByteArrayLiteral("file") : out;
}

}  // namespace

void FileUploader::initUpload(const std::string& url, const std::string& fieldName, FileReferencePtr file) {
  fileUpload = file;
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  QHttpPart part;
  part.setHeader(QNetworkRequest::ContentDispositionHeader,
                 QByteArray("form-data; name=\"") + headerSafe(fieldName) + "\"; filename=\"" +
                     headerSafe(file ? file->name : std::string()) + "\"");
  part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
  if (file && file->data) {
    part.setBody(*file->data);
  } else if (file) {
    // Read from disk as the upload goes, so the whole file need not sit in memory. The multipart
    // owns the device, which has to stay open until the request ends.
    auto* device = new QFile(platform::toQString(file->path), multi);
    if (device->open(QIODevice::ReadOnly))
      part.setBodyDevice(device);
    else
      part.setBody(QByteArray());
  }
  multi->append(part);

  // A server that takes the upload and never answers, or answers without end, ends it as a
  // time-out too.
  QNetworkRequest request = platform::net::makeRequest(platform::net::toUrl(url));
  QNetworkReply* reply = platform::net::manager().post(request, multi);
  // Qt does not take the multipart over; as a child of the reply it lives as long as the upload
  // and is deleted with it.
  multi->setParent(reply);
  limitRequest(reply, AnswerLimits::current().maxAnswerBytes);
  reply_ = reply;
  listeningProgress_ = true;

  QObject::connect(reply, &QNetworkReply::uploadProgress, &context_,
                   [this](qint64 sent, qint64 total) { progress(sent, total); });
  QObject::connect(reply, &QNetworkReply::finished, &context_, [this] { answered(); });
}

void FileUploader::progress(qint64 sent, qint64 total) {
  if (!listeningProgress_ || !reply_ || reply_->isFinished()) return;
  // 30 of 120 bytes give 25; an unknown or zero total counts as 100, which also avoids the
  // division.
  const double percentage = total <= 0 ? 100.0 : static_cast<double>(sent) / static_cast<double>(total) * 100.0;
  if (percentage < 100.0) {
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_UPLOADING, false, false, percentage));
    return;
  }
  // Further signals may follow the last byte; this keeps them from starting a second timer.
  listeningProgress_ = false;
  std::weak_ptr<bool> alive = alive_;
  waitTimer_ = platform::Clock::instance().setTimeout(waitMilliseconds(), [this, alive] {
    if (!alive.expired()) timedOut();
  });
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_PROCESSING));
}

void FileUploader::endUpload() {
  if (waitTimer_) platform::Clock::instance().clear(waitTimer_);
  waitTimer_ = 0;
  listeningProgress_ = false;
  fileUpload.reset();
  if (reply_) {
    QObject::disconnect(reply_, nullptr, &context_, nullptr);
    reply_->deleteLater();
  }
}

void FileUploader::answered() {
  QNetworkReply* reply = reply_;
  if (!reply) return;
  const platform::net::ReplyCut cut = platform::net::cutOf(reply);
  const bool failed = reply->error() != QNetworkReply::NoError;
  // The request time limit ended it (this uploader's own wait aborts only after it has
  // stopped listening).
  const bool silent = cut == platform::net::ReplyCut::TimeLimit ||
                      (cut == platform::net::ReplyCut::None && (reply->error() == QNetworkReply::OperationCanceledError ||
                                                                 reply->error() == QNetworkReply::TimeoutError));
  const QByteArray bytes = failed ? QByteArray() : reply->readAll();
  // The upload is torn down before an event goes out, so a listener can start the next one at once
  // without having it cleared here.
  endUpload();
  reply_.clear();
  if (cut == platform::net::ReplyCut::TooLarge || cut == platform::net::ReplyCut::Redirect) {
    // The server answered, with more than an answer may hold or by sending the upload
    // elsewhere: its failure.
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_RESULT, true, false,
                                 toValue(faultResult(ValidateResponse::STR_SERVER_FAILURE,
                                                     SessionConstants::STR_MSG_CHECK_SERVER_CONNECTION))));
    return;
  }
  // Tested before the general failure, because a cancelled or timed-out reply also carries an
  // error.
  if (silent) {
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_TIMEOUT));
    return;
  }
  if (failed) {
    dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_FAULT, true, false, SessionConstants::STR_MSG_CHECK_CONNECTION));
    return;
  }
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_RESULT, true, false,
                               toValue(ValidateResponse::isFileResponseStatusOK(
                                   std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))));
}

void FileUploader::timedOut() {
  waitTimer_ = 0;
  if (!fileUpload) return;
  QPointer<QNetworkReply> reply = reply_;
  // Disconnects first, so the abort below cannot bring answered() and a second closing event.
  endUpload();
  reply_.clear();
  // The answer that may still come is not wanted any more.
  if (reply) reply->abort();
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_REQ_TIMEOUT));
}

}  // namespace server
