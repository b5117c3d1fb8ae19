/*
 * Keeps the shared session state and fetches parts of it from the server or from XML files. Server
 * calls go through send(), which holds each request handle; the answer handlers store the result
 * and then dispatch an event, after failures too, so listeners have to look at the stored state.
 * Stored XML nodes are mere handles, so each is kept beside an owner that keeps its document
 * alive, and the two must change together. Logging out goes through resetAccount(), whereas
 * clear() only forgets the document's identity and the chat.
 */
#include "model/ManageModel.h"

#include <QDir>

#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/services/RequestServices.h"
#include "model/services/SharingServices.h"
#include "model/util/RsaCredential.h"
#include "model/util/StringUtils.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace model {

namespace {

// Splits at each dot and keeps empty parts: "plan.v2.kvg" gives "plan", "v2", "kvg", and "plan."
// gives "plan" and an empty part. The result has at least one part, even for an empty name, so
// callers may use back() without a check.
std::vector<std::string> splitDots(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
    parts.push_back(name.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(name.substr(start));
  return parts;
}

// A deep copy of the node in a document of its own, so that the copy outlives the loader.
std::shared_ptr<pugi::xml_document> copyOf(const pugi::xml_node& node) {
  if (!node) return nullptr;
  auto doc = std::make_shared<pugi::xml_document>();
  doc->append_copy(node);
  return doc;
}

}  // namespace

const SingletonKey& ManageModel::key() {
  static const SingletonKey k;
  return k;
}

ManageModel& ManageModel::instance() {
  static ManageModel model(key());
  return model;
}

ManageModel::ManageModel(const SingletonKey& k) {
  SingletonKey::check(k, key(), "Invalid Singleton access. Use ManageModel.instance");
}

ManageModel::~ManageModel() = default;

const std::string& ManageModel::appFileExtension() const {
  return strAppType.empty() ? ManageConstants::APP_TYPE_DIAGRAMS : strAppType;
}

void ManageModel::setStrUserId(const std::string& id) {
  if (!id.empty()) strUserId_ = id;
}

void ManageModel::resetAccount() {
  strUserName.clear();
  strUserId_.clear();
  strSessionId.clear();
  // The contacts belong to the account that is leaving.
  xmlContacts_.reset();
  // The handles went first because they point into this document. Nodes that a caller copied from
  // xmlContacts() must not be used after this.
  contactsOwner_.reset();
  // The list is emptied without EVENT_ONLINE_USERS_CHANGED, so a view of online users is not told
  // from here.
  arrOnlineUsers.clear();
}

std::string ManageModel::appStorageDirectory() const {
  return platform::fromQString(platform::paths::storageFolder());
}

std::string ManageModel::docsStorageDirectory() const {
  QString docs = platform::paths::deviceDocumentsFolder();
  if (!isIOSVersion) docs += "/" + platform::toQString(strAndroidDocsDirectoryName);
  // mkpath also creates missing parent folders and accepts an existing one. The path is returned
  // even if the folder could not be made.
  QDir().mkpath(docs);
  return platform::fromQString(docs);
}

// ---- Credential -----------------------------------------------------------------------------

std::string ManageModel::credentialText(const std::string& oneTimeValue, const std::string& password,
                                        const std::string& userName, long long timeMs) {
  // Six line breaks make the seven lines: one after the one-time value, three after the password
  // for two empty lines, and two after the time for one more. The positions carry the meaning, so
  // an empty value still keeps its line.
  return oneTimeValue + "\n" + password + "\n\n\n" + std::to_string(timeMs) + "\n\n" + userName;
}

std::optional<std::string> ManageModel::encPass(const std::string& oneTimeValue, const std::string& password,
                                                const std::string& userName, const std::string& modulusHex,
                                                const std::string& exponentHex) {
  // The time is taken at this call, so the same inputs give a different text later. Build the
  // credential when it is to be sent rather than keeping one.
  return encryptKey(credentialText(oneTimeValue, password, userName, TimeStamp::getTimeStamp()), modulusHex,
                    exponentHex);
}

std::optional<std::string> ManageModel::encryptKey(const std::string& text, const std::string& modulusHex,
                                                   const std::string& exponentHex) {
  return rsa::encryptToHex(text, modulusHex, exponentHex);
}

// ---- Requests -----------------------------------------------------------------------------

void ManageModel::send(const std::string& url, services::FormFields fields, services::AnswerHandler onResult) {
  // Handles of ended requests are cleared at the next send, not by their own answer handlers, so
  // the list may hold ended ones in the meantime.
  std::erase_if(requests_, [](const services::RequestHandle& r) { return !r.isBusy(); });
  requests_.push_back(services::requestOnce(url, fields, std::move(onResult)));
}

void ManageModel::getAllContacts() {
  auto finish = [this](const services::RequestResultPtr& result) {
    if (result && result->result == ManageConstants::STR_SUCCESS && result->xmlResult) {
      std::vector<pugi::xml_node> lists;
      // An answer without any contact-list element gives a present but empty list, which differs
      // from the absent list after a failure.
      for (pugi::xml_node c = result->xmlResult.child("contact-list"); c; c = c.next_sibling("contact-list"))
        lists.push_back(c);
      // The nodes point into the answer's document, which would otherwise be free to go once the
      // handler returns.
      contactsOwner_ = result->document;
      xmlContacts_ = std::move(lists);
    } else {
      // A failed request also discards the contacts of an earlier, successful one.
      xmlContacts_.reset();
      contactsOwner_.reset();
    }
    dispatchEvent(services::ShareVocabulary::EVENT_CONTACTS_LOADED);
  };
  // The changing v value keeps an HTTP cache from answering with an older list.
  send(appBaseURL + ManageConstants::STR_URL_ALL_CONTACTS + "?v=" + std::to_string(TimeStamp::getTimeStamp()), {},
       finish);
}

void ManageModel::getUserPendingNotes() {
  auto finish = [this](const services::RequestResultPtr& result) {
    if (result && result->result == ManageConstants::STR_SUCCESS && result->xmlResult) {
      // Here the answer's root itself is kept, with its document, and getUserPendingNotesDetails
      // searches it later.
      pendingNotesOwner_ = result->document;
      xmlPendingNotes_ = result->xmlResult;
    } else {
      pendingNotesOwner_.reset();
      xmlPendingNotes_ = pugi::xml_node();
    }
    dispatchEvent(KVEventConstants::EVENT_USER_NOTES_LOADED);
  };
  send(appBaseURL + ManageConstants::STR_URL_GET_USER_PENDING_NOTES + "?v=" + std::to_string(TimeStamp::getTimeStamp()),
       {}, finish);
}

// Without a document id the server's own count attribute is returned, 0 when it is missing. With
// an id the matching entries are counted instead. Until notes have been loaded, and for an unknown
// type, the result is 0.
int ManageModel::getUserPendingNotesDetails(const std::string& strType, const std::string& docId) const {
  if (!xmlPendingNotes_ || strType.empty()) return 0;
  pugi::xml_node node = xmlPendingNotes_.child(strType.c_str());
  if (!node) return 0;
  if (docId.empty()) return node.attribute("count").as_int();
  // Looks exactly two levels below the type element, at the docid elements inside its children.
  // Three children with the docid values "7", "7" and "8" give 2 for "7".
  int count = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    for (pugi::xml_node grand = child.first_child(); grand; grand = grand.next_sibling())
      if (std::string_view(grand.name()) == "docid" && docId == grand.text().get()) ++count;
  return count;
}

void ManageModel::addShareContact(const std::string& email) {
  // The answer is not examined: the event says that the request has ended, not that the contact
  // was added.
  auto finish = [this] { dispatchEvent(services::ShareVocabulary::EVENT_ADD_CONTACTS_COMPLETE, {}, true); };
  // The service takes indexed fields; this call fills index 0 only and grants read, edit and clone
  // together.
  send(appBaseURL + services::ShareVocabulary::STR_URL_ADD_SHARED_USERS,
       {{"docId", strDocId},
        {"email[0]", email},
        {"read[0]", "true"},
        {"edit[0]", "true"},
        {"clone[0]", "true"},
        {"timeStamp", std::to_string(TimeStamp::getTimeStamp())}},
       [finish](const services::RequestResultPtr&) { finish(); });
}

void ManageModel::deleteContacts(const std::vector<std::string>& emails) {
  // As with adding, the event follows any end of the request, whatever the answer says.
  auto finish = [this] { dispatchEvent(services::ShareVocabulary::EVENT_DELETE_CONTACTS_COMPLETE, {}, true); };
  // The addresses go as one field repeated per address.
  std::vector<std::pair<std::string, std::string>> fields{{"docId", strDocId}};
  // An empty list still sends the request, just without an emailIds field.
  for (const std::string& e : emails) fields.emplace_back("emailIds", e);
  fields.emplace_back("timeStamp", std::to_string(TimeStamp::getTimeStamp()));
  send(appBaseURL + services::ShareVocabulary::STR_URL_DELETE_SHARED_USERS, std::move(fields),
       [finish](const services::RequestResultPtr&) { finish(); });
}

// Both pointers are written when the load ends, long after this call may have returned, so they
// must name storage that lives as long as the model, such as its own members. Without a request
// factory or a loader nothing happens and the old values stay.
void ManageModel::loadXml(const std::string& path, pugi::xml_node* into,
                          std::shared_ptr<pugi::xml_document>* owner) {
  services::RequestFactory* factory = services::Requests::get();
  std::shared_ptr<services::XmlLoader> loader = factory ? factory->createXmlLoader() : nullptr;
  if (!loader) return;
  pending_.push_back(loader);
  // The listener is stored in the loader, so a strong pointer in it would make the loader keep
  // itself alive. pending_ holds the strong one until the load ends.
  std::weak_ptr<services::XmlLoader> weak = loader;
  loader->addEventListener(
      KVEventConstants::EVENT_XML_LOAD_COMPLETE,
      [this, weak, into, owner](platform::Event& e) {
        std::shared_ptr<services::XmlLoader> self = weak.lock();
        if (self) {
          // This handler runs inside the loader's own dispatch. Removing the listener and the
          // pending_ entry gives up the lasting references, and the empty deferred call holds one
          // more so that the loader is not destroyed before its dispatch has returned.
          self->removeEventListeners(KVEventConstants::EVENT_XML_LOAD_COMPLETE, this);
          std::erase(pending_, std::static_pointer_cast<platform::EventDispatcher>(self));
          platform::Clock::instance().callLater([self] {});
        }
        // A failed load leaves the earlier tree in place. On success the owner is replaced first,
        // then the handle is taken from the new copy.
        if (e.data()["result"].toText() == ManageConstants::STR_SUCCESS) {
          *owner = copyOf(e.data()["xmlData"].toXml());
          *into = *owner ? (*owner)->document_element() : pugi::xml_node();
        }
      },
      this);
  // Started only after the listener is attached, so that a load that completes at once is not
  // missed.
  loader->loadXML(getAppPath() + path);
}

// No event of this model announces the arrival; xmlProgressTips() gives a null node until a load
// has succeeded.
void ManageModel::getProgressTips() {
  loadXml("/assets/xml/progresstips.xml", &xmlProgressTips_, &progressTipsOwner_);
}

void ManageModel::getActivities() {
  loadXml("/assets/xml/activities.xml", &xmlActivities_, &activitiesOwner_);
}

// ---- Presence, names and paths --------------------------------------------------------------

void ManageModel::updateUser(const std::string& userName, bool online) {
  // A fresh record replaces the old one, so a user who comes back online loses the
  // invitationPending value set on going offline.
  OnlineUser record;
  record.online = online;
  if (!online) record.invitationPending = false;
  arrOnlineUsers[userName] = record;
  // The record is already stored when the event goes out, so a listener that calls
  // onlineUserCount() gets the new number. The event is sent even when the state did not change.
  platform::Record change;
  change["userName"] = userName;
  change["online"] = online;
  dispatchEvent(EVENT_ONLINE_USERS_CHANGED, platform::Value(std::move(change)));
}

// Users who went offline stay in the map, so its size would count too many.
int ManageModel::onlineUserCount() const {
  int n = 0;
  for (const auto& [name, record] : arrOnlineUsers)
    if (record.online) ++n;
  return n;
}

// With the extension "kvg", "plan.v2.kvg" becomes "plan.v2" and "a.kvg.kvg" becomes "a.kvg", as
// one part at most is removed. The comparison is case-sensitive, so "plan.KVG" stays whole. A name
// that is just "kvg" becomes empty.
std::string ManageModel::validateDocName(const std::string& name) const {
  if (name.empty() || !arrDocFileExtensions) return name;
  std::vector<std::string> parts = splitDots(name);
  for (const std::string& ext : *arrDocFileExtensions) {
    if (parts.back() == ext) {
      parts.pop_back();
      std::string joined;
      for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "." : "") + parts[i];
      return joined;
    }
  }
  return name;
}

// Uses the same split and comparison as validateDocName, so a name gets an extension here exactly
// when that method would shorten it.
std::optional<std::string> ManageModel::getDocExtension(const std::string& name) const {
  if (name.empty() || !arrDocFileExtensions) return std::nullopt;
  std::string last = splitDots(name).back();
  for (const std::string& ext : *arrDocFileExtensions)
    if (last == ext) return last;
  return std::nullopt;
}

std::vector<ManageModel::FileFilter> ManageModel::getSupportedUserProfileAssets() const {
  const std::string types = "*.jpg,*.png,*.gif,*.jpeg";
  // One list feeds both texts: commas in the label, semicolons in the pattern.
  return {{"Images (" + types + " )", StringUtils::replaceAll(types, ",", ";")}};
}

std::string ManageModel::getAppPath() const {
  // appStaticURL has to end with a slash, since the folder is appended directly. The result has
  // none, so paths added to it, as in loadXml, start with one.
  if (appVersionType == ManageConstants::APP_VERSION_WEB) return appStaticURL + "vyre/vexadiagram";
  return ManageConstants::EMPTY_STRING;
}

void ManageModel::clear() {
  // The user, the contacts and the online users stay; resetAccount() handles those.
  chatHistory_.clear();
  strDocId.clear();
  strDocName.clear();
}

void ManageModel::addToChatHistory(const std::string& key, const std::string& sender,
                                   const std::string& text) {
  // The first message starts the text without a line break and later ones put it in front, so two
  // messages read "a: hi", then "b: yes" on the next line.
  auto it = chatHistory_.find(key);
  if (it == chatHistory_.end())
    chatHistory_[key] = sender + ": " + text;
  else
    it->second += "\n" + sender + ": " + text;
}

std::vector<ManageModel::FileFilter> ManageModel::getSupportedAssets() const {
  const std::string images = "*.jpg,*.png,*.gif,*.jpeg";
  return {{"Images (" + images + " )", StringUtils::replaceAll(images, ",", ";")}};
}

std::vector<ManageModel::FileFilter> ManageModel::getSupportedImports() const {
  // Falls back as appFileExtension() does; for "kvg" the label is "Diagrams (*.kvg )" and the
  // pattern "*.kvg".
  const std::string ext = "*." + (strAppType.empty() ? ManageConstants::APP_TYPE_DIAGRAMS : strAppType);
  return {{"Diagrams (" + ext + " )", ext}};
}

std::string ManageModel::getWidgetPath() const {
  // Unlike getAppPath(), this path ends with a slash, so a widget's file name is appended without
  // one.
  if (appVersionType == ManageConstants::APP_VERSION_WEB) return appStaticURL + "vyre/widgets/";
  return ManageConstants::EMPTY_STRING;
}

}  // namespace model
