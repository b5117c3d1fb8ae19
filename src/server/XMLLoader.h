#pragma once

// Loads one XML file by URL: a file of the application folder (a relative path), of
// application storage (an absolute path or a file: URL), or an http(s) URL. Reports one
// "xmlLoaded" {result, xmlData, type} later, on the event loop: "Success" with the parsed
// root (and `document`, the tree's owner), or "Fault" with no data when the file cannot be
// read or does not parse, and when an http load is cut by the request limits
// (RequestLimits.h) or a file is larger than an answer may be.

#include "model/services/RequestServices.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class QNetworkReply;

namespace server {

class XMLLoader : public services::XmlLoader {
 public:
  XMLLoader();
  ~XMLLoader() override;

  void loadXML(const std::string& url) override;

  // The parsed tree of the last successful load (owns the reported xmlData).
  std::shared_ptr<pugi::xml_document> document() const { return document_; }

 protected:
  // Reports the outcome of a load; the text is parsed here.
  void complete(bool ok, const std::string& text);

 private:
  std::shared_ptr<pugi::xml_document> document_;
  QPointer<QNetworkReply> reply_;
  QObject context_;
};

}  // namespace server
