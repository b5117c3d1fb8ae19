// The shipped sample document is what the canvas itself writes: shapes inserted from the
// palette, labelled by double tap and typing, joined by connectors drawn from glue points.
// Opened and saved again it stays the same, and its shapes behave as newly inserted ones.
//
// To make the sample again after a change of what insertion writes, run this test with
// SAMPLE_CONTENT_OUT=<repository>/assets/sampledoc/source/content.xml, then
// assets/templates/build-documents.py.

#include "support/CanvasFixture.h"

#include "platform/Xml.h"

#include <QFile>
#include <zip.h>

#include <map>
#include <regex>

namespace canvastest {

namespace {

std::string readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// One part of an archive, or empty when it cannot be read.
std::string readArchivePart(const std::string& archive, const char* part) {
  int error = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (!z) return {};
  std::string out;
  zip_stat_t st;
  if (zip_stat(z, part, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    if (zip_file_t* f = zip_fopen(z, part, 0)) {
      out.resize(st.size);
      if (zip_fread(f, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
      zip_fclose(f);
    }
  }
  zip_close(z);
  return out;
}

// The content with its object ids replaced by their order of appearance, so that two
// builds of the same page compare equal.
std::string withNumberedIds(std::string text) {
  std::map<std::string, std::string> names;
  std::regex id("kv:id=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it) {
    std::string found = (*it)[1];
    if (!names.count(found)) names[found] = "#" + std::to_string(names.size());
  }
  for (const auto& [from, to] : names) {
    if (from == "0") continue;  // the page group's fixed id
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  return text;
}

pugi::xml_node libraryEntry(const std::string& name) {
  return model::KVDiagramModel::instance().xmlComponents().find_child_by_attribute("shape", "name", name.c_str());
}

const char* kSample = "assets/sampledoc/Sample Diagram.kvg";

}  // namespace

class SampleDocumentTest : public CanvasTest {
 protected:
  void openContent(const std::string& content) {
    auto& m = model::KVDiagramModel::instance();
    editor().clear();
    m.clear();
    ASSERT_TRUE(m.loadDocContent(content));
    m.isDocOpen = true;
    editor().enforcePermissions();
    editor().initDocumentRendering();
    frames();
  }
  std::string saved() { return platform::xml::serialize(model::KVDiagramModel::instance().xmlDocContent()); }

  // Inserts a palette component with a tap at (x, y) and labels it; returns its id.
  std::string insert(const char* name, double x, double y, const char* label) {
    auto before = pageIds();
    editor().setXmlSelectedControl(libraryEntry(name));
    tap({x, y});
    std::string id;
    for (const auto& v : pageIds())
      if (std::find(before.begin(), before.end(), v) == before.end()) id = v;
    QPoint centre(static_cast<int>(x + num(id, "width") / 2), static_cast<int>(y + num(id, "height") / 2));
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, centre);
    QTest::keyClicks(vp(), label);
    tap({900, 650});
    return id;
  }
  // Draws a connector from `from` (a glue point of `shape`) to `to` and gives it `kind`
  // as the connector panel does; returns its id.
  std::string connect(const std::string& shape, QPointF from, QPointF to, const char* kind) {
    tap({num(shape, "x") + 30, num(shape, "y") + 20});
    auto before = pageIds();
    drag(from, to, 6);
    std::string id;
    for (const auto& v : pageIds())
      if (std::find(before.begin(), before.end(), v) == before.end()) id = v;
    if (id.empty()) return id;
    auto op = std::make_shared<operations::PropertyChangeOperation>(
        editor(), view::Ids{id}, std::vector<operations::PropertyChange>{{"name", kind}});
    op->setUndoable(true);
    op->setCollaboration(true);
    op->doOperation();
    tap({900, 650});
    return id;
  }

  std::string buildSample() {
    openContent(readFile("assets/templates/NewTemplate/content.xml"));
    std::string start = insert("Ellipse", 80, 60, "Start");
    std::string collect = insert("Rectangle", 80, 220, "Collect data");
    std::string valid = insert("Decision", 300, 210, "Valid?");
    std::string report = insert("Rectangle", 500, 220, "Report");
    // Ellipse bottom to rectangle top, rectangle right to decision left, decision right to
    // report left.
    EXPECT_FALSE(connect(start, {140, 140}, {140, 220}, "Step").empty());
    EXPECT_FALSE(connect(collect, {200, 260}, {300, 260}, "Curve").empty());
    EXPECT_FALSE(connect(valid, {400, 260}, {500, 260}, "Straight").empty());
    return saved();
  }
};

TEST_F(SampleDocumentTest, ShippedSampleIsWhatTheCanvasWrites) {
  std::string built = buildSample();
  if (const char* out = std::getenv("SAMPLE_CONTENT_OUT")) {
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(built.data(), static_cast<qint64>(built.size()));
  }
  // Every connector is glued at both ends, and no shape carries the label flag.
  for (const char* glue : {"startShapeID=\"\"", "endShapeID=\"\"", "hasText"})
    EXPECT_EQ(built.find(glue), std::string::npos) << glue;
  std::string shipped = readArchivePart(kSample, "content.xml");
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(withNumberedIds(shipped), withNumberedIds(built));
}

TEST_F(SampleDocumentTest, SampleOpensAndSavesUnchangedAndItsShapesActAsInserted) {
  std::string shipped = readArchivePart(kSample, "content.xml");
  ASSERT_FALSE(shipped.empty());
  openContent(shipped);
  EXPECT_EQ(saved(), shipped);  // no first-draw rewrite
  if (const char* out = std::getenv("SAMPLE_PNG")) editor().viewport()->grab().save(out);

  // Every shape gets its frame around it and shows its glue dots when the canvas asks.
  editor().showShapeGluePoints(true);
  int shapes = 0;
  for (view::ElementView* v : editor().pageViews()) {
    if (!v->isShapeView()) continue;
    ++shapes;
    auto* s = qgraphicsitem_cast<svg::DrawSVGShapes*>(v);
    ASSERT_TRUE(s && s->glueButtonContainer());
    EXPECT_TRUE(s->glueButtonContainer()->isVisible()) << v->id();
  }
  EXPECT_EQ(shapes, 4);
  editor().showShapeGluePoints(false);
  for (view::ElementView* v : editor().pageViews()) {
    if (!v->isShapeView()) continue;
    std::string id = v->id();
    SCOPED_TRACE(id);
    tap({num(id, "x") + 10, num(id, "y") + num(id, "height") / 2 + 10});
    EXPECT_EQ(editor().transformTool()->pos(), QPointF(num(id, "x"), num(id, "y")));
    EXPECT_EQ(editor().transformTool()->frameWidth(), num(id, "width"));
  }
}

}  // namespace canvastest
