/*
 * Posts form fields, bounds the reply's size and duration, and turns however it ends into one
 * payload for listeners. send() ties each reply to finished() through context_, and finished()
 * forgets the reply before it dispatches. Requests may overlap: replies_ holds a weak pointer for
 * each, which turns null by itself once Qt deletes the reply, and isBusy() looks for one that is
 * still set.
 */
#include "server/DataController.h"

#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/net/Network.h"
#include "platform/net/UrlEncoding.h"
#include "platform/net/ReplyBounds.h"
#include "server/RequestLimits.h"
#include "server/SessionConstants.h"
#include "server/ValidateResponse.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

namespace server {

DataController::DataController() = default;

// Disconnecting comes before abort() because abort() emits finished at once; finished() would then
// erase from replies_ during this loop and dispatch from an object being destroyed.
DataController::~DataController() {
  for (const QPointer<QNetworkReply>& reply : replies_) {
    if (!reply) continue;
    QObject::disconnect(reply, nullptr, &context_, nullptr);
    reply->abort();
    reply->deleteLater();
  }
}

bool DataController::isBusy() const {
  return std::any_of(replies_.begin(), replies_.end(), [](const QPointer<QNetworkReply>& r) { return !r.isNull(); });
}

void DataController::send(const std::string& url, const services::FormFields& fields, const std::string& resultType) {
  if (!resultType.empty()) resultType_ = resultType;
  QNetworkRequest request = platform::net::makeRequest(platform::net::toUrl(url));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  const QByteArray body = QByteArray::fromStdString(platform::net::encodeForm(fields));
  QNetworkReply* reply = platform::net::manager().post(request, body);
  const AnswerLimits limits = AnswerLimits::current();
  // The bound follows the type in force after a possible change above: binary answers get the
  // archive limit, xml and string answers the ordinary one.
  limitRequest(reply, resultType_ == STR_RESULT_BINARY ? limits.maxArchiveBytes : limits.maxAnswerBytes);
  std::erase_if(replies_, [](const QPointer<QNetworkReply>& r) { return r.isNull(); });
  replies_.emplace_back(reply);
  // Copied into the connection, so that a later send() with another type does not change how this
  // answer is read.
  const std::string type = resultType_;
  QObject::connect(reply, &QNetworkReply::finished, &context_, [this, reply, type] { finished(reply, type); });
}

void DataController::finished(QNetworkReply* reply, const std::string& resultType) {
  QObject::disconnect(reply, nullptr, &context_, nullptr);
  reply->deleteLater();
  // Erased before the event goes out, so a listener that asks isBusy() no longer sees this request
  // and may send the next one.
  std::erase_if(replies_, [reply](const QPointer<QNetworkReply>& r) { return r.isNull() || r == reply; });

  platform::Value payload;
  const platform::net::ReplyCut cut = platform::net::cutOf(reply);
  if (cut == platform::net::ReplyCut::TooLarge || cut == platform::net::ReplyCut::Redirect) {
    // The server did answer, with more than any answer may hold or by sending the request
    // elsewhere: its failure, whatever the state of the connection.
    payload = toValue(faultResult(ValidateResponse::STR_SERVER_FAILURE, SessionConstants::STR_MSG_CHECK_SERVER_CONNECTION));
  } else if (reply->error() != QNetworkReply::NoError) {
    // No answer: a refused or dropped connection, an HTTP error status, or none within the
    // time limit.
    payload = toValue(ValidateResponse::transportFailure());
  } else {
    const QByteArray bytes = reply->readAll();
    if (resultType == STR_RESULT_XML) {
      payload = toValue(ValidateResponse::isResponseStatusOK(std::string_view(bytes.constData(), bytes.size())));
    } else {
      platform::Record record;
      // The length comes from the byte array, so zero bytes inside a binary answer survive.
      record["strResult"] = std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
      record["result"] = model::ManageConstants::STR_SUCCESS;
      if (resultType == STR_RESULT_BINARY) {
        auto answer = std::make_shared<RequestResult>();
        answer->result = model::ManageConstants::STR_SUCCESS;
        answer->bytes = record["strResult"].toText();
        record["requestResult"] = toValue(answer);
      }
      payload = platform::Value(std::move(record));
    }
  }
  // Last: a listener may drop this object.
  dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_REQ_RESULT, true, false, payload));
}

}  // namespace server
