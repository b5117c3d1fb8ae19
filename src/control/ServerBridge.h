#pragma once

// What the document controller needs of the server client: capabilities, the stored login,
// the rights of a document, the download of its parts, uploads and the server save. The
// shell registers the server client's implementation at start-up; until then (and in a build
// or test without a server) the offline bridge serves: it grants every right to a document
// without server identity, reads a server document's stored rights, and fails every
// request as a connection failure.

#include "platform/Value.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace control {

struct Rights {
  bool read = false, edit = false, clone = false, isPublic = false, owner = false;
};

// The outcome of a rights request ("permissionLoaded").
struct PermissionAnswer {
  bool success = false;
  std::string docId;          // empty for a document without server identity
  bool serverUpdate = false;  // the server's parts are newer: download them
  std::string failureCode;    // the server's `code` on a failure ("UVK028": no permission)
  std::string failureMessage;
  bool sessionTimedOut = false;  // the server no longer knows the session: log in again
};

struct PartRecord {
  std::string fileName;  // path in the archive, "/" separators
  pugi::xml_node data;
};

class ServerBridge {
 public:
  virtual ~ServerBridge() = default;

  // The server capabilities, asked once per run; `done` runs whatever the outcome.
  virtual void loadCapabilities(std::function<void()> done) = 0;
  // Logs in with the stored account; `done(true)` when logged in.
  virtual void loginStoredUser(const std::string& userName, std::function<void(bool)> done) = 0;
  // Marks the user logged in without the server (restored from stored account data).
  virtual void restoreLoggedIn() = 0;

  // The rights of the document whose parts are in `workingFolder`.
  virtual void getDocumentPermissions(const std::string& docId, const QString& workingFolder,
                                      std::function<void(const PermissionAnswer&)> done) = 0;
  virtual Rights rights() const = 0;
  virtual void clearRights() = 0;
  // Drops the held rights record (Save As detaches a document from the server).
  virtual void clearDocInfo() = 0;
  // The revision stamp of the open document's rights answer.
  virtual std::string timestamp() const = 0;

  // The registered parts of a server document as one archive; nothing on a failure.
  virtual void downloadParts(const std::string& docId, const std::vector<std::string>& resourcePaths,
                             std::function<void(std::optional<QByteArray>)> done) = 0;
  // The server's copy of a document as one document file ("exportDoc.do"); nothing on a failure.
  virtual void downloadServerCopy(const std::string& docId, const std::string& docType,
                                  std::function<void(std::optional<QByteArray>)> done) = 0;
  // First upload of a packed local document; the new server id, or nothing with a message.
  virtual void uploadNewDocument(const QString& file, const std::string& docName,
                                 std::function<void(std::optional<std::string> id, platform::Value failure)> done) = 0;
  // Server-side import of another kind of file ("secureDocumentUploadX.do", field "theFile"):
  // the new server document's id, or nothing with the failure.
  virtual void importFile(const QString& file, const std::string& docName,
                          std::function<void(std::optional<std::string> id, platform::Value failure)> done) = 0;
  // Saves the changed parts of a server document; `done(true)` on success.
  virtual void saveAllChanges(const std::string& docId, const std::vector<PartRecord>& parts,
                              std::function<void(bool ok, platform::Value failure)> done) = 0;
  // Uploads parts after rendering; the outcome is not reported.
  virtual void uploadParts(const std::string& docId, const std::vector<PartRecord>& parts) = 0;
  // The document notice ("DocOpen"); the answer is not read.
  virtual void sendDocAlert(const std::string& docId, const std::string& action) = 0;
};

// Serves without a server (see above).
class OfflineServerBridge : public ServerBridge {
 public:
  void loadCapabilities(std::function<void()> done) override { done(); }
  void loginStoredUser(const std::string&, std::function<void(bool)> done) override { done(false); }
  void restoreLoggedIn() override { loggedIn = true; }
  void getDocumentPermissions(const std::string& docId, const QString& workingFolder,
                              std::function<void(const PermissionAnswer&)> done) override;
  Rights rights() const override { return rights_; }
  void clearRights() override { rights_ = {}; }
  void clearDocInfo() override {}
  std::string timestamp() const override { return {}; }
  void downloadParts(const std::string&, const std::vector<std::string>&,
                     std::function<void(std::optional<QByteArray>)> done) override {
    done(std::nullopt);
  }
  void downloadServerCopy(const std::string&, const std::string&,
                          std::function<void(std::optional<QByteArray>)> done) override {
    done(std::nullopt);
  }
  void uploadNewDocument(const QString&, const std::string&,
                         std::function<void(std::optional<std::string>, platform::Value)> done) override {
    done(std::nullopt, platform::Value("Please check your internet connection"));
  }
  void importFile(const QString&, const std::string&,
                  std::function<void(std::optional<std::string>, platform::Value)> done) override {
    done(std::nullopt, platform::Value("Please check your internet connection"));
  }
  void saveAllChanges(const std::string&, const std::vector<PartRecord>&,
                      std::function<void(bool, platform::Value)> done) override {
    done(false, platform::Value("Please check your internet connection"));
  }
  void uploadParts(const std::string&, const std::vector<PartRecord>&) override {}
  void sendDocAlert(const std::string&, const std::string&) override {}

  bool loggedIn = false;

 private:
  Rights rights_;
};

// The bridge in use; the offline one until another is registered.
ServerBridge& serverBridge();
void setServerBridge(std::shared_ptr<ServerBridge> bridge);

}  // namespace control
