/*
 * Fetches XML text over http or from disk and turns it into one completion event. loadXML picks
 * the route: a network reply whose finished handler runs on the event loop, or a file read at once
 * whose outcome is queued with a zero timer. Both end in complete, which parses the text, keeps
 * the tree and dispatches success or fault. context_ is the receiver on both routes, so callbacks
 * still pending are dropped when the loader is destroyed.
 */
#include "server/XMLLoader.h"

#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "platform/net/Network.h"
#include "server/RequestLimits.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace server {

XMLLoader::XMLLoader() = default;

XMLLoader::~XMLLoader() {
  if (reply_) {
    // Detached before abort(), which emits finished and would otherwise run the handler on a
    // loader that is being destroyed.
    QObject::disconnect(reply_, nullptr, &context_, nullptr);
    reply_->abort();
    reply_->deleteLater();
  }
}

void XMLLoader::loadXML(const std::string& url) {
  if (platform::net::isHttpUrl(url)) {
    QNetworkRequest request = platform::net::makeRequest(platform::net::toUrl(url));
    QNetworkReply* reply = platform::net::manager().get(request);
    limitRequest(reply, AnswerLimits::current().maxAnswerBytes);
    reply_ = reply;
    QObject::connect(reply, &QNetworkReply::finished, &context_, [this, reply] {
      QObject::disconnect(reply, nullptr, &context_, nullptr);
      // deleteLater() waits for the event loop, so the reply can still be read below. reply_ is
      // cleared before complete() dispatches, so a listener that starts another load does not have
      // its new reply cleared afterwards.
      reply->deleteLater();
      reply_.clear();
      const bool ok = reply->error() == QNetworkReply::NoError;
      const QByteArray bytes = ok ? reply->readAll() : QByteArray();
      complete(ok, bytes.toStdString());
    });
    return;
  }

  QString path = platform::toQString(url);
  if (path.startsWith(QLatin1String("file:"))) path = QUrl(path).toLocalFile();
  if (QDir::isRelativePath(path)) path = QDir(platform::paths::applicationFolder()).filePath(path);
  QFile file(path);
  // A file past the answer bound is not read into memory at all.
  bool ok = file.open(QIODevice::ReadOnly) && file.size() <= AnswerLimits::current().maxAnswerBytes;
  std::string text = ok ? file.readAll().toStdString() : std::string();
  // Reported later, as a fetch would be, so that callers may attach after calling.
  QTimer::singleShot(0, &context_, [this, ok, text = std::move(text)] { complete(ok, text); });
}

void XMLLoader::complete(bool ok, const std::string& text) {
  platform::Record record;
  record["type"] = type;
  if (ok) {
    auto doc = std::make_shared<pugi::xml_document>();
    unsigned options = pugi::parse_default;
    // The default options drop text nodes made of white space alone; this one keeps them.
    if (!isIgnoreWhiteSpace) options |= pugi::parse_ws_pcdata;
    pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (parsed && doc->document_element()) {
      // Assigned before the dispatch, so a listener that calls document() already gets this tree.
      // A fault leaves the earlier tree in place.
      document_ = doc;
      record["result"] = model::ManageConstants::STR_SUCCESS;
      record["xmlData"] = doc->document_element();
      // Listeners that keep the tree past the loader keep its owner too.
      record["document"] = platform::Value::object(doc);
      dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_XML_LOAD_COMPLETE, false, false,
                                   platform::Value(std::move(record))));
      return;
    }
  }
  // Reached both by a failed load and by text that does not parse; the event does not say which.
  record["result"] = model::ManageConstants::STR_FAULT;
  record["xmlData"] = platform::Value();
  dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_XML_LOAD_COMPLETE, false, false,
                               platform::Value(std::move(record))));
}

}  // namespace server
