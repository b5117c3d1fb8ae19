#pragma once

// What each fuzz target does with one input, shared by the libFuzzer entry points and by
// the tests that replay the corpora, so that the suite runs exactly what was fuzzed.
//
//   archive   bytes as a document archive: read, checked, its content part checked, and
//             unpacked into a scratch folder
//   document  bytes as the content part: checked against the document bounds, then the
//             page built on the canvas, the content written out and read back
//   envelope  bytes as a server answer, through the answer check of requests and uploads

#include "control/OrinWebUtils.h"
#include "model/DocumentLimits.h"
#include "model/KVDiagramModel.h"
#include "operations/Operations.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "server/ValidateResponse.h"
#include "view/Editor.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace fuzzbody {

inline void archive(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // Small bounds, so that an input cannot spend the run on one big inflation.
  control::ArchiveLimits saved = control::OrinWebUtils::limits();
  control::OrinWebUtils::setLimits({200, 8ull * 1024 * 1024});
  try {
    std::vector<control::OrinWebUtils::Entry> entries = control::OrinWebUtils::readArchive(bytes);
    for (const auto& e : entries)
      if (e.name == "content.xml") (void)model::checkContent(std::string_view(e.data.constData(), static_cast<size_t>(e.data.size())));
    static QTemporaryDir scratch;
    QString target = QDir(scratch.path()).filePath("unpacked");
    QDir(target).removeRecursively();
    control::OrinWebUtils::unzipBytes(bytes, target);
  } catch (const control::FileError&) {
  }
  try {
    (void)control::OrinWebUtils::readArchive(bytes, /*partPaths=*/true);
  } catch (const control::FileError&) {
  }
  control::OrinWebUtils::setLimits(saved);
}

// What one input left behind goes before the next: the program frees a closed page on later
// turns of the event loop, and objects deleted later on the next one, but no loop turns here
// and the clock drops its pending callbacks, so over a long run they would add up.
inline void settle(view::Editor& editor) {
  editor.freeReleasedPages();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::Clock::instance().reset();
}

// The canvas needs a QApplication and the operations registered; the caller makes both.
inline void document(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  model::DocumentLimits small;
  small.maxPageElements = 200;
  small.maxGluePoints = 200;
  small.maxContentBytes = 256 * 1024;
  model::ContentCheck checked = model::checkContent(text, small);
  if (!checked) return;
  auto& m = model::KVDiagramModel::instance();
  view::Editor& editor = view::Editor::instance();
  editor.clear();
  m.clear();
  m.setDocContent(std::move(checked.doc));
  m.isDocOpen = true;
  editor.enforcePermissions();
  editor.initDocumentRendering();
  platform::Clock::instance().advance(100);
  // What a save writes must read back as a diagram again.
  std::string saved = platform::xml::serialize(m.xmlDocContent());
  if (!platform::xml::parse(saved)) std::abort();
  editor.clear();
  m.clear();
  settle(editor);
}

inline void envelope(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  server::RequestResultPtr a = server::ValidateResponse::isResponseStatusOK(text);
  server::RequestResultPtr b = server::ValidateResponse::isFileResponseStatusOK(text);
  // Every answer gets a verdict, and a failure says what kind.
  if (!a || !b || (a->result != "Success" && a->result != "Fault")) std::abort();
  if (a->result == "Fault" && a->type.empty()) std::abort();
}

}  // namespace fuzzbody
