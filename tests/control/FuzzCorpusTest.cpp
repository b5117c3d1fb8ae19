// Every input of the archive, document and envelope fuzz corpora, run through the same code
// as the fuzz targets: none crashes, hangs or trips a sanitizer.
#include "FuzzBodies.h"
#include "view/PageDisposal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QWidget>

#include <functional>

namespace {

void replay(const char* name, const std::function<void(const std::uint8_t*, std::size_t)>& body) {
  QDir dir(QString(FUZZ_CORPORA) + "/" + name);
  ASSERT_TRUE(dir.exists()) << dir.path().toStdString();
  const QStringList files = dir.entryList(QDir::Files);
  EXPECT_GE(files.size(), 3) << name;
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    QFile file(dir.filePath(f));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    body(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
  }
}

TEST(FuzzCorpus, ArchivesReplay) { replay("archive", fuzzbody::archive); }

TEST(FuzzCorpus, EnvelopesReplay) { replay("envelope", fuzzbody::envelope); }

TEST(FuzzCorpus, DocumentsReplay) {
  platform::Clock::instance().setManual(true);
  operations::registerOperations();
  QWidget host;
  host.resize(1040, 741);
  view::Editor& editor = view::Editor::instance();
  QWidget* before = editor.parentWidget();
  editor.setParent(&host);
  editor.setGeometry(40, 41, 1000, 700);
  host.show();
  // Each input is opened, closed and freed before the next: nothing of it stays behind, not
  // in the disposal and not in the canvas's scene, or a long run grows until it runs out of
  // memory.
  const qsizetype canvasItems = editor.canvasScene()->items().size();
  replay("document", [&](const std::uint8_t* data, std::size_t size) {
    fuzzbody::document(data, size);
    EXPECT_TRUE(editor.pageDisposal().isEmpty());
    EXPECT_EQ(editor.pageDisposal().viewsLeft(), 0u);
    EXPECT_EQ(editor.canvasScene()->items().size(), canvasItems);
  });
  editor.setParent(before);
  platform::Clock::instance().reset();
  platform::Clock::instance().setManual(false);
}

}  // namespace
