/*
 * Asks the server for the application's settings and copies the answer into ManageModel: file
 * types and size limits, document kinds, captcha, channels and base URLs. init() sends the
 * request, answered() takes the one result, and listeners hear of completion whether it succeeded
 * or not. The version list is not copied; getVersionNo searches it in the answer's own XML, which
 * is why the document is kept.
 */
#include "server/AppsInfoController.h"

#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/net/Network.h"
#include "server/ServerPaths.h"
#include "server/ValidateResponse.h"

#include <cmath>
#include <cstdlib>

namespace server {

using model::KVEventConstants;
using model::ManageModel;

namespace {

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part, not an
// empty list.
std::vector<std::string> splitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(sep, start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// A whole number from the text's leading number (45.9 is 45); 0 when there is none.
int wholeNumber(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v)) return 0;
  // Limits come before the cast, because converting a double that does not fit an int is undefined
  // in C++.
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(std::trunc(v));
}

std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The URL followed by "/", when it may replace the current one.
void takeUrl(std::string& target, const std::string& url) {
  std::string candidate = url;
  // The URL is checked against the current one as received, before the slash is added; an empty or
  // refused URL leaves the target as it was.
  if (candidate.empty() || !platform::net::isAcceptableBaseUrl(target, candidate)) return;
  if (candidate.back() != '/') candidate += '/';
  target = candidate;
}

}  // namespace

const model::SingletonKey& AppsInfoController::key() {
  static const model::SingletonKey k;
  return k;
}

AppsInfoController& AppsInfoController::instance() {
  static AppsInfoController controller(key());
  return controller;
}

AppsInfoController::AppsInfoController(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access. Use AppsInfoController.instance");
}

void AppsInfoController::init() {
  // Calling init() again before an answer has come must not leave two listeners, or one result
  // would be handled twice.
  removeEventListeners(KVEventConstants::EVENT_REQ_RESULT, this);
  addEventListener(
      KVEventConstants::EVENT_REQ_RESULT, [this](platform::Event& e) { answered(resultOf(e)); }, this);
  send(paths::endpoint(model::ManageConstants::STR_URL_APPS_INFO));
}

void AppsInfoController::answered(const RequestResultPtr& result) {
  removeEventListeners(KVEventConstants::EVENT_REQ_RESULT, this);
  // A missing result is replaced by a transport failure, so the code below and the listeners
  // always get an object.
  RequestResultPtr r = result ? result : ValidateResponse::transportFailure();
  if (r->result == model::ManageConstants::STR_SUCCESS) {
    applyAnswer(r->xmlResult);
    // A pugi::xml_node is only a handle into its document, so versions_ is usable only while that
    // document lives. A failed request changes neither member, and the earlier versions stay in
    // use.
    versionsOwner_ = r->document;
  }
  // Sent last, so that listeners find the model already filled.
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_APPS_INFO_COMPLETE, false, false, toValue(r)));
}

void AppsInfoController::applyAnswer(const pugi::xml_node& root) {
  ManageModel& m = ManageModel::instance();
  const pugi::xml_node info = root.child("appsinfo");
  const pugi::xml_node apps = info.child("apps");

  // A kind that is not listed yields a null node, whose attributes read as empty texts: it ends up
  // disabled, with size limit 0 and one empty entry in each type list.
  auto kind = [&apps](const char* name) { return apps.find_child_by_attribute("name", name); };
  struct Kind {
    const char* name;
    std::vector<std::string>* imports;
    std::vector<std::string>* exports;
    int* maxSize;
    bool* enabled;
  };
  const Kind kinds[] = {
      {"PRESENTATION", &m.arrPresentationImportTypes, &m.arrPresentationExportTypes, &m.intMaxUploadPresentationSize,
       &m.boolPresentationEnabled},
      {"SPREADSHEET", &m.arrSpreadSheetImportTypes, &m.arrSpreadSheetExportTypes, &m.intMaxUploadSpreadSheetSize,
       &m.boolSpreadsheetEnabled},
      {"WRITER", &m.arrWriterImportTypes, &m.arrWriterExportTypes, &m.intMaxUploadWriterSize, &m.boolWriterEnabled},
  };
  for (const Kind& k : kinds) {
    pugi::xml_node app = kind(k.name);
    *k.imports = splitAt(app.attribute("imports").value(), ',');
    *k.exports = splitAt(app.attribute("exports").value(), ',');
    *k.maxSize = wholeNumber(app.attribute("max-doc-size-kb").value());
    *k.enabled = std::string(app.attribute("support").value()) == "TRUE";
  }

  // Built afresh for each answer and after the loop above, whose enabled flags decide which kinds
  // follow "All documents".
  m.arrSupportedDocTypes.clear();
  m.arrSupportedDocTypes.push_back({"All documents", ""});
  if (m.boolPresentationEnabled) m.arrSupportedDocTypes.push_back({"Presentations", "PPT"});
  if (m.boolSpreadsheetEnabled) m.arrSupportedDocTypes.push_back({"Spreadsheets", "XLS"});
  if (m.boolWriterEnabled) m.arrSupportedDocTypes.push_back({"Text documents", "DOC"});

  const pugi::xml_node general = info.child("general-info");
  m.intProfileImageSize = wholeNumber(general.child("max-profile-image-size-kb").text().get());
  m.intUploadWaitTime = wholeNumber(general.child("doc-upload-wait-time-seconds").text().get());
  const pugi::xml_node captcha = general.child("ecaptcha");
  // Letter case is ignored here, while the "support" attribute above must be exactly "TRUE".
  m.boolEcaptchaEnabled = lower(captcha.attribute("enabled").value()) == "true";
  m.ecaptchaKey = captcha.child("public-key").text().get();

  std::vector<ManageModel::Channel> channels;
  // Each entry is cut at its bars and only the first two fields are kept: "a|b|c" gives "a" and
  // "b". With no second bar the length is huge, and substr stops at the end of the text.
  for (const std::string& entry : splitAt(info.child("messaging").child("channels").attribute("supported").value(), ',')) {
    size_t bar = entry.find('|');
    if (bar == std::string::npos)
      channels.push_back({entry, ""});
    else
      channels.push_back({entry.substr(0, bar), entry.substr(bar + 1, entry.find('|', bar + 1) - bar - 1)});
  }
  m.arrChannels = std::move(channels);

  const pugi::xml_node serverInfo = info.child("serverinfo");
  // An absent element leaves the current URL alone.
  if (pugi::xml_node base = serverInfo.child("base-server")) takeUrl(m.appBaseURL, base.attribute("url").value());
  if (pugi::xml_node stat = serverInfo.child("static-file-server"))
    takeUrl(m.appStaticURL, stat.attribute("url").value());

  // Stays null when the answer has no versions, and getVersionNo then returns an empty text.
  versions_ = info.child("versions").first_child();
}

std::string AppsInfoController::getVersionNo(const std::string& filePath) const {
  if (!versions_) return {};
  // The path must match exactly, and the first matching entry wins.
  for (pugi::xml_node entry : versions_.children())
    if (filePath == entry.attribute("filePath").value()) return entry.attribute("v").value();
  return {};
}

}  // namespace server
