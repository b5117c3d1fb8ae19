// The server client behind the document controller: capabilities, the stored login, the
// document rights, the part download, the uploads, the server save and the document notice
// go to the server's own classes.
#include "control/Services.h"
#include "control/ServerBridge.h"
#include "model/ManageModel.h"
#include "model/services/RequestOnce.h"
#include "platform/net/CredentialStore.h"
#include "server/AppsInfoController.h"
#include "server/DocPermissionEnforcer.h"
#include "server/RequestResult.h"
#include "server/DataController.h"
#include "server/FileUploader.h"
#include "server/UpdateDocumentFilesZip.h"
#include "server/UpdateDocumentXML.h"
#include "server/ValidateLogin.h"
#include "server/ValidateResponse.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/net/UrlEncoding.h"

#include <QFileInfo>

namespace control {

namespace {

// Turns bridge calls into work for the server classes and their events back into the caller's
// callback. Uploads and saves put their worker into pending_, listen with this as the owner, and
// on the closing event remove the listeners and schedule the release; plain requests are held in
// requests_ instead. The callbacks capture this as a bare pointer, so the bridge must outlive what
// it has started. Every virtual of the base is overridden, so a virtual added to the offline class
// alone would silently answer offline here.
class ServerClientBridge : public OfflineServerBridge {
 public:
  void loadCapabilities(std::function<void()> done) override {
    auto& apps = server::AppsInfoController::instance();
    // The controller is a shared instance, so an earlier wait by this bridge is dropped first;
    // otherwise one event would run two callbacks. The listener is added before init() so that an
    // event dispatched during that call is not missed.
    apps.removeEventListeners("appsInfoComplete", this);
    apps.addEventListener(
        "appsInfoComplete",
        [this, done](platform::Event&) {
          server::AppsInfoController::instance().removeEventListeners("appsInfoComplete", this);
          done();
        },
        this);
    apps.init();
  }

  void loginStoredUser(const std::string& userName, std::function<void(bool)> done) override {
    platform::net::credentialStore().readPassword(userName, [this, userName, done](std::optional<std::string> password) {
      // Without a stored password the answer is false and no login is attempted.
      if (!password) {
        done(false);
        return;
      }
      auto& login = server::ValidateLogin::instance();
      // Either event ends the attempt. Both listeners go together, so a later login through the
      // same shared instance does not run this callback again.
      auto finish = [this, done](bool ok) {
        server::ValidateLogin::instance().removeEventListeners(this);
        done(ok);
      };
      login.addEventListener("loginSuccess", [finish](platform::Event&) { finish(true); }, this);
      login.addEventListener("loginFailure", [finish](platform::Event&) { finish(false); }, this);
      login.loginUser(userName, *password, false, true);
    });
  }

  // Sets the flag only; no login request is sent.
  void restoreLoggedIn() override { server::ValidateLogin::instance().isLoggedIn = true; }

  // The folder is not used here, unlike in the offline bridge, which reads docInfo.xml from it.
  void getDocumentPermissions(const std::string& docId, const QString&,
                              std::function<void(const PermissionAnswer&)> done) override {
    auto& rights = server::DocPermissionEnforcer::instance();
    rights.removeEventListeners("permissionLoaded", this);
    rights.addEventListener(
        "permissionLoaded",
        [this, done](platform::Event& e) {
          server::DocPermissionEnforcer::instance().removeEventListeners("permissionLoaded", this);
          PermissionAnswer a;
          const platform::Value& p = e.data();
          // The event data has one of two shapes: a record whose result is "Success", or a
          // RequestResultPtr describing the failure. Data of neither shape leaves the answer at
          // its defaults, which is a failure without code or message.
          if (p.isRecord() && p.get("result").toText() == "Success") {
            a.success = true;
            a.docId = p.get("docId").toText();
            a.serverUpdate = p.get("serverUpdate").toBool();
          } else if (auto r = p.as<server::RequestResultPtr>()) {
            a.failureMessage = r->message;
            if (r->xmlResult) a.failureCode = r->xmlResult.attribute("code").value();
            a.sessionTimedOut = r->type == server::ValidateResponse::STR_SESSION_TIME_OUT;
          }
          done(a);
        },
        this);
    // An empty id is passed on as no id at all, not as an empty string.
    rights.getDocumentPermissions(docId.empty() ? std::nullopt : std::optional<std::string>(docId));
  }

  Rights rights() const override {
    auto& r = server::DocPermissionEnforcer::instance();
    // Filled by position, so the order must follow the fields of Rights: read, edit, clone,
    // isPublic, owner. All five are bool, so a swapped pair would still compile.
    return {r.isRead(), r.isEdit(), r.isClone(), r.isPublic(), r.isOwner()};
  }
  void clearRights() override { server::DocPermissionEnforcer::instance().clear(); }
  void clearDocInfo() override { server::DocPermissionEnforcer::instance().setXmlDocInfo({}); }
  std::string timestamp() const override { return server::DocPermissionEnforcer::instance().timestamp; }

  void downloadParts(const std::string& docId, const std::vector<std::string>& resourcePaths,
                     std::function<void(std::optional<QByteArray>)> done) override {
    model::ManageModel& m = model::ManageModel::instance();
    services::FormFields form = {{"docId", docId}, {"v", timestamp()}};
    // Path and filter are paired by index. Two paths give resourcePath[0], filter[0],
    // resourcePath[1], filter[1], each filter being "include", after the docId and v fields.
    for (size_t i = 0; i < resourcePaths.size(); ++i) {
      form.push_back({"resourcePath[" + std::to_string(i) + "]", resourcePaths[i]});
      form.push_back({"filter[" + std::to_string(i) + "]", "include"});
    }
    binaryRequest(m.appBaseURL + "downloadDocumentResourceZip.do", form, std::move(done));
  }

  void downloadServerCopy(const std::string& docId, const std::string& docType,
                          std::function<void(std::optional<QByteArray>)> done) override {
    model::ManageModel& m = model::ManageModel::instance();
    binaryRequest(m.appBaseURL + "exportDoc.do?docId=" + platform::net::percentEncode(docId) +
                      "&exportDocType=" + platform::net::percentEncode(docType),
                  {}, std::move(done));
  }

  void uploadNewDocument(const QString& file, const std::string& docName,
                         std::function<void(std::optional<std::string>, platform::Value)> done) override {
    upload("secureDocumentNewDocOrinX.do", "WEXNFile", file, docName, std::move(done));
  }

  void importFile(const QString& file, const std::string& docName,
                  std::function<void(std::optional<std::string>, platform::Value)> done) override {
    upload("secureDocumentUploadX.do", "theFile", file, docName, std::move(done));
  }

  // A file as a new server document through one of the two upload endpoints.
  void upload(const std::string& endpoint, const char* field, const QString& file, const std::string& docName,
              std::function<void(std::optional<std::string>, platform::Value)> done) {
    model::ManageModel& m = model::ManageModel::instance();
    auto uploader = std::make_shared<server::FileUploader>();
    // pending_ keeps the uploader alive after this call returns and the local pointer is gone. The
    // listeners capture only the raw pointer, because a shared one stored in the uploader's own
    // listeners would keep it alive through itself.
    keep(uploader);
    auto ref = std::make_shared<server::FileReference>();
    ref->path = platform::fromQString(file);
    ref->name = platform::fromQString(QFileInfo(file).fileName());
    ref->size = QFileInfo(file).size();
    // The session id is a path parameter and so stands before the "?". The document name is
    // encoded because a name such as "A&B" would otherwise end the docName value at "A".
    std::string url = m.appBaseURL + endpoint + ";jsessionid=" + platform::net::percentEncode(m.strSessionId) +
                      "?docName=" + platform::net::percentEncode(docName) + "&docType=" + platform::net::percentEncode(m.strAppType);
    server::FileUploader* raw = uploader.get();
    // Common end of all three events. The release is only scheduled here, so the uploader still
    // exists while the callback runs.
    auto finish = [this, raw, done](std::optional<std::string> id, platform::Value failure) {
      raw->removeEventListeners(this);
      release(raw);
      done(std::move(id), std::move(failure));
    };
    // A timeout reports an empty failure value, whereas a fault passes on the event's data.
    raw->addEventListener("timeOut", [finish](platform::Event&) { finish(std::nullopt, {}); }, this);
    raw->addEventListener("fault", [finish](platform::Event& e) { finish(std::nullopt, e.data()); }, this);
    raw->addEventListener("result", [finish](platform::Event& e) {
      auto r = e.data().as<server::RequestResultPtr>();
      // An answer that arrived can still be a refusal: only the result "Success" yields an id, and
      // anything else hands the whole event data to the caller as the failure.
      if (r && r->result == "Success") {
        finish(std::string(r->xmlResult.child("doc").attribute("id").value()), {});
      } else {
        finish(std::nullopt, e.data());
      }
    }, this);
    raw->initUpload(url, field, ref);
  }

  void saveAllChanges(const std::string& docId, const std::vector<PartRecord>& parts,
                      std::function<void(bool, platform::Value)> done) override {
    auto save = std::make_shared<server::UpdateDocumentXML>();
    keep(save);
    server::UpdateDocumentXML* raw = save.get();
    // Same ending as for an upload: listeners off, release scheduled, then the outcome reported.
    auto finish = [this, raw, done](bool ok, platform::Value failure) {
      raw->removeEventListeners(this);
      release(raw);
      done(ok, std::move(failure));
    };
    raw->addEventListener("saveComplete", [finish](platform::Event&) { finish(true, {}); }, this);
    raw->addEventListener("saveFailed", [finish](platform::Event& e) { finish(false, e.data()); }, this);
    raw->saveAllChanges(docId, {}, toServerParts(parts), {}, false);
  }

  void uploadParts(const std::string& docId, const std::vector<PartRecord>& parts) override {
    auto upload = std::make_shared<server::UpdateDocumentFilesZip>(docId);
    keep(upload);
    server::UpdateDocumentFilesZip* raw = upload.get();
    // Serves success and failure alike, since the caller is told neither; it only lets go of the
    // finished worker.
    auto finish = [this, raw](platform::Event&) {
      raw->removeEventListeners(this);
      release(raw);
    };
    raw->addEventListener("saveComplete", finish, this);
    raw->addEventListener("saveFailed", finish, this);
    raw->initSave(toServerParts(parts));
  }

  void sendDocAlert(const std::string& docId, const std::string& action) override {
    model::ManageModel& m = model::ManageModel::instance();
    // No callback is given, but the handle is still kept so that the request is held while it is
    // under way.
    keep(services::requestOnce(m.appBaseURL + "docAlertX.do?docId=" + platform::net::percentEncode(docId) +
                                   "&action=" + platform::net::percentEncode(action) + "&via=1",
                               {}, nullptr));
  }

 private:
  // A request whose answer is read as raw bytes; nothing when no answer came.
  void binaryRequest(const std::string& url, const services::FormFields& form,
                     std::function<void(std::optional<QByteArray>)> done) {
    keep(services::requestOnce(
        url, form,
        [done](const server::RequestResultPtr& answer) {
          // A missing answer and a refused one look the same to the caller; the reason is not
          // passed on.
          if (!answer || answer->result != "Success") {
            done(std::nullopt);
            return;
          }
          // This constructor copies the bytes, so the result stays valid after the answer is gone.
          // The explicit size keeps zero bytes inside an archive from cutting it short.
          done(QByteArray(answer->bytes.data(), static_cast<qsizetype>(answer->bytes.size())));
        },
        server::DataController::STR_RESULT_BINARY));
  }
  static std::vector<server::PartRecord> toServerParts(const std::vector<PartRecord>& parts) {
    std::vector<server::PartRecord> out;
    // The node is a handle into the caller's XML document and the tree itself is not copied, so
    // that document must stay alive for as long as the server class reads the parts.
    for (const PartRecord& p : parts) out.push_back({p.fileName, p.data, false});
    return out;
  }
  void keep(std::shared_ptr<platform::EventDispatcher> d) { pending_.push_back(std::move(d)); }
  // Requests are held until answered.
  void keep(services::RequestHandle request) {
    // Finished handles are removed only when another request is added, so the last answered one
    // stays in the list until then.
    std::erase_if(requests_, [](const services::RequestHandle& r) { return !r.isBusy(); });
    requests_.push_back(std::move(request));
  }
  // Dropped after the event that ends it has been dispatched.
  void release(platform::EventDispatcher* d) {
    // The closing event is dispatched by the very object to be dropped, so erasing it at once
    // would destroy it while its own code is still running. The entry is found by address, and the
    // pointer is compared, not dereferenced.
    platform::Clock::instance().callLater([this, d] {
      std::erase_if(pending_, [d](const std::shared_ptr<platform::EventDispatcher>& p) { return p.get() == d; });
    });
  }
  std::vector<std::shared_ptr<platform::EventDispatcher>> pending_;
  std::vector<services::RequestHandle> requests_;
};

}  // namespace

// Only builds the bridge; serverBridge() returns it once it has been passed to setServerBridge().
std::shared_ptr<ServerBridge> makeServerClientBridge() { return std::make_shared<ServerClientBridge>(); }

}  // namespace control
