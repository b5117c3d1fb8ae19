#pragma once

// The session model: what the parts of the system share about the session for the whole
// run (edition and app type, document extensions, server URLs, reachability, the open
// document's server id and name, the user, the storage folders, the theme, the contacts,
// the presence of other users and the server's capabilities). It also builds the
// encrypted login credential and sends the contact-list and share-list requests through
// the request factory (services::Requests).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "model/services/RequestOnce.h"
#include "model/util/Singleton.h"
#include "platform/EventDispatcher.h"

namespace services {
class Request;
}

namespace model {

class ManageModel : public platform::EventDispatcher {
 public:
  static ManageModel& instance();
  // Throws std::logic_error "Invalid Singleton access. Use ManageModel.instance" for any key
  // but the class's own.
  explicit ManageModel(const SingletonKey& key);
  ~ManageModel() override;

  struct Theme {
    std::uint32_t headerColor = 0x363636;
    std::uint32_t headerFontColor = 0xFFFFFF;
    std::uint32_t fontColor = 0xFFFFFF;
    std::uint32_t bgColor = 0x4C4C4C;
    std::uint32_t borderColor = 0x363636;
    int borderThickness = 1;
    std::uint32_t greyColor = 0xC6C6C6;
  };
  struct OnlineUser {
    bool online = false;
    std::optional<bool> invitationPending;  // present only after the user went offline
  };
  struct Channel {
    std::string channelId;
    std::string channelURI;
  };
  struct FileFilter {
    std::string description;  // "Images (*.jpg,*.png,*.gif,*.jpeg )"
    std::string extension;    // "*.jpg;*.png;*.gif;*.jpeg"
  };
  struct DocTypeChoice {
    std::string label;
    std::string data;
  };

  // ---- Session fields -----------------------------------------------------------------
  std::string appVersionType = "orin";
  std::string strAppType;
  // The document file extension: the app type code itself ("kvg", also before start-up has
  // set strAppType).
  const std::string& appFileExtension() const;
  // The extensions that mark a document file; none until start-up sets ["kvg"].
  std::optional<std::vector<std::string>> arrDocFileExtensions;
  std::string strAndroidDocsDirectoryName;
  bool isIOSVersion = false;
  std::string appBaseURL;
  // The deployment settings of config/config.xml, element name to text (appurl among them).
  std::map<std::string, std::string> appSettings;
  std::string appStaticURL;
  bool isNetStatus = false;
  std::string strDocId;
  std::string strDocName;
  std::string strUserName;
  // Setting none or the empty text leaves the id unchanged; resetAccount() empties it.
  const std::string& strUserId() const { return strUserId_; }
  void setStrUserId(const std::string& id);
  std::string strSessionId;
  // Forgets the logged-in user: user name, user id and session id become empty, and the
  // user's contacts and the online users are dropped (the login service calls it at logout;
  // the id setter alone cannot empty the id).
  void resetAccount();

  const Theme objTheme;

  // The `contact-list` elements of the last contact-list answer; none before the first
  // answer and after a failed request.
  const std::optional<std::vector<pugi::xml_node>>& xmlContacts() const { return xmlContacts_; }
  std::map<std::string, OnlineUser> arrOnlineUsers;
  std::optional<std::vector<Channel>> arrChannels;
  int intProfileImageSize = 0;
  int intUploadWaitTime = 0;
  bool boolServiceDoc = false;
  bool boolCopyNew = false;

  // Capabilities of the suite's other applications, kept as the capabilities loader writes
  // them.
  std::vector<std::string> arrPresentationImportTypes, arrPresentationExportTypes;
  std::vector<std::string> arrSpreadSheetImportTypes, arrSpreadSheetExportTypes;
  std::vector<std::string> arrWriterImportTypes, arrWriterExportTypes;
  int intMaxUploadPresentationSize = 0, intMaxUploadSpreadSheetSize = 0, intMaxUploadWriterSize = 0;
  bool boolPresentationEnabled = false, boolSpreadsheetEnabled = false, boolWriterEnabled = false;
  bool boolEcaptchaEnabled = false;
  std::string ecaptchaKey;
  std::vector<DocTypeChoice> arrSupportedDocTypes;

  // Holders of the suite's other applications; nothing in this editor fills or reads them.
  pugi::xml_node xmlShortcuts;
  pugi::xml_node xmlDiscussion;
  platform::Array acPermissionData;
  std::vector<std::string> arrLocalImportFileExtensions;
  std::vector<std::string> arrUserProfileImages;

  // The application's private storage folder (created when missing).
  std::string appStorageDirectory() const;
  // The documents folder: the device's documents folder itself with isIOSVersion, else its
  // sub-folder strAndroidDocsDirectoryName; every read creates it when missing.
  std::string docsStorageDirectory() const;

  // ---- Operations -----------------------------------------------------------------------
  // The seven-line credential text: one-time value, password, "", "", time, "", user name.
  static std::string credentialText(const std::string& oneTimeValue, const std::string& password,
                                    const std::string& userName, long long timeMs);
  // The login credential: the credential text at the current time, RSA-encrypted; nothing
  // when the key is refused (too short, exponent under 3, malformed).
  static std::optional<std::string> encPass(const std::string& oneTimeValue, const std::string& password,
                                            const std::string& userName, const std::string& modulusHex,
                                            const std::string& exponentHex);
  // The text's UTF-8 bytes RSA-encrypted (PKCS#1 v1.5, k - 11 byte chunks), lower-case hex.
  static std::optional<std::string> encryptKey(const std::string& text, const std::string& modulusHex,
                                               const std::string& exponentHex);

  // Asks the server for the contact list; sends "contactsLoaded" when the request has ended.
  void getAllContacts();
  // Sent after every updateUser, payload {userName, online}: the presence feed of the
  // collaboration client, for whoever shows online users.
  static inline const std::string EVENT_ONLINE_USERS_CHANGED = "onlineUsersChanged";
  // Replaces the user's online record; false also marks the invitation not pending.
  void updateUser(const std::string& userName, bool online);
  // The number of users whose record is online.
  int onlineUserCount() const;
  // The name without its last "." part when that part is one of arrDocFileExtensions.
  std::string validateDocName(const std::string& name) const;
  // The name's last "." part when it is a document extension; none otherwise.
  std::optional<std::string> getDocExtension(const std::string& name) const;
  std::vector<FileFilter> getSupportedUserProfileAssets() const;
  // The empty text in the edition "orin"; appStaticURL + "vyre/vexadiagram" in "web".
  std::string getAppPath() const;
  // Forgets the chat history and empties strDocId and strDocName.
  void clear();

  // ---- Held for the suite's other applications; no part of this editor calls them -----
  void getUserPendingNotes();
  int getUserPendingNotesDetails(const std::string& strType, const std::string& strDocId = {}) const;
  void getProgressTips();
  void getActivities();
  pugi::xml_node xmlProgressTips() const { return xmlProgressTips_; }
  pugi::xml_node xmlActivities() const { return xmlActivities_; }
  void addShareContact(const std::string& email);
  void deleteContacts(const std::vector<std::string>& emails);
  void addToChatHistory(const std::string& key, const std::string& sender, const std::string& text);
  const std::map<std::string, std::string>& chatHistory() const { return chatHistory_; }
  std::vector<FileFilter> getSupportedAssets() const;
  std::vector<FileFilter> getSupportedImports() const;
  std::string getWidgetPath() const;

 private:
  static const SingletonKey& key();
  // Keeps the request alive until its answer has arrived.
  void send(const std::string& url, services::FormFields fields, services::AnswerHandler onResult);
  void loadXml(const std::string& path, pugi::xml_node* into, std::shared_ptr<pugi::xml_document>* owner);

  std::string strUserId_;
  std::optional<std::vector<pugi::xml_node>> xmlContacts_;
  std::shared_ptr<pugi::xml_document> contactsOwner_;
  pugi::xml_node xmlPendingNotes_;
  std::shared_ptr<pugi::xml_document> pendingNotesOwner_;
  pugi::xml_node xmlProgressTips_, xmlActivities_;
  std::shared_ptr<pugi::xml_document> progressTipsOwner_, activitiesOwner_;
  std::map<std::string, std::string> chatHistory_;
  std::vector<std::shared_ptr<platform::EventDispatcher>> pending_;
  std::vector<services::RequestHandle> requests_;
};

}  // namespace model
