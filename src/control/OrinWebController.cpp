/*
 * Runs the application's start-up and keeps documents in step between disk, working folder and
 * server. Start-up goes from the configuration to the network monitor, whose first report leads on
 * to the launch arguments. Opening checks an archive in a staging folder, swaps it in as the
 * working folder, asks for permissions and then loads the parts. Saving writes parts into that
 * folder and packs it, either into the documents folder or as a copy to upload. Results go out as
 * events, and the working folder, the checked content tree and the recent-documents list carry
 * state between the steps.
 */
#include "control/OrinWebController.h"

#include "control/DocumentXMLLoader.h"
#include "model/DocumentLimits.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "model/services/RequestServices.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "platform/device/ReachabilityMonitor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>

namespace control {

using model::ManageConstants;
using model::ManageModel;
using model::OrinWebConstants;
using platform::fromQString;
using platform::toQString;
using platform::Value;

namespace {

bool isDocumentExtension(const QString& suffix) {
  // Without a list of extensions no file counts as a document. The comparison is exact, including
  // upper and lower case.
  const auto& exts = ManageModel::instance().arrDocFileExtensions;
  if (!exts) return false;
  std::string s = fromQString(suffix);
  return std::find(exts->begin(), exts->end(), s) != exts->end();
}

QString docsFolder() { return toQString(ManageModel::instance().docsStorageDirectory()); }

// A list entry's path is a file URL; a plain path is taken as well.
QString localPathOf(const std::string& path) {
  QString p = toQString(path);
  QUrl url(p);
  if (url.isLocalFile()) return url.toLocalFile();
  return p;
}

QString fileFromArgument(const QString& arg) {
  if (arg.startsWith("file:")) {
    QUrl url(arg);
    // A file URL that names no local file gives an empty path, which openInvokedFile treats as
    // nothing to open.
    return url.isLocalFile() ? url.toLocalFile() : QString();
  }
  return arg;
}

}  // namespace

OrinWebController::OrinWebController() {
  // The list starts with its empty skeleton, so lookups made before the first listing find no
  // entry.
  recentDocs_.append_child("tarvex").append_child("documents");
  // A default only: closeApp calls whatever is set here, so the way of quitting can be replaced.
  exitApplication = [] { QCoreApplication::quit(); };
}

OrinWebController::~OrinWebController() {
  if (netMonitor_) netMonitor_->stop();
  removeUploadCopy();
}

// ---- Paths -------------------------------------------------------------------------

std::string OrinWebController::getRootPath() {
  ManageModel& m = ManageModel::instance();
  // Only the web variant with a reachable network gets a prefix. Otherwise the result is empty and
  // the callers' paths stay relative to the application folder.
  if (m.appVersionType == ManageConstants::APP_VERSION_WEB && m.isNetStatus) return m.getAppPath() + "/";
  return {};
}

QString OrinWebController::applicationPath(const std::string& relative) {
  // QDir::filePath returns an absolute argument unchanged, so the folder is put only before
  // relative paths.
  return QDir(platform::paths::applicationFolder()).filePath(toQString(relative));
}

QString OrinWebController::storagePath(const std::string& relative) {
  return QDir(toQString(ManageModel::instance().appStorageDirectory())).filePath(toQString(relative));
}

QString OrinWebController::workingFolderPath() { return storagePath("vexaTemp"); }

bool OrinWebController::isUserInfoStored() const { return QFileInfo(storagePath(ManageConstants::FILE_USER_INFO)).isFile(); }
bool OrinWebController::isAppInfoStored() const { return QFileInfo(storagePath(ManageConstants::FILE_APP_INFO)).isFile(); }

// ---- Start-up ------------------------------------------------------------------------

void OrinWebController::setDocumentFile(const std::string& fileName, const std::string& path) {
  // Collected in call order and handed to the loader by each loadParts, until clearDocumentFile
  // empties the list.
  parts_.push_back({fileName, path});
}

void OrinWebController::clearDocumentFile() { parts_.clear(); }

void OrinWebController::setLocalization(const std::string& code) {
  // An empty code or the one already set does nothing, so no event follows either.
  if (code.empty() || code == localization_) return;
  localization_ = code;
  QString path = applicationPath(getRootPath() + "assets/lang/" + code + ".xml");
  try {
    auto text = OrinWebUtils::readFile(path);
    if (!text) return;
    auto parsed = platform::xml::parse(*text, /*keepWhitespace=*/false);
    if (!parsed) {
      qDebug() << "language file error -" << toQString(parsed.error);
      return;
    }
    // Replaced only after a successful parse: a missing or damaged file leaves the previous
    // language document in place.
    languageDoc_ = std::move(parsed.doc);
  } catch (const FileError& e) {
    qDebug() << "language file error -" << e.what();
    return;
  }
  // The event carries a node, which is just a handle into languageDoc_. It is valid only as long
  // as that document is.
  dispatchEvent(OrinWebConstants::EVENT_XML_LANGUAGE_LOADED, Value(languageDoc_->document_element()));
}

void OrinWebController::initApplication() {
  isFirstRun_ = true;
  moveOldAndroidDocs();
  // Folders a run that ended early left behind go once this one has shown what it opens.
  scheduleDiscardedRemoval();
  // The monitor watches the address read from the configuration, so without one it is not started.
  if (!loadConfig()) return;
  startWatch();
}

void OrinWebController::moveOldAndroidDocs() {
  QDir old(storagePath("docs"));
  if (!old.exists()) return;
  for (const QFileInfo& f : old.entryInfoList(QDir::Files)) {
    if (!isDocumentExtension(f.suffix())) continue;
    QString dest = QDir(docsFolder()).filePath(f.fileName());
    // QFile::rename does not overwrite, so a file of the same name in the documents folder has to
    // go first. The first failure ends the move, and the files not yet moved remain in the old
    // folder.
    if (QFileInfo::exists(dest) && !QFile::remove(dest)) return;
    if (!QFile::rename(f.absoluteFilePath(), dest)) return;
  }
}

bool OrinWebController::loadConfig() {
  try {
    auto text = OrinWebUtils::readFile(applicationPath(getRootPath() + "config/config.xml"));
    if (!text) return false;
    auto parsed = platform::xml::parse(*text);
    if (!parsed) return false;
    pugi::xml_node root = parsed.root();
    // A serverAddress set beforehand wins over the appurl element of the file.
    ManageModel::instance().appBaseURL = serverAddress.empty() ? std::string(root.child("appurl").text().get()) : serverAddress;
    // Every element directly under the root becomes a setting under its own name, appurl included.
    // When a name occurs twice, the later text stays.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element) ManageModel::instance().appSettings[n.name()] = n.text().get();
    resourceVersion_ = root.child("resourceversion").text().get();
    return true;
  } catch (const FileError&) {
    return false;
  }
}

void OrinWebController::startWatch() {
  netMonitor_ = platform::device::reachabilityFactory()();
  // Set before start, so that a report made during the start is not lost.
  netMonitor_->onStatus = [this](bool available) { onNetStatus(available); };
  netMonitor_->start(toQString(ManageModel::instance().appBaseURL));
}

void OrinWebController::onNetStatus(bool available) {
  // Stored before the event goes out, so listeners that read the model see the new state.
  ManageModel::instance().isNetStatus = available;
  dispatchEvent(OrinWebConstants::EVENT_NET_STATUS_CHANGE);
  // Only the first report of a reachable server asks for the capabilities, and the rest of the
  // start-up waits for that answer. A start without network goes straight on, and the question is
  // then asked at the first later report that finds the server.
  if (available && !capabilitiesAsked_) {
    capabilitiesAsked_ = true;
    capabilitiesPending_ = true;
    serverBridge().loadCapabilities(whileAlive([this] {
      capabilitiesPending_ = false;
      afterStatus();
    }));
    return;
  }
  afterStatus();
}

void OrinWebController::afterStatus() {
  // The resources are in place before the launch arguments can open a document.
  doResourceCopyCheck();
  initInvoke();
}

void OrinWebController::doResourceCopyCheck() {
  QString source = applicationPath("projectResources");
  // Without a bundled resource folder there is nothing to copy, and the stored record stays as it
  // is.
  if (!QFileInfo(source).isDir()) return;
  try {
    std::unique_ptr<pugi::xml_document> record;
    // The existing record is read and changed rather than built anew, so its other fields survive.
    if (isAppInfoStored()) record = OrinWebUtils::readXMLFile(storagePath(ManageConstants::FILE_APP_INFO));
    if (!record) {
      record = std::make_unique<pugi::xml_document>();
      record->append_child("appInfo");
    }
    pugi::xml_node root = record->document_element();
    pugi::xml_node v = root.child("resourceVNo");
    if (!v) v = root.append_child("resourceVNo");
    v.text().set(resourceVersion_.c_str());

    QString target = storagePath("projectResources");
    // The old folder goes as a whole, because QFile::copy refuses to overwrite and files no longer
    // shipped would otherwise stay behind.
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively())
      throw FileError("the old resources could not be removed");
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QString file = it.next();
      QString dest = QDir(target).filePath(QDir(source).relativeFilePath(file));
      // QFile::copy creates no folders, so each file's parent path is made first. The relative
      // path keeps the layout: "a/b.xml" in the source becomes "a/b.xml" in the target.
      QDir().mkpath(QFileInfo(dest).absolutePath());
      if (!QFile::copy(file, dest)) throw FileError("could not copy " + fromQString(file));
    }
    // Written last: when a copy fails, the exception skips this and the stored version keeps its
    // earlier value.
    OrinWebUtils::writeFileToDisk(toQString(ManageModel::instance().appStorageDirectory()), ManageConstants::FILE_APP_INFO,
                                  root);
  } catch (const std::exception& e) {
    qDebug().noquote() << "copy resources error - " + QString::fromUtf8(e.what());
  }
}

void OrinWebController::initInvoke() {
  // Status reports come repeatedly, but the launch is handed over once. closeApp clears the flag.
  if (invokeRegistered_) return;
  invokeRegistered_ = true;
  // The launch that started the application is handed over once someone listens.
  QStringList args = launchArguments_.value_or(QStringList());
  // Emptied before the hand-over, so the same arguments are not kept for another launch.
  launchArguments_.reset();
  initInvokeComplete(args);
}

void OrinWebController::setLaunchArguments(const QStringList& arguments) {
  // Before the hand-over the arguments are only kept, and a later call replaces them. Afterwards
  // they take effect at once.
  if (invokeRegistered_) {
    initInvokeComplete(arguments);
  } else {
    launchArguments_ = arguments;
  }
}

void OrinWebController::invoke(const QStringList& arguments) {
  if (!invokeRegistered_) {
    launchArguments_ = arguments;
    return;
  }
  initInvokeComplete(arguments);
}

void OrinWebController::initInvokeComplete(const QStringList& arguments) {
  arrOpenArgs_ = arguments;
  ManageModel& m = ManageModel::instance();
  // The common end of every path below. It may run much later, after a login answer, which is why
  // it reads the arguments from the member and not from the parameter.
  auto finish = [this] {
    if (!arrOpenArgs_.isEmpty() && !arrOpenArgs_.first().isEmpty()) {
      openInvokedFile();
    } else {
      dispatchApplicationInitComplete(OrinWebConstants::STR_SHOW_SPLASH_SCREEN);
    }
  };
  if (!isUserInfoStored()) {
    finish();
    return;
  }
  std::unique_ptr<pugi::xml_document> user;
  try {
    user = OrinWebUtils::readXMLFile(storagePath(ManageConstants::FILE_USER_INFO));
  } catch (const FileError& e) {
    // Damaged account data: start without a login.
    qDebug() << "stored account could not be read -" << e.what();
  }
  pugi::xml_node root = user ? user->document_element() : pugi::xml_node();
  // An unreadable or empty account file counts as no account: the launch goes on without touching
  // the model's user.
  if (!root) {
    finish();
    return;
  }
  std::string userName = root.child(ManageConstants::STR_USERINFO_NAME.c_str()).text().get();
  std::string userId = root.child(ManageConstants::STR_USERINFO_USERID.c_str()).text().get();
  if (isFirstRun_ && m.isNetStatus) {
    // Either login result leads to finish, so a refused login still opens the file or shows the
    // splash screen.
    serverBridge().loginStoredUser(userName, [finish](bool) { finish(); });
    return;
  }
  // A later launch leaves the session of a user who is logged in now as it is.
  bool sessionHeld = !isFirstRun_ && !m.strSessionId.empty() && !m.strUserName.empty();
  // On a first run the session never counts as held, so an offline start takes this branch. The
  // stored name and id are put back without a session id: the user is known, but has no live
  // session.
  if (!sessionHeld) {
    serverBridge().restoreLoggedIn();
    m.strUserName = userName;
    m.setStrUserId(userId);
    m.strSessionId.clear();
  }
  finish();
}

void OrinWebController::openInvokedFile() {
  QString path = fileFromArgument(arrOpenArgs_.first());
  QFileInfo info(path);
  // Cleared once the path has been taken, so a later finish does not open the same file again.
  arrOpenArgs_.clear();
  if (!path.isEmpty() && info.isFile() && isDocumentExtension(info.suffix())) {
    QString file = info.absoluteFilePath();
    auto open = [this, file] {
      dispatchApplicationInitComplete(OrinWebConstants::STR_INIT_FILE_PARAM);
      openLocalFile(file);
    };
    // The hook may answer false and keep `open` to call it later, for example after a question.
    // Without a hook, or with a true answer, the file opens now.
    if (!mayOpenLaunchedFile || mayOpenLaunchedFile(file, open)) open();
  } else {
    dispatchApplicationInitComplete(OrinWebConstants::STR_SHOW_SPLASH_SCREEN);
  }
}

void OrinWebController::dispatchApplicationInitComplete(const std::string& type) {
  // The splash type goes out only on the first run, while a file launch keeps its type each time.
  // A second launch without a file therefore sends EMPTY_STRING. The flag has to be read here
  // before the next line clears it.
  std::string t = (type == OrinWebConstants::STR_INIT_FILE_PARAM || isFirstRun_) ? type : ManageConstants::EMPTY_STRING;
  isFirstRun_ = false;
  platform::Record r;
  r["type"] = t;
  dispatchEvent(OrinWebConstants::EVENT_APPLICATION_INIT_COMPLETE, Value(std::move(r)));
}

void OrinWebController::closeApp() {
  if (netMonitor_) {
    // The callback goes before the stop, so a last report cannot start work during the shutdown.
    netMonitor_->onStatus = nullptr;
    netMonitor_->stop();
  }
  // Arguments that still arrive are stored again instead of opening a file.
  invokeRegistered_ = false;
  if (exitApplication) exitApplication();
}

// ---- Document list -------------------------------------------------------------------

std::string OrinWebController::dateText(const QDateTime& time) {
  // Times are kept in UTC to the second: 14:00 at two hours ahead of UTC becomes 12:00 with a
  // trailing "Z".
  return fromQString(time.toUTC().toString(Qt::ISODate));
}

QDateTime OrinWebController::parseDateText(const std::string& text) {
  // Text in another form gives an invalid QDateTime rather than an error.
  return QDateTime::fromString(toQString(text), Qt::ISODate);
}

std::string OrinWebController::documentFileName(const std::string& docName) {
  ManageModel& m = ManageModel::instance();
  // Until the model names a file extension, the diagram type stands in for it.
  std::string ext = m.appFileExtension().empty() ? ManageConstants::APP_TYPE_DIAGRAMS : m.appFileExtension();
  return OrinWebUtils::safeFileNamePart(m.validateDocName(docName)) + "." + ext;
}

void OrinWebController::fillEntry(pugi::xml_node doc, const QString& path) {
  QFileInfo info(path);
  ManageModel& m = ManageModel::instance();
  std::string name = fromQString(info.fileName());
  doc.append_attribute("id") = "";
  doc.append_attribute("author") = m.strUserName.c_str();
  doc.append_attribute("type") = fromQString(info.suffix()).c_str();
  // The full file name with its extension is the key by which the lookups and removals below find
  // the entry.
  doc.append_attribute("name") = name.c_str();
  doc.append_attribute("displayname") = m.validateDocName(name).c_str();
  doc.append_attribute("path") = fromQString(QUrl::fromLocalFile(info.absoluteFilePath()).toString()).c_str();
  pugi::xml_node props = doc.append_child("properties");
  props.append_attribute("lastmodified") = dateText(info.lastModified()).c_str();
  props.append_attribute("size") = std::to_string(info.size()).c_str();
  // Not every file system records a creation time. The time of the last metadata change is then
  // used instead.
  QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
  props.append_attribute("createdate") = dateText(created).c_str();
}

void OrinWebController::getRecentDocumentsList() {
  // The list is rebuilt from the folder, so entries added or removed by hand last only until the
  // next listing.
  recentDocs_.reset();
  pugi::xml_node docs = recentDocs_.append_child("tarvex").append_child("documents");
  if (ManageModel::instance().arrDocFileExtensions) {
    QDir dir(docsFolder());
    if (dir.exists()) {
      for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
        if (isDocumentExtension(f.suffix())) fillEntry(docs.append_child("document"), f.absoluteFilePath());
      }
    }
  }
  // A copy, so that the receiver cannot change the controller's list.
  auto copy = std::make_shared<pugi::xml_document>();
  copy->reset(recentDocs_);
  platform::Record payload;
  payload["xml"] = Value(copy->document_element());
  // The "xml" node is only a handle, so the copied document travels beside it to keep it valid for
  // as long as the record lives.
  payload["owner"] = Value::object(copy);
  dispatchEvent(OrinWebConstants::EVENT_DOCS_LIST_LOADED, Value(std::move(payload)));
}

bool OrinWebController::fileExists(const std::string& fileName) const {
  std::string path = getFilePath(fileName);
  // The name must be in the list and its file on disk. A file that was not listed yet counts as
  // absent.
  if (path.empty()) return false;
  QString local = localPathOf(path);
  return !local.isEmpty() && QFileInfo::exists(local);
}

std::string OrinWebController::getFilePath(const std::string& fileName) const {
  pugi::xml_node e = recentDocs_.document_element().child("documents").find_child_by_attribute("document", "name",
                                                                                                fileName.c_str());
  // The first entry with that exact name, or an empty string when there is none.
  return e ? e.attribute("path").value() : std::string();
}

void OrinWebController::addFileEntry(const std::string& fileName, const std::string& filePath, const std::string& type,
                                     const std::string& modDate, long long fileSize, const std::string& creationDate) {
  pugi::xml_node docs = recentDocs_.document_element().child("documents");
  // Names are unique in the list: when one is there already, its entry is left unchanged.
  if (docs.find_child_by_attribute("document", "name", fileName.c_str())) return;
  pugi::xml_node doc = docs.append_child("document");
  doc.append_attribute("id") = "";
  doc.append_attribute("author") = ManageModel::instance().strUserName.c_str();
  doc.append_attribute("type") = type.c_str();
  doc.append_attribute("name") = fileName.c_str();
  doc.append_attribute("displayname") = ManageModel::instance().validateDocName(fileName).c_str();
  doc.append_attribute("path") = filePath.c_str();
  pugi::xml_node props = doc.append_child("properties");
  props.append_attribute("lastmodified") = modDate.c_str();
  props.append_attribute("size") = std::to_string(fileSize).c_str();
  props.append_attribute("createdate") = creationDate.c_str();
}

void OrinWebController::removeFileEntry(const std::string& fileName) {
  pugi::xml_node docs = recentDocs_.document_element().child("documents");
  pugi::xml_node e = docs.find_child_by_attribute("document", "name", fileName.c_str());
  // Only the entry goes, the file on disk is not touched. An unknown name changes nothing.
  if (e) docs.remove_child(e);
}

// ---- Opening -------------------------------------------------------------------------

void OrinWebController::openFault(const std::string& msg, const std::string& detail, const std::string& docId,
                                  const std::string& type) {
  // The checked tree belongs to the opening that just failed and must not reach the record of the
  // next one.
  dropCheckedContent();
  platform::Record r;
  r["result"] = ManageConstants::STR_FAULT;
  r["msg"] = msg;
  // The optional fields are left out when empty, so a listener can tell by their presence whether
  // there is more to say.
  if (!detail.empty()) r["detail"] = detail;
  if (!docId.empty()) r["docId"] = docId;
  if (!type.empty()) r["type"] = type;
  dispatchEvent(OrinWebConstants::EVENT_DOC_XML_LOADED, Value(std::move(r)));
}

void OrinWebController::initOpenLocalFile(const std::string& fileName) {
  std::string path = getFilePath(fileName);
  QFileInfo info(localPathOf(path));
  // Checked again on disk, because the file may have gone since the list was built.
  if (path.empty() || !info.isFile() || !isDocumentExtension(info.suffix())) {
    openFault(OrinWebConstants::STR_DOC_NOT_AVAILABLE);
    return;
  }
  openLocalFile(info.absoluteFilePath());
}

void OrinWebController::openLocalFile(const QString& file) {
  QFileInfo info(file);
  // Only the application's own extension opens directly. The other accepted types take the way
  // over the server.
  if (fromQString(info.suffix()) == ManageModel::instance().appFileExtension()) {
    initOpenFile(std::nullopt, true, info.absoluteFilePath());
    return;
  }
  // Any other file goes to the server's import, which makes a server document of it; that
  // document then opens like any other.
  ManageModel& m = ManageModel::instance();
  // The import needs both the server and a user, so it is refused here before anything is sent.
  if (!m.isNetStatus || m.strUserName.empty()) {
    openFault(OrinWebConstants::STR_DOC_NOT_AVAILABLE, "Log in while the server is reachable to import this file");
    return;
  }
  // The server names the new document after the file, extension and all.
  const std::string name = fromQString(info.fileName());
  serverBridge().importFile(info.absoluteFilePath(), name, whileAlive([this](std::optional<std::string> id, Value failure) {
    if (!id || id->empty()) {
      // The failure is either a request result with its message or a plain value that is turned
      // into text.
      auto r = failure.as<services::RequestResultPtr>();
      std::string text = r ? r->message : failure.toText();
      openFault(OrinWebConstants::STR_DOC_NOT_AVAILABLE, text.empty() ? "The file could not be imported" : text);
      return;
    }
    // A name left from the previous document could match a local file, and initOpenFile would then
    // open that file instead of the imported document.
    ManageModel::instance().strDocName.clear();
    initOpenFile(*id, false);
  }));
}

void OrinWebController::initOpenFile(const std::optional<std::string>& docId, bool isLocal, const QString& file,
                                     const std::optional<std::string>& newName) {
  ManageModel& m = ManageModel::instance();
  QString source = file;
  // A server document whose name is found among the local files is unpacked from that copy.
  if (!isLocal && !m.strDocName.empty() && fileExists(m.strDocName)) source = localPathOf(getFilePath(m.strDocName));
  // Three cases: a given file or local copy is unpacked, a local open without a file unpacks the
  // template, and a server document without a copy unpacks nothing and starts with an empty
  // folder.
  bool unpack = isLocal || !source.isEmpty();
  if (unpack && source.isEmpty()) source = applicationPath("assets/templates/NewTemplate.zip");

  // Read, check and unpack the archive into a folder of its own before the open document
  // is closed, so that a damaged, unsafe or unworkable file leaves the editor, its unsaved
  // changes and the working folder as they were.
  QString work = workingFolderPath();
  QString staged;
  dropCheckedContent();
  if (unpack) {
    std::string shown = fromQString(QFileInfo(source).fileName());
    try {
      staged = stageArchive(source, /*keepContent=*/true);
    } catch (const FileError& e) {
      openFault(OrinWebConstants::STR_DOC_NOT_AVAILABLE, "Could not open \"" + shown + "\": " + e.what());
      return;
    }
  }

  // From here the open document is given up. Listeners must not stage another archive now, since
  // the staging folder is fixed and still holds this one.
  dispatchEvent(OrinWebConstants::EVENT_DOC_LOAD_INIT);

  forceLocalSave_ = false;
  discardWorkingFolder(work);
  // Both folders lie in the storage folder, so the checked files move in by one rename and are not
  // written a second time.
  bool placed = staged.isEmpty() ? QDir().mkpath(work) : QDir().rename(staged, work);
  if (!placed) {
    if (!staged.isEmpty()) QDir(staged).removeRecursively();
    openFault(OrinWebConstants::STR_DOC_NOT_AVAILABLE, "The working folder could not be created");
    return;
  }
  temporaryFolder_ = work;

  if (unpack) {
    if (!file.isEmpty() || (!isLocal && !source.isEmpty())) {
      // Only a real file becomes the current file. A document from the template takes newName, or
      // no name, so the template's own name does not show up as the document's.
      currentFile_ = source;
      m.strDocName = fromQString(QFileInfo(source).fileName());
    } else {
      m.strDocName = newName.value_or(std::string());
    }
  }

  std::string id = docId.value_or(std::string());
  serverBridge().getDocumentPermissions(id, work, [this](const PermissionAnswer& answer) {
    ManageModel& mm = ManageModel::instance();
    if (!answer.success) {
      // This one failure code means that the user may not read the document. The others are
      // reported as not available, with the session time-out passed along as a type.
      openFault(answer.failureCode == "UVK028" ? OrinWebConstants::STR_NO_READ_PERMISSION
                                                : OrinWebConstants::STR_DOC_NOT_AVAILABLE,
                answer.failureMessage, {}, answer.sessionTimedOut ? FAULT_SESSION_TIME_OUT : std::string());
      return;
    }
    Rights r = serverBridge().rights();
    // A public document opens even without a read right of the user's own.
    if (!r.read && !r.isPublic) {
      openFault(OrinWebConstants::STR_NO_READ_PERMISSION, {}, answer.docId);
      return;
    }
    // When the parts come as a server update, any local copy is out of date, so
    // initDocumentLocalSave must write a new one.
    forceLocalSave_ = answer.serverUpdate;
    mm.strDocId = answer.docId;
    loadParts(answer.docId, answer.serverUpdate);
  });
}

// Runs the same checks as a real opening by staging the file and deleting the result. With
// keepContent false, a tree kept for an opening in progress is left alone.
bool OrinWebController::isUsableDocument(const QString& file) {
  if (fromQString(QFileInfo(file).suffix()) != ManageModel::instance().appFileExtension()) return false;
  try {
    QDir(stageArchive(file, /*keepContent=*/false)).removeRecursively();
    return true;
  } catch (const FileError&) {
    return false;
  }
}

QString OrinWebController::stageArchive(const QString& source, bool keepContent) {
  std::vector<OrinWebUtils::Entry> entries;
  {
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) throw FileError("the file could not be read");
    // The archive's bytes go as soon as they are unpacked.
    entries = OrinWebUtils::readArchive(f.readAll());
  }
  auto content = std::find_if(entries.begin(), entries.end(), [](const OrinWebUtils::Entry& e) { return e.name == "content.xml"; });
  // Only an entry named exactly "content.xml" at the top of the archive counts, so one inside a
  // subfolder does not.
  if (content == entries.end()) throw FileError("it holds no diagram content");
  model::ContentCheck check =
      model::checkContent(std::string_view(content->data.constData(), static_cast<size_t>(content->data.size())));
  if (!check) throw FileError(check.reason);

  // Every entry written once into a fresh folder beside the working folder: what cannot be
  // written fails here, while the open document is still untouched.
  QString staged = storagePath("vexaTemp.incoming");
  // Clears what an earlier attempt may have left, so that old files do not mix with the new
  // entries.
  QDir(staged).removeRecursively();
  if (!QDir().mkpath(staged)) throw FileError("the folder to unpack it into could not be created");
  try {
    OrinWebUtils::writeIntoNewFolder(staged, entries);
  } catch (const FileError&) {
    // A half-written folder is removed before the error goes on, so the caller has nothing to
    // clean up.
    QDir(staged).removeRecursively();
    throw;
  }
  // Kept only after everything was written, so a failed staging leaves no tree behind.
  if (keepContent) checkedContent_ = std::move(check.doc);
  return staged;
}

namespace {
// Working folders moved aside, named "<prefix><when>-<n>" in the storage folder.
const QString kDiscardedPrefix = "vexaTemp.discarded.";
// How long after an open the folder it replaced is deleted: the page is on screen by then.
constexpr double kDiscardDelayMs = 2000;
}  // namespace

void OrinWebController::discardWorkingFolder(const QString& work) {
  if (!QFileInfo::exists(work)) return;
  static int discarded = 0;
  // The counter keeps names apart within one millisecond: two discards at time 5 end in "5-1" and
  // "5-2".
  const QString aside = storagePath(fromQString(kDiscardedPrefix + QString::number(QDateTime::currentMSecsSinceEpoch()) +
                                                "-" + QString::number(++discarded)));
  // Renaming is quick whatever the size of the folder, which keeps the opening short. If it fails,
  // the folder is deleted on the spot, since its place is needed.
  if (!QDir().rename(work, aside)) {
    QDir(work).removeRecursively();
    return;
  }
  scheduleDiscardedRemoval();
}

void OrinWebController::scheduleDiscardedRemoval() {
  // One timer serves all folders waiting at that moment, as the removal goes by prefix.
  if (discardTimer_) return;
  discardTimer_ = platform::Clock::instance().setTimeout(kDiscardDelayMs, whileAlive([this] {
    // Reset before the removal, so a folder discarded afterwards can start a new timer.
    discardTimer_ = 0;
    removeDiscardedFolders();
  }));
}

void OrinWebController::removeDiscardedFolders() {
  QDir storage(toQString(ManageModel::instance().appStorageDirectory()));
  // Matching by prefix also finds folders left by earlier runs. The working and staging folders do
  // not carry this prefix and are not matched.
  for (const QFileInfo& f : storage.entryInfoList({kDiscardedPrefix + "*"}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    QDir(f.absoluteFilePath()).removeRecursively();
}

void OrinWebController::dropCheckedContent() { checkedContent_.reset(); }

namespace {
// The record's slot for the checked tree: a record is shared by every listener and copied
// with its event, so the tree sits in one shared slot that the first taker empties.
struct ContentTreeSlot {
  // Null once someone has taken it.
  std::unique_ptr<pugi::xml_document> tree;
};
constexpr const char* kContentTree = "contentTree";
}  // namespace

std::unique_ptr<pugi::xml_document> OrinWebController::takeContentTree(const Value& record) {
  // The first caller gets the tree and owns it. Further callers, and records without the slot, get
  // null.
  auto slot = record.get(kContentTree).as<std::shared_ptr<ContentTreeSlot>>();
  return slot ? std::move(slot->tree) : nullptr;
}

void OrinWebController::loadParts(const std::string& docId, bool serverUpdate) {
  DocumentXMLLoader& loader = DocumentXMLLoader::instance();
  // A listener from an opening that did not finish is dropped, so one loaded event is not answered
  // twice.
  loader.removeEventListeners(OrinWebConstants::EVENT_DOC_XML_LOADED, this);
  // Parts downloaded from the server are other texts than the archive that was checked.
  if (!DocumentXMLLoader::readsWorkingFolder(docId, serverUpdate)) dropCheckedContent();
  loader.addEventListener(
      OrinWebConstants::EVENT_DOC_XML_LOADED,
      [this](platform::Event& e) {
        // The listener serves one load only and is removed before the result goes out, as a
        // receiver may start another opening.
        DocumentXMLLoader::instance().removeEventListeners(OrinWebConstants::EVENT_DOC_XML_LOADED, this);
        if (!e.data().isRecord()) {
          openFault(OrinWebConstants::STR_DOC_NOT_AVAILABLE);
          return;
        }
        platform::Record r;
        r["result"] = ManageConstants::STR_SUCCESS;
        r["xmlData"] = e.data();
        // Moving the tree into the record empties checkedContent_, so it goes out with this one
        // event at most.
        if (checkedContent_)
          r[kContentTree] = Value::object(std::make_shared<ContentTreeSlot>(ContentTreeSlot{std::move(checkedContent_)}));
        dispatchEvent(OrinWebConstants::EVENT_DOC_XML_LOADED, Value(std::move(r)));
      },
      this);
  // An empty id is passed as no id, which is how a purely local document is told from one on the
  // server.
  loader.initLoad(docId.empty() ? std::nullopt : std::optional<std::string>(docId), parts_, serverUpdate);
}

// ---- Saving --------------------------------------------------------------------------

void OrinWebController::updateFolderContent(const std::vector<PartRecord>& parts, const QString& folder) {
  // Without an explicit folder the parts go into the working folder, which updateLocalFile packs.
  QString target = folder.isEmpty() ? temporaryFolder_ : folder;
  for (const PartRecord& p : parts) OrinWebUtils::writeFileToDisk(target, p.fileName, p.data);
}

void OrinWebController::updateLocalFile(const std::string& docName, bool local) {
  if (docName.empty() || temporaryFolder_.isEmpty()) return;
  // The whole folder is packed, including files that the current save did not write.
  QByteArray bytes = OrinWebUtils::doFileZip(temporaryFolder_);
  if (local) {
    std::string fileName = documentFileName(docName);
    QString path = QDir(docsFolder()).filePath(toQString(fileName));
    OrinWebUtils::writeFileAtomically(path, bytes);
    currentFile_ = path;
    QFileInfo info(path);
    QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    // A new file becomes findable by fileExists at once, without waiting for the next listing.
    addFileEntry(fileName, fromQString(QUrl::fromLocalFile(path).toString()), fromQString(info.suffix()),
                 dateText(info.lastModified()), info.size(), dateText(created));
  } else {
    // The copy to upload lives in application storage, beside the working folder (not in
    // it: it would be packed into the next save), and goes when its upload ends.
    removeUploadCopy();
    QString path = QDir(storagePath("vexaUpload")).filePath(toQString(documentFileName(docName)));
    OrinWebUtils::writeFileAtomically(path, bytes);
    uploadCopy_ = path;
    // uploadNewDocument is given this path by initFileSave, so it has to be set before the upload
    // begins.
    currentFile_ = path;
  }
}

void OrinWebController::removeUploadCopy() {
  if (uploadCopy_.isEmpty()) return;
  QFile::remove(uploadCopy_);
  // rmdir removes only an empty folder, so anything else in it keeps it in place.
  QDir().rmdir(QFileInfo(uploadCopy_).absolutePath());
  uploadCopy_.clear();
}

void OrinWebController::saveComplete() {
  platform::Record r;
  // The values given to initFileSave go back with the event, so the receiver can carry on with
  // what was waiting for the save.
  r["funcCallBack"] = funcCallBack_;
  r["arrCallBackArgs"] = Value(arrCallBackArgs_);
  dispatchEvent(OrinWebConstants::EVENT_SAVE_COMPLETE, Value(std::move(r)));
}

void OrinWebController::saveFailed(Value payload) { dispatchEvent(OrinWebConstants::EVENT_SAVE_FAILED, std::move(payload)); }

void OrinWebController::initFileSave(bool saveAs, bool toWeb, const std::string& docName,
                                     const std::vector<PartRecord>& parts, Value callback, platform::Array callbackArgs) {
  ManageModel& m = ManageModel::instance();
  // The information file describes the document saved before. It has to go before the folder is
  // packed, or the new copy would carry it along.
  if ((docName.empty() || saveAs) && !temporaryFolder_.isEmpty()) QFile::remove(QDir(temporaryFolder_).filePath("docInfo.xml"));
  if (docName.empty() && !saveAs) {
    // Nothing can be written without a name; say so instead of ending in silence.
    saveFailed(Value("The document has no name"));
    return;
  }
  funcCallBack_ = std::move(callback);
  arrCallBackArgs_ = std::move(callbackArgs);
  if (temporaryFolder_.isEmpty()) {
    saveFailed(Value("No document is open"));
    return;
  }
  try {
    // The parts must be written first, since the next call packs what is on disk.
    updateFolderContent(parts);
    updateLocalFile(docName, !toWeb);
  } catch (const FileError& e) {
    qDebug() << "save error -" << e.what();
    saveFailed(Value(std::string(e.what())));
    return;
  }
  if (!m.isNetStatus || !toWeb) {
    removeUploadCopy();
    // A document with a server id keeps its name here, and only a local one takes the name it was
    // saved under.
    if (m.strDocId.empty()) m.strDocName = docName;
    saveComplete();
    return;
  }
  if (m.strDocId.empty()) {
    serverBridge().uploadNewDocument(currentFile_, docName, whileAlive([this](std::optional<std::string> id, Value failure) {
      // The copy is no longer needed whether the upload worked or not.
      removeUploadCopy();
      if (!id) {
        saveFailed(failure);
        return;
      }
      // From now on the document counts as a server document, so the next save to the server sends
      // its parts instead of a new archive.
      ManageModel::instance().strDocId = *id;
      // The save is reported only after the permissions of the new document are known, so
      // listeners do not act on the rights of the state before.
      serverBridge().getDocumentPermissions(*id, temporaryFolder_, whileAlive([this](const PermissionAnswer& answer) {
        if (answer.success) {
          saveComplete();
        } else {
          saveFailed(Value(answer.failureMessage));
        }
      }));
    }));
    return;
  }
  // A server save sends the parts themselves, not the packed copy.
  removeUploadCopy();
  serverBridge().saveAllChanges(m.strDocId, parts, whileAlive([this](bool ok, Value failure) {
    if (ok) {
      saveComplete();
    } else {
      saveFailed(failure);
    }
  }));
}

void OrinWebController::renameLocalFile(const std::string& newName) {
  ManageModel& m = ManageModel::instance();
  // Nothing to rename: the method returns without an event, unlike a failed rename below.
  if (m.strDocName.empty() || newName.empty() || !fileExists(m.strDocName)) return;
  QString source = localPathOf(getFilePath(m.strDocName));
  QFileInfo info(source);
  std::string safe = OrinWebUtils::safeFileNamePart(newName);
  // The file stays in its folder and keeps its suffix, which is the part after the last dot:
  // "a.b.c" gives "c".
  QString dest = info.absoluteDir().filePath(toQString(safe) + "." + info.suffix());
  bool ok = true;
  // When the new name leads to the same path, the file is left alone. Removing the target would
  // delete the very document being renamed.
  if (QFileInfo(dest).absoluteFilePath() != info.absoluteFilePath()) {
    if (QFileInfo::exists(dest)) ok = QFile::remove(dest);
    ok = ok && QFile::rename(source, dest);
  }
  if (!ok) {
    qDebug() << "Error:" << "the file could not be renamed";
    dispatchEvent(model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE, Value("Failure"));
    return;
  }
  // The old entry goes and a new one is added with the new path, since entries are found by file
  // name.
  removeFileEntry(m.strDocName);
  QFileInfo d(dest);
  QDateTime created = d.birthTime().isValid() ? d.birthTime() : d.metadataChangeTime();
  addFileEntry(fromQString(d.fileName()), fromQString(QUrl::fromLocalFile(dest).toString()), fromQString(d.suffix()),
               dateText(d.lastModified()), d.size(), dateText(created));
  m.strDocName = safe;
  dispatchEvent(model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE, Value("Success"));
}

void OrinWebController::initDocumentGUIDSave(const std::vector<PartRecord>& parts) {
  // An empty list sends no request.
  if (parts.empty()) return;
  serverBridge().uploadParts(ManageModel::instance().strDocId, parts);
}

void OrinWebController::initDocumentLocalSave() {
  ManageModel& m = ManageModel::instance();
  // A copy is also written when none is listed or its file is gone. The flag then stays set until
  // the next opening, so later calls keep refreshing the copy.
  if (!forceLocalSave_ && !fileExists(documentFileName(m.strDocName))) forceLocalSave_ = true;
  if (!forceLocalSave_) return;
  try {
    updateLocalFile(m.strDocName, true);
  } catch (const FileError& e) {
    // A failed copy is only logged and no event is sent, so the open document carries on.
    qDebug() << "local copy error -" << e.what();
  }
}

void OrinWebController::sendDocAlert(const std::string& action) {
  serverBridge().sendDocAlert(ManageModel::instance().strDocId, action);
}

}  // namespace control
