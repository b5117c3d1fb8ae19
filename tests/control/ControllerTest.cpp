// The document controller: listing the documents folder, opening, saving and renaming.
#include "ControllerFixture.h"

#include "control/OrinWebUtils.h"
#include "model/DocumentLimits.h"
#include "platform/Xml.h"

#include <QFileInfo>
#include <QUrl>

#include <functional>
#include <memory>

using control::OrinWebController;
using control::OrinWebUtils;
using control::PartRecord;
using model::ManageModel;
using testsupport::ControllerTest;
using testsupport::copySample;
using testsupport::docsFolder;

namespace {

QString docPath(const QString& name) { return QDir(docsFolder()).filePath(name); }

// Sorted, so that comparisons do not depend on the order in which the folder was listed.
std::vector<std::string> listedNames(OrinWebController& c) {
  std::vector<std::string> out;
  for (pugi::xml_node d : c.documentList().child("documents").children("document")) out.push_back(d.attribute("name").value());
  std::sort(out.begin(), out.end());
  return out;
}

std::string contentOf(const QString& kvg) {
  QFile f(kvg);
  f.open(QIODevice::ReadOnly);
  for (auto& e : OrinWebUtils::readArchive(f.readAll()))
    if (e.name == "content.xml") return e.data.toStdString();
  return {};
}

}  // namespace

TEST_F(ControllerTest, ListsOnlyDocumentFilesWithEscapedNames) {
  controller->getRecentDocumentsList();
  ASSERT_EQ(log.count("docsListLoaded"), 1);
  // With nothing in the folder the list still has its `documents` element, just without children,
  // so a reader need not treat an empty folder as a special case.
  pugi::xml_node empty = log.lastOf("docsListLoaded").get("xml").toXml();
  EXPECT_STREQ(empty.name(), "tarvex");
  EXPECT_TRUE(empty.child("documents"));
  EXPECT_FALSE(empty.child("documents").first_child());

  copySample();
  copySample("Tom's & Jerry's.kvg");
  // The temporary QFile closes at the end of the statement and leaves an empty file behind, which
  // the listing must skip for its extension.
  QFile(docPath("notes.txt")).open(QIODevice::WriteOnly);
  // The extension is matched case-sensitively against the configured "kvg", so this copy is
  // missing from the expected names below.
  copySample("CAPS.KVG");
  controller->getRecentDocumentsList();
  EXPECT_EQ(listedNames(*controller), (std::vector<std::string>{"Sample Diagram.kvg", "Tom's & Jerry's.kvg"}));

  pugi::xml_node list = log.lastOf("docsListLoaded").get("xml").toXml();
  std::string text = platform::xml::serialize(list);
  // Only the serialized text carries `&amp;`. Reading the attribute through the tree, as the
  // lookup below does, gives the plain name back.
  EXPECT_NE(text.find("Tom's &amp; Jerry's.kvg"), std::string::npos) << text;
  pugi::xml_node tom = list.child("documents").find_child_by_attribute("document", "name", "Tom's & Jerry's.kvg");
  ASSERT_TRUE(tom);
  EXPECT_STREQ(tom.attribute("displayname").value(), "Tom's & Jerry's");
  EXPECT_STREQ(tom.attribute("type").value(), "kvg");
  // The path attribute is a URL, not a file path, so it has to go through QUrl before it can be
  // compared.
  EXPECT_EQ(QUrl(tom.attribute("path").value()).toLocalFile(), docPath("Tom's & Jerry's.kvg"));
  QDateTime modified = OrinWebController::parseDateText(tom.child("properties").attribute("lastmodified").value());
  // Compared in whole seconds, so a fraction of a second in the file's own time cannot fail the
  // test.
  EXPECT_EQ(modified.toSecsSinceEpoch(), QFileInfo(docPath("Tom's & Jerry's.kvg")).lastModified().toSecsSinceEpoch());

  // The payload is a copy: changing it leaves the controller's list alone.
  list.child("documents").remove_children();
  EXPECT_TRUE(controller->fileExists("Sample Diagram.kvg"));
}

TEST_F(ControllerTest, OpeningTheSampleReadsItsPartsAndNamesTheDocument) {
  copySample();
  controller->getRecentDocumentsList();
  controller->initOpenLocalFile("Sample Diagram.kvg");
  ASSERT_EQ(log.names.back(), "docXMLLoaded");
  EXPECT_EQ(log.count("docLoadInit"), 1);
  platform::Value r = log.lastOf("docXMLLoaded");
  EXPECT_EQ(r.get("result").toText(), "Success");
  platform::Value parts = r.get("xmlData");
  EXPECT_NE(parts.get("/content.xml").toText().find("Collect data"), std::string::npos);
  // Each part registered in SetUp has a key made of a slash, its folder and its name: "META-INF/"
  // and "manifest.xml" give "/META-INF/manifest.xml". The key is there even when the archive lacks
  // the part; its value is then none, so has() alone does not prove that there is content.
  EXPECT_TRUE(parts.has("/META-INF/manifest.xml"));
  EXPECT_TRUE(parts.get("/META-INF/manifest.xml").isNone()) << "the sample holds no manifest";
  EXPECT_EQ(ManageModel::instance().strDocName, "Sample Diagram.kvg");
  EXPECT_TRUE(ManageModel::instance().strDocId.empty());
  // meta.xml was not registered as a document part, yet it is unpacked into the working folder
  // along with the rest.
  EXPECT_TRUE(QFileInfo::exists(OrinWebController::workingFolderPath() + "/meta.xml"));
}

// The open parses the content once, when it checks the archive; its record hands that tree
// over, the same as a parse of the record's text, and only once.
TEST_F(ControllerTest, TheRecordHandsOverTheTreeCheckedAtOpenOnce) {
  copySample();
  controller->getRecentDocumentsList();
  std::unique_ptr<pugi::xml_document> first, again;
  // The tree is taken inside the event, as a real receiver would do it. The address of `first`
  // serves as the listener's owner, so the removal below drops this listener and leaves the log's
  // own in place.
  controller->addEventListener("docXMLLoaded", [&](platform::Event& e) {
    first = OrinWebController::takeContentTree(e.data());
    again = OrinWebController::takeContentTree(e.data());
  }, &first);
  controller->initOpenLocalFile("Sample Diagram.kvg");
  controller->removeEventListeners(&first);
  platform::Value r = log.lastOf("docXMLLoaded");
  ASSERT_EQ(r.get("result").toText(), "Success");
  ASSERT_NE(first, nullptr);
  model::ContentCheck parsed = model::checkContent(r.get("xmlData").get("/content.xml").toText());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(platform::xml::serialize(*first), platform::xml::serialize(*parsed.doc)) << "the same tree as a parse";
  EXPECT_EQ(again, nullptr) << "handed over once at most";
  // The log kept this record from the same event, and the listener above has already emptied it:
  // taking the tree affects every holder of the record, not just one copy.
  EXPECT_EQ(OrinWebController::takeContentTree(r), nullptr) << "nor to a later reader of the same record";
}

TEST_F(ControllerTest, NewDocumentComesFromTheTemplateUnderTheTypedName) {
  QDir().mkpath(OrinWebController::workingFolderPath() + "/left-over");
  controller->initOpenFile(std::nullopt, true, {}, std::string("Plan"));
  platform::Value r = log.lastOf("docXMLLoaded");
  ASSERT_EQ(r.get("result").toText(), "Success");
  std::string content = r.get("xmlData").get("/content.xml").toText();
  EXPECT_NE(content.find("Patterns_And_Gradients"), std::string::npos);
  EXPECT_TRUE(r.get("xmlData").get("/META-INF/manifest.xml").isNone());
  // A new document keeps the typed name without an extension, whereas one opened from the folder
  // is named with it, as in "Sample Diagram.kvg". Saving has to cope with both.
  EXPECT_EQ(ManageModel::instance().strDocName, "Plan");
  EXPECT_FALSE(QFileInfo::exists(OrinWebController::workingFolderPath() + "/left-over"))
      << "the working folder is made anew at every open";
}

// The folder of the document open until now leaves the working folder at once and is deleted
// a while after the open that replaced it, as is one that a run ending early left behind.
TEST_F(ControllerTest, TheWorkingFolderOfThePreviousDocumentIsDeletedAfterTheOpen) {
  copySample();
  const QString storage = QFileInfo(OrinWebController::workingFolderPath()).absolutePath();
  // The pattern needs a dot after "vexaTemp", so it finds the folders moved aside but not the
  // working folder, which must survive the clean-up.
  auto discarded = [&] {
    return QDir(storage).entryList({"vexaTemp.*"}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  };
  // Plays the folder left by a run that ended early; it has to be there before initApplication().
  QDir().mkpath(storage + "/vexaTemp.discarded.1-1/left");
  controller->initApplication();
  controller->getRecentDocumentsList();
  controller->initOpenLocalFile("Sample Diagram.kvg");
  ASSERT_EQ(log.lastOf("docXMLLoaded").get("result").toText(), "Success");
  // No document contains this file, so its absence after the next open shows that the folder was
  // replaced and not merely written over. content.xml could not show that, as both documents have
  // one.
  QFile mark(OrinWebController::workingFolderPath() + "/mark");
  ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
  mark.close();

  controller->initOpenFile(std::nullopt, true, {}, std::string("Plan"));
  ASSERT_EQ(log.lastOf("docXMLLoaded").get("result").toText(), "Success");
  EXPECT_FALSE(QFileInfo::exists(OrinWebController::workingFolderPath() + "/mark"))
      << "the working folder holds files of the document open before";
  EXPECT_TRUE(QFileInfo::exists(OrinWebController::workingFolderPath() + "/content.xml"));

  // Deletion waits on the clock, which is in manual mode, so the test moves time forward instead
  // of sleeping.
  platform::Clock::instance().advance(2500);
  EXPECT_EQ(discarded(), QStringList{}) << "the folders moved aside were not deleted";
  EXPECT_TRUE(QFileInfo::exists(OrinWebController::workingFolderPath() + "/content.xml"));
}

// Three ways to fail share one outcome: a file deleted after it was listed, a file that is no
// archive, and a name that was not listed. Each must report a fault without docLoadInit, the event
// that a successful open sends.
TEST_F(ControllerTest, UnopenableDocumentsFailBeforeTheOpenDocumentIsClosed) {
  copySample();
  QFile bad(docPath("Broken.kvg"));
  bad.open(QIODevice::WriteOnly);
  bad.write("this is not an archive");
  bad.close();
  controller->getRecentDocumentsList();
  QFile::remove(docPath("Sample Diagram.kvg"));  // gone since the listing

  for (const char* name : {"Sample Diagram.kvg", "Broken.kvg", "Never listed.kvg"}) {
    // Without clearing, lastOf() could return the fault of the previous name and hide a round that
    // reported nothing.
    log.names.clear();
    log.payloads.clear();
    controller->initOpenLocalFile(name);
    EXPECT_EQ(log.count("docLoadInit"), 0) << name;
    platform::Value r = log.lastOf("docXMLLoaded");
    EXPECT_EQ(r.get("result").toText(), "Fault") << name;
    EXPECT_EQ(r.get("msg").toText(), "docNotAvailable") << name;
  }
  EXPECT_NE(log.lastOf("docXMLLoaded").get("msg").toText(), "");
}

TEST_F(ControllerTest, DamagedArchiveNamesTheProblem) {
  QFile bad(docPath("Broken.kvg"));
  bad.open(QIODevice::WriteOnly);
  // The text starts with the signature of a zip entry but has no valid entry after it, so it looks
  // like an archive until it is read. The detail text must then say that it is damaged.
  bad.write("PK\x03\x04 truncated");
  bad.close();
  controller->getRecentDocumentsList();
  controller->initOpenLocalFile("Broken.kvg");
  EXPECT_NE(log.lastOf("docXMLLoaded").get("detail").toText().find("damaged"), std::string::npos);
}

TEST_F(ControllerTest, LocalSaveWritesTheDocumentFileAndListsIt) {
  controller->getRecentDocumentsList();
  controller->initOpenFile(std::nullopt, true, {}, std::string("Plan"));
  auto content = platform::xml::parse(log.lastOf("docXMLLoaded").get("xmlData").get("/content.xml").toText());
  ASSERT_TRUE(content);
  // An element added here and looked for in the saved file, to show that the tree passed to the
  // save was written and not the content as opened.
  content.root().append_child("svg").append_attribute("name") = "Rectangle";
  bool continued = false;
  // The continuation travels in the saveComplete record under `funcCallBack`, and the receiver of
  // the event calls it, as the test does below.
  platform::Value cont(platform::Function([&](const platform::Array&) { continued = true; }));
  // The part record holds a pugi node, which is only a handle into `content`; the document must
  // therefore stay alive while the save reads it.
  controller->initFileSave(false, false, "Plan", {PartRecord{"content.xml", content.root()}}, cont, {});
  ASSERT_EQ(log.names.back(), "saveComplete");
  log.lastOf("saveComplete").get("funcCallBack").call();
  EXPECT_TRUE(continued);
  EXPECT_NE(contentOf(docPath("Plan.kvg")).find("Rectangle"), std::string::npos);
  EXPECT_TRUE(controller->fileExists("Plan.kvg"));
  EXPECT_EQ(ManageModel::instance().strDocName, "Plan");
  // Exactly one file may remain: "Plan" gained its extension, and no intermediate file stays in
  // the documents folder.
  EXPECT_EQ(QDir(docsFolder()).entryList(QDir::Files), QStringList{"Plan.kvg"});
}

TEST_F(ControllerTest, SavingADocumentOpenedFromFileKeepsOneExtension) {
  copySample();
  controller->getRecentDocumentsList();
  controller->initOpenLocalFile("Sample Diagram.kvg");
  auto content = platform::xml::parse(log.lastOf("docXMLLoaded").get("xmlData").get("/content.xml").toText());
  // This name already ends in ".kvg" and must not become "Sample Diagram.kvg.kvg", while a bare
  // "Plan" does get the extension.
  controller->initFileSave(false, false, "Sample Diagram.kvg", {PartRecord{"content.xml", content.root()}});
  EXPECT_EQ(log.names.back(), "saveComplete");
  EXPECT_EQ(QDir(docsFolder()).entryList(QDir::Files), QStringList{"Sample Diagram.kvg"});
  EXPECT_EQ(ManageModel::instance().strDocName, "Sample Diagram.kvg");
  // meta.xml rides along unchanged.
  QFile f(docPath("Sample Diagram.kvg"));
  f.open(QIODevice::ReadOnly);
  auto entries = OrinWebUtils::readArchive(f.readAll());
  // The two are the content.xml passed in and the meta.xml from the opened archive. The registered
  // manifest, which the sample lacks, is not added.
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(ControllerTest, SaveWithoutANameReportsAFailure) {
  controller->initOpenFile(std::nullopt, true, {}, std::string("Plan"));
  controller->initFileSave(false, false, "", {});
  EXPECT_EQ(log.names.back(), "saveFailed");
  // The failure comes without leaving an empty or nameless file in the folder.
  EXPECT_TRUE(QDir(docsFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(ControllerTest, SaveUnderAHostileNameStaysInTheDocumentsFolder) {
  controller->initOpenFile(std::nullopt, true, {}, std::string("x"));
  auto content = platform::xml::parse(log.lastOf("docXMLLoaded").get("xmlData").get("/content.xml").toText());
  controller->initFileSave(false, false, "../../outside", {PartRecord{"content.xml", content.root()}});
  EXPECT_EQ(log.names.back(), "saveComplete");
  // The slashes turn into underscores and the leading dots are gone, so "../../outside" ends as
  // "_.._outside" plus the extension: one plain file name that cannot lead out of the folder.
  EXPECT_EQ(QDir(docsFolder()).entryList(QDir::Files), QStringList{"_.._outside.kvg"});
}

TEST_F(ControllerTest, RenameMovesTheFileAndUpdatesTheList) {
  copySample();
  controller->getRecentDocumentsList();
  // Nothing is opened here: renaming goes by the name in the session model, not by the contents of
  // the working folder.
  ManageModel::instance().strDocName = "Sample Diagram.kvg";
  controller->renameLocalFile("Flow");
  EXPECT_EQ(log.lastOf("renameComplete").toText(), "Success");
  EXPECT_EQ(QDir(docsFolder()).entryList(QDir::Files), QStringList{"Flow.kvg"});
  EXPECT_EQ(listedNames(*controller), std::vector<std::string>{"Flow.kvg"});
  // The file gets the extension, but the model keeps the name as typed.
  EXPECT_EQ(ManageModel::instance().strDocName, "Flow");

  // Without a current document nothing happens and nothing is reported.
  log.names.clear();
    log.payloads.clear();
  ManageModel::instance().strDocName = "";
  controller->renameLocalFile("Other");
  EXPECT_TRUE(log.names.empty());
}

TEST_F(ControllerTest, RenameLeavesOtherDocumentsContentsAlone) {
  copySample();
  copySample("Second.kvg");
  controller->getRecentDocumentsList();
  controller->initOpenLocalFile("Second.kvg");
  std::string secondBefore = contentOf(docPath("Second.kvg"));
  // The working folder now belongs to Second.kvg while the model names the sample, so the rename
  // has to act on the named file and leave the opened one untouched.
  ManageModel::instance().strDocName = "Sample Diagram.kvg";
  controller->renameLocalFile("Renamed");
  EXPECT_EQ(contentOf(docPath("Second.kvg")), secondBefore);
  EXPECT_EQ(contentOf(docPath("Renamed.kvg")), contentOf(testsupport::sampleSource()));
}

// The server bridge outlives the controller (it is a service of the whole process): a server
// save or new-document upload answered after the controller has gone must not reach it.
TEST_F(ControllerTest, ServerAnswersAfterTheControllerHasGoneAreDropped) {
  // Keeps the completion callbacks instead of calling them, so the test decides when the server
  // answers, even after the controller is destroyed.
  struct LateBridge : control::OfflineServerBridge {
    void saveAllChanges(const std::string&, const std::vector<PartRecord>&,
                        std::function<void(bool, platform::Value)> done) override {
      saves.push_back(std::move(done));
    }
    void uploadNewDocument(const QString&, const std::string&,
                           std::function<void(std::optional<std::string>, platform::Value)> done) override {
      uploads.push_back(std::move(done));
    }
    std::vector<std::function<void(bool, platform::Value)>> saves;
    std::vector<std::function<void(std::optional<std::string>, platform::Value)>> uploads;
  };
  auto bridge = std::make_shared<LateBridge>();
  control::setServerBridge(bridge);
  // The bridge is shared by the whole process, and a failed ASSERT returns early from the test; a
  // destructor puts the offline bridge back on either path.
  struct Restore {
    ~Restore() { control::setServerBridge(std::make_shared<control::OfflineServerBridge>()); }
  } restore;
  ManageModel& m = ManageModel::instance();
  m.isNetStatus = true;
  // The document id decides the route: with "doc-7" the save goes to saveAllChanges(), and with an
  // empty id to uploadNewDocument(). One pass of each leaves one waiting callback of each kind.
  for (const char* docId : {"doc-7", ""}) {
    controller->initOpenFile(std::nullopt, true, {}, std::string("Plan"));
    auto content = platform::xml::parse(log.lastOf("docXMLLoaded").get("xmlData").get("/content.xml").toText());
    ASSERT_TRUE(content);
    // Set after the open, so that nothing the open does to the id can change which route the save
    // takes.
    m.strDocId = docId;
    controller->initFileSave(false, true, "Plan", {PartRecord{"content.xml", content.root()}}, {}, {});
  }
  ASSERT_EQ(bridge->saves.size(), 1u);
  ASSERT_EQ(bridge->uploads.size(), 1u);
  // While the controller lives, an answer reaches it.
  size_t before = log.names.size();
  bridge->saves.front()(true, {});
  EXPECT_EQ(log.names.size(), before + 1);
  EXPECT_EQ(log.names.back(), "saveComplete");
  controller.reset();
  // The same callback that worked a moment ago is called again, now with a failure, and the upload
  // is answered for the first time. `log` is still alive, so an event sent by mistake would raise
  // the count checked below.
  bridge->saves.front()(false, platform::Value("late"));
  bridge->uploads.front()(std::string("doc-8"), {});
  EXPECT_EQ(log.names.size(), before + 1);
  m.isNetStatus = false;
  m.strDocId.clear();
}
