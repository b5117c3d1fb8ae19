// Cut, copy, paste and duplicate, and the clipboard they share.

#include "view/CanvasClipboard.h"

#include "view/Editor.h"

#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Text.h"
#include "view/EditorSupport.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformTool.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <unordered_map>

namespace view {

using namespace editor_support;
using model::Constants;

namespace {

// The system clipboard's in-process entry after a paste: the format is present, its content
// is the pasted list held by the canvas and is not serialised for other applications.
class InProcessClipboard : public QMimeData {
 public:
  QStringList formats() const override { return {platform::toQString(Constants::CLIPBOARD_CONTROLS_FORMAT)}; }
  bool hasFormat(const QString& f) const override {
    return f == platform::toQString(Constants::CLIPBOARD_CONTROLS_FORMAT);
  }
};

}  // namespace

CanvasClipboard::CanvasClipboard(Editor& canvas) : canvas_(canvas) {}

size_t CanvasClipboard::clipboardSize() const {
  if (!clipboard_) return 0;
  size_t n = 0;
  for (auto c = clipboard_->document_element().first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

void CanvasClipboard::clearClipBoard() {
  clipboard_.reset();
  boolClearClipBoard_ = true;
  if (auto* cb = QGuiApplication::clipboard()) cb->clear();
  if (auto* p = Properties::get()) p->enablePasteProperty(false);
}

void CanvasClipboard::writeSystemClipboard() {
  auto* cb = QGuiApplication::clipboard();
  if (!cb || !clipboard_) return;
  cb->clear();
  auto* mime = new QMimeData();
  std::string text = xml::serialize(clipboard_->document_element());
  mime->setData(platform::toQString(Constants::CLIPBOARD_CONTROLS_FORMAT),
                QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  cb->setMimeData(mime);
}

void CanvasClipboard::doCopy() {
  clearClipBoard();
  std::vector<pugi::xml_node> elements;
  TransformTool* frame = canvas_.transformTool();
  ConnectorSelector* handles = canvas_.connectorSelector();
  if (frame->targets())
    elements = frame->getTargetsXml();
  else if (handles->targets())
    elements = handles->getTargetsXml();
  else
    return;
  clipboard_ = std::make_unique<pugi::xml_document>();
  pugi::xml_node root = clipboard_->append_child("clipboard");
  for (pugi::xml_node e : elements) {
    pugi::xml_node c = root.append_copy(e);
    // A copy names the namespaces that it uses, so that its text stands on its own.
    if (!c.attribute("xmlns")) c.prepend_attribute("xmlns") = "http://www.w3.org/2000/svg";
    if (!c.attribute("xmlns:kv")) model::kv::declare(c);
  }
  boolClearClipBoard_ = false;
  writeSystemClipboard();
  if (auto* p = Properties::get()) p->enablePasteProperty(true);
}

void CanvasClipboard::doPaste() {
  if (clipboard_ && clipboard_->document_element().first_child()) {
    pugi::xml_node root = clipboard_->document_element();
    std::unordered_map<std::string, std::string> newIds;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
      std::string old = model::kv::id(e);
      std::string fresh = model_access::newId();
      model::kv::setId(e, fresh);
      if (attrText(e, "type") == Constants::STR_ASSET_SHAPE) newIds[old] = fresh;
      if (e.attribute(kAttrX) && e.attribute(kAttrY)) {
        xml::setAttr(e, kAttrX, attrNum(e, kAttrX) + 30);
        xml::setAttr(e, kAttrY, attrNum(e, kAttrY) + 30);
      }
    }
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
      if (attrText(e, "type") != Constants::STR_ASSET_CONNECTOR) continue;
      for (const char* end : {"startShapeID", "endShapeID"}) {
        std::string id = attrText(e, end);
        if (id.empty()) continue;
        auto it = newIds.find(id);
        xml::setAttr(e, end, it == newIds.end() ? std::string() : it->second);
      }
    }
    pugi::xml_document copies;
    std::vector<pugi::xml_node> list;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) list.push_back(copies.append_copy(e));
    canvas_.createShapes(list, true, true, true, false, true);
  }
  if (auto* cb = QGuiApplication::clipboard()) {
    cb->clear();
    if (clipboard_) cb->setMimeData(new InProcessClipboard());
  }
  if (boolClearClipBoard_) clearClipBoard();
}

void CanvasClipboard::doCut() {
  doCopy();
  canvas_.doDelete();
  boolClearClipBoard_ = true;
}

void CanvasClipboard::doDuplicate() {
  doCopy();
  boolClearClipBoard_ = true;
  doPaste();
}

}  // namespace view
