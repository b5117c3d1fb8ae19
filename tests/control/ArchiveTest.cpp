// The document archive: packing and unpacking the working folder, and refusing archives
// that would write outside it or unpack without bound.
#include "support/ZipBytes.h"
#include "control/OrinWebUtils.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <csignal>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>

using control::FileError;
using control::OrinWebUtils;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void writeRaw(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Archive bytes with names stored as given, so that names the packer never writes can be tried.
QByteArray makeArchive(const std::vector<testsupport::ZipEntry>& entries) {
  return testsupport::zipBytes(entries, ZIP_FL_ENC_RAW);
}

QStringList filesBelow(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
  out.sort();
  return out;
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    work = root.filePath("vexaTemp");
    QDir().mkpath(work);
  }
  void TearDown() override { OrinWebUtils::setLimits({}); }
  QTemporaryDir root;
  QString work;
};

}  // namespace

TEST_F(ArchiveTest, RoundTripKeepsNestedFilesAndStoresEmptyFilesAsMarker) {
  writeRaw(work + "/content.xml", "<svg><g/></svg>");
  writeRaw(work + "/META-INF/manifest.xml", "<manifest/>");
  writeRaw(work + "/a/b/c/deep.bin", QByteArray("\x00\x01\x02\xff", 4));
  writeRaw(work + "/empty.txt", {});
  QDir().mkpath(work + "/nothing/inside");

  QByteArray zip = OrinWebUtils::doFileZip(work);
  std::vector<OrinWebUtils::Entry> entries = OrinWebUtils::readArchive(zip);
  std::map<std::string, QByteArray> byName;
  for (auto& e : entries) byName[e.name] = e.data;
  EXPECT_EQ(byName.size(), 4u) << "folders get no entry, an empty folder is not recorded";
  EXPECT_EQ(byName["empty.txt"], QByteArray("<EMPTY/>"));
  EXPECT_EQ(byName["META-INF/manifest.xml"], QByteArray("<manifest/>"));
  EXPECT_EQ(byName["a/b/c/deep.bin"], QByteArray("\x00\x01\x02\xff", 4));

  QString out = root.filePath("out");
  OrinWebUtils::unzipBytes(zip, out);
  EXPECT_EQ(filesBelow(out), (QStringList{"META-INF/manifest.xml", "a/b/c/deep.bin", "content.xml", "empty.txt"}));
  EXPECT_EQ(readAll(out + "/empty.txt"), QByteArray("<EMPTY/>")) << "unpacking keeps the marker's 8 bytes";
  EXPECT_FALSE(QDir(out + "/nothing").exists());
}

TEST_F(ArchiveTest, EmptyFolderPacksIntoValidArchiveWithoutEntries) {
  QByteArray zip = OrinWebUtils::doFileZip(work);
  EXPECT_TRUE(OrinWebUtils::readArchive(zip).empty());
}

TEST_F(ArchiveTest, FolderEntryAndFileEntryBothYieldTheFolder) {
  for (bool withFolderEntry : {true, false}) {
    std::vector<testsupport::ZipEntry> entries;
    if (withFolderEntry) entries.push_back({"META-INF/", {}});
    entries.push_back({"META-INF/manifest.xml", "<m/>"});
    QString out = root.filePath(withFolderEntry ? "with" : "without");
    OrinWebUtils::unzipBytes(makeArchive(entries), out);
    EXPECT_EQ(readAll(out + "/META-INF/manifest.xml"), QByteArray("<m/>"));
  }
}

TEST_F(ArchiveTest, UnpackOverwritesNamedFilesAndKeepsOthers) {
  writeRaw(work + "/content.xml", "old");
  writeRaw(work + "/docInfo.xml", "kept");
  OrinWebUtils::unzipBytes(makeArchive({{"content.xml", "new"}}), work);
  EXPECT_EQ(readAll(work + "/content.xml"), QByteArray("new"));
  EXPECT_EQ(readAll(work + "/docInfo.xml"), QByteArray("kept"));
}

TEST_F(ArchiveTest, HostileEntryNamesAreRefusedAndNothingIsWritten) {
  const std::vector<std::string> hostile = {
      "../x", "a/../../x", "/etc/evil", "C:/evil.txt", "c:evil", "dir\\..\\evil", "..", "a//b", "./x",
  };
  for (const std::string& name : hostile) {
    QTemporaryDir box;
    QString target = box.filePath("inner/vexaTemp");
    QDir().mkpath(target);
    QByteArray zip = makeArchive({{"content.xml", "<svg/>"}, {name, "owned"}});
    try {
      OrinWebUtils::unzipBytes(zip, target);
      ADD_FAILURE() << "accepted " << name;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("not opened"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(filesBelow(box.path()).isEmpty()) << "something was written for " << name;
  }
}

TEST_F(ArchiveTest, EntryThatUnpacksPastTheBoundIsRefused) {
  OrinWebUtils::setLimits({100, 64 * 1024});
  QByteArray zeros(200 * 1024, '\0');
  QByteArray zip = makeArchive({{"content.xml", "<svg/>"}, {"bomb.bin", zeros}});
  EXPECT_LT(zip.size(), 4096) << "the entry compresses well, as a bomb does";
  EXPECT_THROW(OrinWebUtils::unzipBytes(zip, work), FileError);
  EXPECT_TRUE(filesBelow(work).isEmpty());
}

TEST_F(ArchiveTest, TooManyEntriesAreRefused) {
  OrinWebUtils::setLimits({3, 1 << 20});
  QByteArray zip = makeArchive({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
  EXPECT_THROW(OrinWebUtils::unzipBytes(zip, work), FileError);
  EXPECT_TRUE(filesBelow(work).isEmpty());
}

TEST_F(ArchiveTest, DamagedArchivesGiveAMessage) {
  QByteArray text;
  for (int i = 0; i < 3000; ++i) text += QByteArray::number(i * 104729 % 99991) + " ";
  QByteArray good = makeArchive({{"content.xml", text}});
  QByteArray flipped = good;
  for (int i = 60; i < 200; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  const std::vector<QByteArray> damaged = {QByteArray(), QByteArray("not a zip at all"), good.left(good.size() / 2), flipped};
  int index = 0;
  for (const QByteArray& bytes : damaged) {
    EXPECT_THROW(OrinWebUtils::unzipBytes(bytes, work), FileError) << "case " << index;
    ++index;
  }
  EXPECT_TRUE(filesBelow(work).isEmpty());
}

TEST_F(ArchiveTest, WriteFileToDiskForms) {
  writeRaw(work + "/keep.xml", "something");
  OrinWebUtils::writeFileToDisk(work, "keep.xml", nullptr);
  EXPECT_TRUE(QFileInfo::exists(work + "/keep.xml"));
  EXPECT_EQ(QFileInfo(work + "/keep.xml").size(), 0);
  EXPECT_TRUE(OrinWebUtils::writeFileToDisk(work, "sub/folder/", QByteArray()).isEmpty());
  EXPECT_TRUE(QDir(work + "/sub/folder").exists());
  pugi::xml_document doc;
  doc.load_string("<root a=\"1\">\n  <child/>\n</root>");
  OrinWebUtils::writeFileToDisk(work, "x/y.xml", doc.document_element());
  EXPECT_EQ(readAll(work + "/x/y.xml"), QByteArray("<root a=\"1\"><child/></root>"));
  EXPECT_THROW(OrinWebUtils::writeFileToDisk(work, "../outside.xml", QByteArray("x")), FileError);
  EXPECT_FALSE(QFileInfo::exists(root.filePath("outside.xml")));
}

TEST_F(ArchiveTest, ReadFileOfMissingFileIsNothing) {
  EXPECT_FALSE(OrinWebUtils::readFile(work + "/missing.xml").has_value());
  EXPECT_EQ(OrinWebUtils::readXMLFile(work + "/missing.xml"), nullptr);
  writeRaw(work + "/bad.xml", "<a><b></a>");
  EXPECT_THROW(OrinWebUtils::readXMLFile(work + "/bad.xml"), FileError);
}

// A write that fails part-way (the file-size limit stops it after a few bytes) leaves the
// previous document readable and whole.
TEST_F(ArchiveTest, SaveThatFailsPartWayLeavesPreviousDocumentReadable) {
  QString doc = root.filePath("Diagrams/Plan.kvg");
  writeRaw(work + "/content.xml", "<svg>first</svg>");
  OrinWebUtils::writeFileAtomically(doc, OrinWebUtils::doFileZip(work));
  QByteArray before = readAll(doc);

  QByteArray big;
  for (int i = 0; i < 20000; ++i) big += QByteArray::number(i * 7919) + ",";
  writeRaw(work + "/content.xml", "<svg>" + big + "</svg>");
  QByteArray next = OrinWebUtils::doFileZip(work);
  ASSERT_GT(next.size(), 8192);

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool threw = false;
  try {
    OrinWebUtils::writeFileAtomically(doc, next);
  } catch (const FileError&) {
    threw = true;
  }
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_TRUE(threw);
  EXPECT_EQ(readAll(doc), before);
  auto entries = OrinWebUtils::readArchive(readAll(doc));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].data, QByteArray("<svg>first</svg>"));
  EXPECT_EQ(QDir(root.filePath("Diagrams")).entryList(QDir::Files | QDir::Hidden), QStringList{"Plan.kvg"})
      << "no temporary file is left behind";
}

TEST(SafeFileName, NamesBecomeOneSafePart) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Plan", "Plan"},
      {"My Plan 2", "My Plan 2"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"a/b\\c", "a_b_c"},
      {"C:evil", "C_evil"},
      {"..", "Diagram"},
      {"", "Diagram"},
      {"  .hidden", "hidden"},
      {"tab\there", "tab_here"},
      {"Grüße", "Grüße"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(OrinWebUtils::safeFileNamePart(in), out) << in;
}

namespace {

// Sets the Unix file mode of an entry of archive bytes made by makeArchive.
QByteArray withUnixMode(const QByteArray& archive, const std::string& name, zip_uint32_t mode) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.zip");
  writeRaw(path, archive);
  int error = 0;
  zip_t* zip = zip_open(path.toUtf8().constData(), 0, &error);
  zip_int64_t i = zip_name_locate(zip, name.c_str(), 0);
  EXPECT_GE(i, 0);
  zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, mode << 16);
  EXPECT_EQ(zip_close(zip), 0);
  return readAll(path);
}

// The archive with the uncompressed size of its only entry rewritten in both headers.
QByteArray claimingSize(QByteArray zip, quint32 claimed) {
  for (qsizetype at : {zip.indexOf(QByteArray("PK\x03\x04", 4)) + 22, zip.indexOf(QByteArray("PK\x01\x02", 4)) + 24})
    for (int b = 0; b < 4; ++b) zip[at + b] = static_cast<char>((claimed >> (8 * b)) & 0xFF);
  return zip;
}

}  // namespace

TEST_F(ArchiveTest, EntriesThatCannotBecomeTheFolderLayoutAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    QByteArray zip;
    const char* reason;
  };
  const QByteArray svg = "<svg/>";
  const std::vector<Case> cases = {
      {"file then folder", makeArchive({{"content.xml", svg}, {"pics", "1"}, {"pics/a.png", "2"}}), "both as a file"},
      {"folder then file", makeArchive({{"pics/a.png", "2"}, {"pics", "1"}}), "both as a file"},
      {"folder entry and file", makeArchive({{"pics/", ""}, {"pics", "1"}}), "both as a file"},
      {"link", withUnixMode(makeArchive({{"content.xml", svg}, {"up", "/etc"}}), "up", S_IFLNK | 0777), "link or special"},
      {"link with children",
       withUnixMode(makeArchive({{"up", "/etc"}, {"up/passwd", "x"}}), "up", S_IFLNK | 0777), "link or special"},
      {"device", withUnixMode(makeArchive({{"dev", ""}}), "dev", S_IFCHR | 0666), "link or special"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      OrinWebUtils::unzipBytes(c.zip, work);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_TRUE(filesBelow(work).isEmpty());
  }
  // A plain Unix file mode is fine.
  OrinWebUtils::unzipBytes(withUnixMode(makeArchive({{"content.xml", svg}}), "content.xml", S_IFREG | 0644), work);
  EXPECT_EQ(filesBelow(work), QStringList{"content.xml"});
}

TEST_F(ArchiveTest, AnEntryLargerThanItSaysStopsAtItsSaidSize) {
  // Far under the archive bound: only the entry's own record shows the lie.
  QByteArray zip = claimingSize(makeArchive({{"content.xml", QByteArray(4 * 1024 * 1024, 'a')}}), 1000);
  try {
    OrinWebUtils::readArchive(zip);
    ADD_FAILURE() << "accepted";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("recorded size"), std::string::npos) << e.what();
  }
  // The same archive telling the truth opens.
  QByteArray honest = makeArchive({{"content.xml", QByteArray(4 * 1024 * 1024, 'a')}});
  EXPECT_EQ(OrinWebUtils::readArchive(honest).at(0).data.size(), 4 * 1024 * 1024);
}

namespace {

// Bytes that do not compress away, so that large entries really are large in the archive.
QByteArray noise(qsizetype size, quint32 seed) {
  QByteArray out(size, '\0');
  for (qsizetype i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    out[i] = static_cast<char>(seed >> 24);
  }
  return out;
}

}  // namespace

// Files of every size pack and unpack unchanged: the packer reads files from disk as it
// compresses, the reader inflates each entry into a buffer of its recorded size.
TEST_F(ArchiveTest, FilesOfEverySizeRoundTripUnchanged) {
  const std::vector<std::pair<std::string, QByteArray>> files = {
      {"empty.xml", {}},
      {"one.txt", "x"},
      {"content.xml", noise(64 * 1024 - 1, 1)},
      {"a/chunk.bin", noise(64 * 1024, 2)},
      {"a/b/over-a-chunk.bin", noise(1024 * 1024 + 7, 3)},
      {"META-INF/large.bin", noise(3 * 1024 * 1024 + 1, 4)},
      {"text.xml", QByteArray(2 * 1024 * 1024, 'a')},
  };
  for (const auto& [name, data] : files) writeRaw(work + "/" + QString::fromStdString(name), data);
  QByteArray zip = OrinWebUtils::doFileZip(work);
  std::map<std::string, QByteArray> read;
  for (auto& e : OrinWebUtils::readArchive(zip)) read[e.name] = e.data;
  ASSERT_EQ(read.size(), files.size());
  for (const auto& [name, data] : files) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(read[name] == (data.isEmpty() ? OrinWebUtils::EMPTY_ENTRY : data));
  }
  QString out = root.filePath("out");
  OrinWebUtils::unzipBytes(zip, out);
  EXPECT_EQ(readAll(out + "/META-INF/large.bin"), files[5].second);
  EXPECT_EQ(OrinWebUtils::readFile(out + "/a/b/over-a-chunk.bin"), files[4].second.toStdString());
  EXPECT_EQ(OrinWebUtils::readFile(out + "/empty.xml"), std::string("<EMPTY/>"));
  writeRaw(out + "/really-empty", {});
  EXPECT_EQ(OrinWebUtils::readFile(out + "/really-empty"), std::string()) << "an empty file is text, not nothing";
}

// A part written from its tree is the same text the tree serialises to (no declaration, no
// indentation, escapes as the serialiser writes them), and a write that cannot happen leaves
// the previous file.
TEST_F(ArchiveTest, PartsWrittenFromTreesAreTheirSerialisedText) {
  const std::vector<std::string> texts = {
      "<svg/>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"urn:kv\"><g kv:id=\"0\" kv:name=\"page\"/></svg>",
      "<svg a=\"&lt;&amp;&gt;&quot;'\" b=\"tab\tand&#10;line\"><t>&lt;x&gt; &amp; \xE4\xB8\xAD \xF0\x9F\x98\x80</t></svg>",
      "<svg><labeltext>  two  spaces  </labeltext><![CDATA[a<b]]><!--note--><?pi data?></svg>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg>\r\n  <g>\r\n    <rect/>\r\n  </g>\r\n</svg>",
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    for (bool keepWhitespace : {false, true}) {
      auto parsed = platform::xml::parse(texts[i], keepWhitespace);
      ASSERT_TRUE(parsed) << parsed.error;
      QString path = OrinWebUtils::writeFileToDisk(work, "part" + std::to_string(i) + ".xml", parsed.root());
      EXPECT_EQ(readAll(path), OrinWebUtils::xmlBytes(parsed.root()));
      EXPECT_EQ(readAll(path).toStdString(), platform::xml::serialize(parsed.root()));
    }
  }
  writeRaw(work + "/kept.xml", "<old/>");
  QDir().mkpath(work + "/kept.xml.d");
  auto parsed = platform::xml::parse("<new/>");
  EXPECT_THROW(OrinWebUtils::writeFileToDisk(work, "kept.xml.d", parsed.root()), FileError) << "a folder is in the way";
  EXPECT_THROW(OrinWebUtils::writeFileToDisk(work, "../outside.xml", parsed.root()), FileError);
  EXPECT_FALSE(QFileInfo::exists(root.filePath("outside.xml")));
  EXPECT_EQ(readAll(work + "/kept.xml"), QByteArray("<old/>"));
}

TEST_F(ArchiveTest, EntriesGoIntoANewFolderAsTheyAre) {
  std::vector<OrinWebUtils::Entry> entries = {
      {"content.xml", "<svg/>"}, {"META-INF/", {}}, {"META-INF/manifest.xml", "<m/>"}, {"a/b/empty", {}}};
  QString fresh = root.filePath("fresh");
  QDir().mkpath(fresh);
  OrinWebUtils::writeIntoNewFolder(fresh, entries);
  EXPECT_EQ(filesBelow(fresh), (QStringList{"META-INF/manifest.xml", "a/b/empty", "content.xml"}));
  EXPECT_EQ(readAll(fresh + "/META-INF/manifest.xml"), QByteArray("<m/>"));
  EXPECT_EQ(QFileInfo(fresh + "/a/b/empty").size(), 0);
  // Nothing is replaced and nothing leaves the folder.
  EXPECT_THROW(OrinWebUtils::writeIntoNewFolder(fresh, {{"content.xml", "<other/>"}}), FileError);
  EXPECT_EQ(readAll(fresh + "/content.xml"), QByteArray("<svg/>"));
  EXPECT_THROW(OrinWebUtils::writeIntoNewFolder(fresh, {{"../escaped.xml", "x"}}), FileError);
  EXPECT_FALSE(QFileInfo::exists(root.filePath("escaped.xml")));
}
