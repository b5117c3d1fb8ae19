// Documents built to hurt the editor, opened every way a user can open a file: from the
// document list, as a start argument, and by a later launch over a document with an unsaved
// change. Each is refused with a message that names the file and the reason, and leaves the
// open document, its change and every file on disk as they were.
#include "support/ProgramFixture.h"
#include "support/ZipBytes.h"

#include "control/Notices.h"
#include "model/DocumentLimits.h"
#include "platform/Xml.h"
#include "platform/device/LaunchChannel.h"
#include "view/Editor.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <thread>
#include <string>
#include <vector>

using apptest::ProgramTest;

namespace {

using Part = testsupport::ZipEntry;

QByteArray zipOf(const std::vector<Part>& parts) { return testsupport::zipBytes(parts); }

// An archive of one entry whose local and central headers both claim `claimed` bytes.
QByteArray lyingAbout(const QByteArray& data, quint32 claimed) {
  QByteArray zip = zipOf({{"content.xml", data}});
  auto put = [&](qsizetype at) {
    for (int b = 0; b < 4; ++b) zip[at + b] = static_cast<char>((claimed >> (8 * b)) & 0xFF);
  };
  put(zip.indexOf(QByteArray("PK\x03\x04", 4)) + 22);
  put(zip.indexOf(QByteArray("PK\x01\x02", 4)) + 24);
  return zip;
}

const QByteArray kHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\">"
    "<style type=\"text/css\"/><defs id=\"Patterns_And_Gradients\"/><g kv:id=\"0\" kv:name=\"page\"/>";

QByteArray oneShapeWithGlueText(const QByteArray& points) {
  return kHead + "<svg kv:id=\"s1\" type=\"shape\" name=\"Rectangle\" x=\"10\" y=\"10\" width=\"100\" height=\"100\" gluepoints=\"" +
         points + "\"><rect width=\"100\" height=\"100\"/></svg></svg>";
}

QByteArray oneShapeWithGluePoints(int n) {
  QByteArray points;
  points.reserve(n * 8);
  for (int i = 0; i < n; ++i) points += QByteArray::number(i % 100) + "," + QByteArray::number(i / 100 % 100) + " ";
  return oneShapeWithGlueText(points);
}

QByteArray manyShapes(int n) {
  QByteArray out = kHead;
  out.reserve(n * 90);
  for (int i = 0; i < n; ++i)
    out += "<svg kv:id=\"r" + QByteArray::number(i) + "\" type=\"shape\" name=\"Rectangle\" x=\"" + QByteArray::number(i % 1000) +
           "\" y=\"0\" width=\"9\" height=\"9\"/>";
  return out + "</svg>";
}

const QByteArray kGood = kHead + "</svg>";

struct Hostile {
  const char* file;
  std::function<QByteArray()> bytes;
  const char* reason;  // a part of the message
};

const std::vector<Hostile>& hostileDocuments() {
  static const std::vector<Hostile> cases = {
      {"end-record.kvg", [] { return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'); }, "no diagram content"},
      {"no-content.kvg", [] { return zipOf({{"meta.xml", "<metadocument/>"}}); }, "no diagram content"},
      {"empty-content.kvg", [] { return zipOf({{"content.xml", ""}}); }, "content is empty"},
      {"malformed-content.kvg", [] { return zipOf({{"content.xml", "<svg><g></svg>"}}); }, "content is damaged"},
      {"binary-content.kvg",
       [] {
         QByteArray b;
         for (int i = 0; i < 4096; ++i) b += static_cast<char>((i * 7919 + 13) % 256);
         return zipOf({{"content.xml", b}});
       },
       "content is damaged"},
      {"file-and-folder.kvg", [] { return zipOf({{"content.xml", kGood}, {"pics", "x"}, {"pics/a.png", "y"}}); },
       "both as a file and as a folder"},
      {"symlink.kvg",
       [] { return zipOf({{"content.xml", kGood}, {"link", "/etc", S_IFLNK | 0777}, {"link/passwd", "z"}}); },
       "link or special file"},
      {"glue-points.kvg", [] { return zipOf({{"content.xml", oneShapeWithGluePoints(100000)}}); }, "100000 glue points"},
      // A kilobyte packed: every comma is a point the shape would draw.
      {"glue-commas.kvg", [] { return zipOf({{"content.xml", oneShapeWithGlueText(QByteArray(", ").repeated(100000))}}); },
       "100000 glue points"},
      {"shapes.kvg", [] { return zipOf({{"content.xml", manyShapes(100000)}}); }, "100003 elements"},
      {"size-lying.kvg", [] { return lyingAbout(QByteArray(16 * 1024 * 1024, ' '), 100); }, "more than its recorded size"},
  };
  return cases;
}

// Every file below the folder, by relative path, with a digest of its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder) {
  std::map<QString, QByteArray> out;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString path = it.next();
    QFile f(path);
    QByteArray digest = "folder";
    if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly))
      digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    out[QDir(folder).relativeFilePath(path)] = digest;
  }
  return out;
}

QString home() { return QDir::homePath(); }
QString workingFolder() {
  return QDir(QString::fromStdString(model::ManageModel::instance().appStorageDirectory())).filePath("vexaTemp");
}

// The documents folder the program lists, known before it starts.
QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Diagrams"; }

class HostileDocuments : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    QDir(documentsFolder()).removeRecursively();
    QDir().mkpath(documentsFolder());
    for (const Hostile& h : hostileDocuments()) {
      QFile f(QDir(documentsFolder()).filePath(h.file));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(h.bytes());
    }
  }
  QString path(const Hostile& h) { return QDir(documentsFolder()).filePath(h.file); }
  // The tip shown now names the file and the reason.
  void expectRefusal(const Hostile& h) {
    std::string tip = control::notices().currentTip();
    EXPECT_NE(tip.find(h.file), std::string::npos) << tip;
    EXPECT_NE(tip.find(h.reason), std::string::npos) << tip;
  }
  // Waits for the tip of the refusal; the wall time it took is checked loosely, against a
  // freeze rather than for speed.
  void awaitRefusal(const Hostile& h, const QElapsedTimer& since) {
    EXPECT_TRUE(ui->waitUntil([&] { return control::notices().currentTip().find(h.file) != std::string::npos; }))
        << "no message for " << h.file;
    EXPECT_LT(since.elapsed(), 10000) << h.file << " took " << since.elapsed() << " ms";
    expectRefusal(h);
  }
  void openSampleAndChangeIt() {
    clickOn(row("Sample Diagram.kvg")->openButton());
    ASSERT_TRUE(ui->waitUntil([this] { return docOpen() && model::KVDiagramModel::instance().isDocumentRendered; }));
    ui->settle(400);
    // Drag the first shape a little, at the window, as a finger would.
    // The sample's first ellipse covers (80, 60)-(200, 140) of the page; its label the middle.
    view::Editor& editor = view::Editor::instance();
    QPoint inView = editor.mapFromScene(editor.getCurrentPage()->mapToScene(QPointF(140, 72)));
    QPoint from = ui->at(editor.viewport(), QPointF(inView));
    ui->click(from);  // selects it
    ui->settle(400);
    ui->drag(from, from + QPoint(40, 30));
    ui->settle(400);
    ASSERT_TRUE(model::KVDiagramModel::instance().hasDocChanges()) << "the drag made no change";
  }
};

TEST_F(HostileDocuments, FromTheListEachIsRefusedAndNothingIsWritten) {
  app::StartOptions tall;
  tall.windowSize = {1280, 1600};  // every row in sight
  start(tall);
  for (const Hostile& h : hostileDocuments()) {
    SCOPED_TRACE(h.file);
    auto before = snapshot(home());
    ASSERT_NE(row(h.file), nullptr);
    QElapsedTimer timer;
    timer.start();
    clickOn(row(h.file)->openButton());
    awaitRefusal(h, timer);
    EXPECT_FALSE(docOpen());
    EXPECT_NE(shell().docListView(), nullptr) << "the list stays";
    EXPECT_EQ(snapshot(home()), before) << "files changed on disk";
  }
}

TEST_F(HostileDocuments, AsAStartArgumentEachIsRefusedWithTheListShown) {
  for (const Hostile& h : hostileDocuments()) {
    SCOPED_TRACE(h.file);
    QElapsedTimer timer;
    timer.start();
    app::StartOptions options;
    options.arguments = {path(h)};
    start(options);
    awaitRefusal(h, timer);
    EXPECT_FALSE(docOpen());
    EXPECT_NE(shell().docListView(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(workingFolder()) && !QDir(workingFolder()).isEmpty()) << "something was unpacked";
    QStringList storage = QDir(QString::fromStdString(model::ManageModel::instance().appStorageDirectory())).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_FALSE(storage.contains("vexaTemp.incoming")) << "the unpack folder was left behind";
    stop();
  }
}

TEST_F(HostileDocuments, ByALaterLaunchEachKeepsTheOpenDocumentAndItsChange) {
  app::StartOptions options;
  options.launchChannel = "diagrams-hostile-" + QUuid::createUuid().toString(QUuid::Id128);
  start(options);
  openSampleAndChangeIt();
  const std::string content = platform::xml::serialize(model::KVDiagramModel::instance().xmlDocContent());
  const size_t views = view::Editor::instance().pageViews().size();
  const auto before = snapshot(home());
  const auto work = snapshot(workingFolder());
  ASSERT_FALSE(work.empty());
  for (const Hostile& h : hostileDocuments()) {
    SCOPED_TRACE(h.file);
    QElapsedTimer timer;
    timer.start();
    // The later launch's side of the channel blocks until the running program answers, so
    // it runs beside the event loop, as the second process would.
    std::atomic<bool> delivered = false, done = false;
    std::thread launch([&] {
      delivered = platform::device::LaunchChannel(options.launchChannel).sendToRunning({path(h)}, 5000);
      done = true;
    });
    ui->waitUntil([&] { return done && control::notices().currentTip().find(h.file) != std::string::npos; }, 60000);
    launch.join();
    EXPECT_TRUE(delivered);
    awaitRefusal(h, timer);
    EXPECT_TRUE(docOpen());
    EXPECT_TRUE(model::KVDiagramModel::instance().hasDocChanges()) << "the unsaved change was lost";
    EXPECT_EQ(platform::xml::serialize(model::KVDiagramModel::instance().xmlDocContent()), content);
    EXPECT_EQ(view::Editor::instance().pageViews().size(), views);
    EXPECT_EQ(snapshot(workingFolder()), work);
    EXPECT_EQ(snapshot(home()), before) << "files changed on disk";
  }
}

}  // namespace
