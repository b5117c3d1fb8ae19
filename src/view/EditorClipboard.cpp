// The edit commands: cut, copy, paste, duplicate, delete and lock, and the clipboard they share.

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

// ---- Commands -----------------------------------------------------------------------------

size_t Editor::clipboardSize() const {
  // No clipboard document counts as 0, the same as an empty one.
  if (!clipboard_) return 0;
  size_t n = 0;
  for (auto c = clipboard_->document_element().first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

// Empties the canvas's own clipboard and the system's together, and disables paste. It leaves
// boolClearClipBoard_ true, so code that fills the clipboard afterwards has to reset the flag, as
// doCopy does.
void Editor::clearClipBoard() {
  clipboard_.reset();
  boolClearClipBoard_ = true;
  if (auto* cb = QGuiApplication::clipboard()) cb->clear();
  if (auto* p = Properties::get()) p->enablePasteProperty(false);
}

void Editor::writeSystemClipboard() {
  auto* cb = QGuiApplication::clipboard();
  if (!cb || !clipboard_) return;
  cb->clear();
  // The clipboard takes ownership of the mime object in setMimeData, so it is not deleted here.
  auto* mime = new QMimeData();
  std::string text = xml::serialize(clipboard_->document_element());
  mime->setData(platform::toQString(Constants::CLIPBOARD_CONTROLS_FORMAT),
                QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  cb->setMimeData(mime);
}

// The old content goes before the selection is looked at, so copying with nothing selected leaves
// an empty clipboard and paste disabled. Targets of the transform tool take precedence over those
// of the connector selector.
void Editor::doCopy() {
  clearClipBoard();
  std::vector<pugi::xml_node> elements;
  if (transformTool_->targets())
    elements = transformTool_->getTargetsXml();
  else if (connectorSelector_->targets())
    elements = connectorSelector_->getTargetsXml();
  else
    return;
  clipboard_ = std::make_unique<pugi::xml_document>();
  pugi::xml_node root = clipboard_->append_child("clipboard");
  for (pugi::xml_node e : elements) {
    // The copy is deep and lives in the clipboard's own document, so later edits of the page
    // element do not reach it.
    pugi::xml_node c = root.append_copy(e);
    // A copy names the namespaces that it uses, so that its text stands on its own.
    if (!c.attribute("xmlns")) c.prepend_attribute("xmlns") = "http://www.w3.org/2000/svg";
    if (!c.attribute("xmlns:kv")) model::kv::declare(c);
  }
  // clearClipBoard has set this flag above; left true, it would make doPaste empty the clipboard
  // after a single paste.
  boolClearClipBoard_ = false;
  writeSystemClipboard();
  if (auto* p = Properties::get()) p->enablePasteProperty(true);
}

// Renews the ids, moves the elements and re-ties the connectors in the clipboard itself, then
// creates shapes from copies of the result. As the clipboard keeps these changes, repeated pastes
// step onward: an element copied at x 100 lands at 130, then at 160, each time with a new id.
void Editor::doPaste() {
  if (clipboard_ && clipboard_->document_element().first_child()) {
    pugi::xml_node root = clipboard_->document_element();
    std::unordered_map<std::string, std::string> newIds;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
      std::string old = model::kv::id(e);
      std::string fresh = model_access::newId();
      model::kv::setId(e, fresh);
      // Maps old ids to new ones for shapes alone, since the connector ends are looked up in it
      // below.
      if (attrText(e, "type") == Constants::STR_ASSET_SHAPE) newIds[old] = fresh;
      if (e.attribute(kAttrX) && e.attribute(kAttrY)) {
        xml::setAttr(e, kAttrX, attrNum(e, kAttrX) + 30);
        xml::setAttr(e, kAttrY, attrNum(e, kAttrY) + 30);
      }
    }
    // A second pass is needed because a connector can stand before its shape in the list; the map
    // is complete only once each element has its new id.
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
      if (attrText(e, "type") != Constants::STR_ASSET_CONNECTOR) continue;
      for (const char* end : {"startShapeID", "endShapeID"}) {
        std::string id = attrText(e, end);
        if (id.empty()) continue;
        auto it = newIds.find(id);
        // An end whose shape was not copied along is emptied, so that the pasted connector does
        // not stay tied to the original shape.
        xml::setAttr(e, end, it == newIds.end() ? std::string() : it->second);
      }
    }
    pugi::xml_document copies;
    std::vector<pugi::xml_node> list;
    // createShapes gets nodes of a separate document, and the clipboard keeps its own for the next
    // paste.
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) list.push_back(copies.append_copy(e));
    createShapes(list, true, true, true, false, true);
  }
  if (auto* cb = QGuiApplication::clipboard()) {
    cb->clear();
    if (clipboard_) cb->setMimeData(new InProcessClipboard());
  }
  // The flag is set after a cut or for a duplicate, whose content serves one paste. This has to
  // follow the block above, which has just put a new entry on the system clipboard.
  if (boolClearClipBoard_) clearClipBoard();
}

// Copying comes first because doDelete takes the selection away. The flag is set last because
// doCopy resets it.
void Editor::doCut() {
  doCopy();
  doDelete();
  boolClearClipBoard_ = true;
}

// The flag is set between the two calls: doCopy would reset it, and doPaste reads it at its end. A
// duplicate therefore leaves the clipboard empty and replaces whatever was copied before.
void Editor::doDuplicate() {
  doCopy();
  boolClearClipBoard_ = true;
  doPaste();
}

void Editor::doDelete() {
  if (auto* t = transformTool_->targets()) {
    // The ids are collected while the targets still exist; the tool is deactivated only after the
    // deletion.
    Ids ids = getSelectedAssetsID(*t);
    deleteShapes(xmlPage_, ids, true, true);
    transformTool_->deactivate();
  } else if (auto* c = connectorSelector_->targets()) {
    Ids ids = getSelectedAssetsID(*c);
    deleteShapes(xmlPage_, ids, true, true);
    connectorSelector_->deactivate();
  }
}

void Editor::doLock(bool lock) {
  const Views* targets = transformTool_->targets() ? transformTool_->targets() : connectorSelector_->targets();
  if (!targets || !Operations::get()) return;
  OperationPtr op = Operations::get()->lockShapes(getSelectedAssetsID(*targets), lock);
  // Both flags are set before doOperation, so that they hold when the operation runs.
  op->setUndoable(true);
  op->setCollaboration(true);
  op->doOperation();
}

}  // namespace view
