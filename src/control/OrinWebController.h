#pragma once

// The document controller: the start-up chain (language file, configuration, reachability
// watch, capabilities, resource copy, stored login, start argument), the documents folder
// and its in-memory list, the working folder, and the open, save and rename of documents.
// It reports by events (OrinWebConstants); everything runs on the UI thread, and a local
// open or save finishes before the call returns.

#include "control/OrinWebUtils.h"
#include "control/ServerBridge.h"
#include "platform/EventDispatcher.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::device {
class ReachabilityMonitor;
}

namespace control {

struct RegisteredPart {
  std::string fileName;
  std::string path;  // folder below the working folder: empty, or names each followed by "/"
  std::string partPath() const { return "/" + path + fileName; }
};

class OrinWebController : public platform::EventDispatcher {
 public:
  // The type of an open fault after which the user has to log in again.
  static inline const std::string FAULT_SESSION_TIME_OUT = "sessionTimeOut";
  OrinWebController();
  ~OrinWebController() override;

  QWidget* appStage = nullptr;

  // ---- Start-up ---------------------------------------------------------------------
  void setDocumentFile(const std::string& fileName, const std::string& path);
  void clearDocumentFile();
  const std::vector<RegisteredPart>& documentFiles() const { return parts_; }

  // Loads the language file of the code and sends "xmlLanguageLoaded" with its root.
  void setLocalization(const std::string& code);
  const std::string& localization() const { return localization_; }
  void initApplication();
  // Stops the watch and the launch listener, and ends the application.
  void closeApp();
  // The arguments of the launch that started the application; handed over once the chain
  // listens for launches.
  void setLaunchArguments(const QStringList& arguments);
  // A later launch of the running application.
  void invoke(const QStringList& arguments);
  bool isInvokeRegistered() const { return invokeRegistered_; }
  bool isFirstRun() const { return isFirstRun_; }

  bool isUserInfoStored() const;
  bool isAppInfoStored() const;
  static std::string getRootPath();
  // Files of the read-only application folder and of application storage.
  static QString applicationPath(const std::string& relative);
  static QString storagePath(const std::string& relative);

  // ---- Document list -----------------------------------------------------------------
  void getRecentDocumentsList();
  bool fileExists(const std::string& fileName) const;
  std::string getFilePath(const std::string& fileName) const;
  void addFileEntry(const std::string& fileName, const std::string& filePath, const std::string& type,
                    const std::string& modDate, long long fileSize, const std::string& creationDate);
  void removeFileEntry(const std::string& fileName);
  pugi::xml_node documentList() const { return recentDocs_.document_element(); }
  // Date text of the list: converts back to the same time to the second.
  static std::string dateText(const QDateTime& time);
  static QDateTime parseDateText(const std::string& text);
  // The file name a document name is saved under: one safe name part plus ".kvg".
  static std::string documentFileName(const std::string& docName);

  // ---- Opening -----------------------------------------------------------------------
  void initOpenLocalFile(const std::string& fileName);
  void openLocalFile(const QString& file);
  void initOpenFile(const std::optional<std::string>& docId, bool isLocal, const QString& file = {},
                    const std::optional<std::string>& newName = std::nullopt);
  QString temporaryFolder() const { return temporaryFolder_; }
  static QString workingFolderPath();
  QString currentFile() const { return currentFile_; }
  bool forceLocalSave() const { return forceLocalSave_; }
  // The content tree that the open parsed when it checked the archive, taken out of a
  // successful "docXMLLoaded" record, so that a document is parsed once. The record carries
  // it only when its parts were read from that archive (not downloaded from the server), and
  // hands it over once: null for any later taker, and for a record without it.
  static std::unique_ptr<pugi::xml_document> takeContentTree(const platform::Value& record);

  // ---- Saving ------------------------------------------------------------------------
  void initFileSave(bool saveAs, bool toWeb, const std::string& docName, const std::vector<PartRecord>& parts,
                    platform::Value callback = {}, platform::Array callbackArgs = {});
  void updateFolderContent(const std::vector<PartRecord>& parts, const QString& folder = {});
  // Packs the working folder into the documents folder (local) or a temporary file; throws FileError.
  void updateLocalFile(const std::string& docName, bool local = true);
  void renameLocalFile(const std::string& newName);
  void initDocumentGUIDSave(const std::vector<PartRecord>& parts);
  void initDocumentLocalSave();
  void sendDocAlert(const std::string& action);

  // Where the application ends; tests replace it.
  std::function<void()> exitApplication;
  // Asked when a later launch names a document file, before the open document gives way
  // to it: true lets it open at once; false means the shell calls `open` itself once the
  // user has agreed, or never when the user keeps the open document. Unset: opens at once.
  std::function<bool(const QString& file, std::function<void()> open)> mayOpenLaunchedFile;
  // True when the file would open: a document archive whose content passes every check.
  bool isUsableDocument(const QString& file);
  // When not empty, the application server's base URL in place of the configured one.
  std::string serverAddress;

 private:
  void startWatch();
  void onNetStatus(bool available);
  void afterStatus();
  void doResourceCopyCheck();
  void initInvoke();
  void initInvokeComplete(const QStringList& arguments);
  void openInvokedFile();
  void dispatchApplicationInitComplete(const std::string& type);
  void moveOldAndroidDocs();
  bool loadConfig();
  // `type` FAULT_SESSION_TIME_OUT tells the shell that the user has to log in again.
  void openFault(const std::string& msg, const std::string& detail = {}, const std::string& docId = {},
                 const std::string& type = {});
  void loadParts(const std::string& docId, bool serverUpdate);
  // Reads and checks a document archive and unpacks it into a fresh folder beside the
  // working folder; returns that folder. Throws FileError with the reason. With
  // `keepContent` the checked content tree is kept for the "docXMLLoaded" record.
  QString stageArchive(const QString& source, bool keepContent);
  void dropCheckedContent();
  // Moves the working folder of the document open until now out of the way, and deletes it
  // a while later: deleting a large page's files would hold up the open that replaces it.
  void discardWorkingFolder(const QString& work);
  // Deletes the folders discarded so far, by this run or by one that ended before it could.
  void removeDiscardedFolders();
  void scheduleDiscardedRemoval();
  void removeUploadCopy();
  void saveComplete();
  void saveFailed(platform::Value payload);
  static void fillEntry(pugi::xml_node doc, const QString& path);
  // Wraps a server answer's handler so that it does nothing once this controller is gone: the
  // server bridge outlives the controller, and a save or import may still be answered after the
  // program that asked has closed.
  template <class F>
  auto whileAlive(F f) {
    return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) {
      if (alive.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::vector<RegisteredPart> parts_;
  std::string localization_;
  std::unique_ptr<pugi::xml_document> languageDoc_;
  bool isFirstRun_ = false;
  std::string resourceVersion_;
  std::unique_ptr<platform::device::ReachabilityMonitor> netMonitor_;
  bool capabilitiesAsked_ = false;
  bool capabilitiesPending_ = false;
  bool invokeRegistered_ = false;
  std::optional<QStringList> launchArguments_;
  QStringList arrOpenArgs_;

  pugi::xml_document recentDocs_;
  QString temporaryFolder_;
  QString currentFile_;
  bool forceLocalSave_ = false;
  // The packed copy of a document while its first upload runs.
  QString uploadCopy_;

  platform::Value funcCallBack_;
  platform::Array arrCallBackArgs_;
  std::unique_ptr<pugi::xml_document> partDocs_;
  // The content tree checked by the open under way.
  std::unique_ptr<pugi::xml_document> checkedContent_;
  std::uint64_t discardTimer_ = 0;
};

}  // namespace control
