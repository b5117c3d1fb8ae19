/*
 * Carries out the edits of the canvas as objects that can be undone, repeated and sent to other
 * users. The factory set by registerOperations() builds them, and doOperation() changes views and
 * their XML elements together before it stores and publishes. Adding and deleting are undone
 * through the editor's delete and create calls; the other operations exchange their old and new
 * data and run doOperation() again. Operations keep element ids and look the views up on each run,
 * because a view may have been removed and made anew in between. Adding finishes later than the
 * rest, once the views report their creation.
 */
#include "operations/Operations.h"

#include "connectors/DrawConnector.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/namespaces/KVNamespace.h"
#include "operations/UndoRedoManager.h"
#include "operations/services/CollaborationServices.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"
#include "svg/DrawSVGShapes.h"
#include "view/Editor.h"
#include "view/GlueGeometry.h"
#include "view/ModelAccess.h"
#include "view/PageIndex.h"
#include "view/ViewAccess.h"
#include "view/transform/ConnectorSelector.h"
#include "view/transform/TransformOperations.h"
#include "view/transform/TransformTool.h"

#include <QGraphicsScene>

#include <unordered_map>
#include <unordered_set>

namespace operations {

namespace va = view::va;
namespace xml = platform::xml;
using platform::roundHalfUp;
using view::Editor;
using view::ElementView;

namespace {

std::string attr(pugi::xml_node e, const char* n) { return e.attribute(n).as_string(); }

platform::Value idsValue(const Ids& ids) {
  platform::Array a;
  for (const auto& id : ids) a.emplace_back(id);
  return a;
}

platform::Value boxValue(const std::optional<Box>& b) {
  // A missing box becomes an empty value instead of being dropped, so that entry i of the
  // published list still belongs to id i.
  if (!b) return {};
  platform::Record r;
  if (b->hasX) r["x"] = b->x;
  if (b->hasY) r["y"] = b->y;
  if (b->hasW) r["width"] = b->w;
  if (b->hasH) r["height"] = b->h;
  return r;
}

platform::Value boxesValue(const std::vector<std::optional<Box>>& list) {
  platform::Array a;
  for (const auto& b : list) a.push_back(boxValue(b));
  return a;
}

bool isInTree(pugi::xml_node node, pugi::xml_node root) {
  // The walk starts at the parent, so the root does not count as lying in its own tree, and an
  // empty node gives false.
  for (pugi::xml_node n = node.parent(); n; n = n.parent())
    if (n == root) return true;
  return false;
}

// Add operations waiting for their views' creation reports, found by view id; one
// listener on the canvas serves all of them.
class PendingAdds {
 public:
  static PendingAdds& instance() {
    static PendingAdds p;
    return p;
  }
  void wait(Editor& canvas, const std::string& id, std::shared_ptr<AddShapesOperation> op) {
    attach(canvas);
    // The map shares ownership, which keeps the operation alive between doOperation() and the last
    // creation report, even when nobody else holds it.
    pending_[id] = std::move(op);
  }
  void forget(const std::string& id) { pending_.erase(id); }

 private:
  void attach(Editor& canvas) {
    if (attached_) return;
    attached_ = true;
    canvas.addEventListener(model::KVDiagramEventConstants::EVENT_SHAPE_CREATED,
                                        [this](platform::Event& e) {
                                          auto* v = e.data().as<ElementView*>();
                                          if (!v) return;
                                          auto it = pending_.find(v->id());
                                          if (it == pending_.end()) return;
                                          // A copy, not a reference: onShapeCreated() calls
                                          // forget(), which erases this map entry while the
                                          // operation is still running.
                                          auto op = it->second;
                                          op->onShapeCreated(v);
                                        },
                                        this);
  }
  bool attached_ = false;
  std::unordered_map<std::string, std::shared_ptr<AddShapesOperation>> pending_;
};

// Set 0 is the connector or shape set, depending on the type, 1 the text set and any other number
// the stroke set. Without a properties service the initial values stand in.
Attributes defaultsFor(const std::string& type, int set) {
  auto* p = view::Properties::get();
  if (type == "connector") {
    if (set == 0) return p ? p->defaultConnectorProperties() : view::initialConnectorProperties();
  } else if (set == 0) {
    return p ? p->defaultShapeProperties() : view::initialShapeProperties();
  }
  if (set == 1) return p ? p->defaultTextProperties() : view::initialTextProperties();
  return p ? p->defaultStrokeProperties() : view::initialStrokeProperties();
}

void refit(Editor& ed, const Views& found) {
  // Only a connector on its own has the connector tool; several views, or none, go to the
  // transform tool.
  if (found.size() == 1 && found.front()->isConnectorView())
    ed.updateConnectorToolBounds();
  else
    ed.updateTransformToolBounds();
}

const char* kGlueAttributes[] = {"startShapeID", "endShapeID", "gluePositionStart",
                                 "gluePositionEnd", "glueStartPoint", "glueEndPoint"};

// Takes the map as the complete glue state of the connector, not as a list of changes. A name
// missing from it means that nothing is glued there: the shape id is set to an empty text and the
// attribute is removed, which is how undo frees an end that the edit had glued.
void applyGlue(ElementView* c, const Attributes& glue) {
  pugi::xml_node e = c->xmlData();
  auto value = [&](const char* n) {
    auto it = glue.find(n);
    return it == glue.end() ? std::string() : it->second;
  };
  connectors::DrawConnector* connector = va::asConnector(c);
  if (connector) {
    connector->setStartShapeID(value("startShapeID"));
    connector->setEndShapeID(value("endShapeID"));
  }
  for (const char* n : kGlueAttributes) {
    auto it = glue.find(n);
    if (it == glue.end())
      e.remove_attribute(n);
    else
      xml::setAttr(e, n, it->second);
  }
  if (!connector) return;
  if (glue.count("gluePositionStart")) connector->setGluePositionStart(value("gluePositionStart"));
  if (glue.count("gluePositionEnd")) connector->setGluePositionEnd(value("gluePositionEnd"));
}

// Builders registered with the canvas. The shell makes the canvas after the builders are
// registered, so each build hands over the canvas there is then.
class Factory : public view::OperationFactory {
 public:
  view::OperationPtr addShapes(const std::vector<pugi::xml_node>& elements, view::AddFlags flags) override {
    return std::make_shared<AddShapesOperation>(canvas(), elements, flags);
  }
  view::OperationPtr deleteShapes(pugi::xml_node page, const Ids& ids) override {
    return std::make_shared<DeleteShapesOperation>(canvas(), page, ids);
  }
  view::OperationPtr moveShapes(pugi::xml_node page, const Ids& ids, const std::vector<Box>& before,
                                const std::vector<std::optional<Box>>& after) override {
    return std::make_shared<MoveShapesOperation>(canvas(), page, ids, before, after);
  }
  view::OperationPtr scaleShapes(const Ids& ids, const std::vector<Box>& before,
                                 const std::vector<std::optional<Box>>& after,
                                 const std::optional<Attributes>& glueBefore,
                                 const std::optional<Attributes>& glueAfter) override {
    return std::make_shared<ScaleShapesOperation>(canvas(), ids, before, after, glueBefore, glueAfter);
  }
  view::OperationPtr textChange(const Ids& ids, const std::string& text) override {
    return std::make_shared<TextChangeOperation>(canvas(), ids, text);
  }
  view::OperationPtr lockShapes(const Ids& ids, bool lock) override {
    return std::make_shared<LockShapesOperation>(canvas(), ids, lock);
  }
  view::OperationPtr shapeChange(const Ids& ids, pugi::xml_node change, pugi::xml_node current) override {
    return std::make_shared<ShapeChangeOperation>(canvas(), ids, change, current);
  }
  void enablePropertiesUndoRedo() override { UndoRedoManager::instance().enablePropertiesUndoRedo(); }

 private:
  static Editor& canvas() { return Editor::instance(); }
};

}  // namespace

void registerOperations() {
  // The canvas side gets a bare pointer, so the factory is static and outlives each use; a second
  // call sets the same object again.
  static Factory factory;
  view::Operations::set(&factory);
}

// ---- Shared shape ---------------------------------------------------------------------

void IOperations::storeOperation() {
  // shared_from_this() needs an operation owned by a shared_ptr, as the factory makes them; one
  // built on the stack would throw here.
  if (isUndoable()) UndoRedoManager::instance().storeOperations(shared_from_this());
}

void IOperations::sendCollaboration() {
  if (!isCollaboration()) return;
  auto* c = Collaboration::get();
  if (!c || !c->boolVexaUpdate()) return;
  // payload() is called last because it may serialise whole elements, work that is wasted when
  // nobody receives the record.
  c->sendOperation(payload());
}

// ---- Add -------------------------------------------------------------------------------

AddShapesOperation::AddShapesOperation(Editor& canvas, std::vector<pugi::xml_node> elements, view::AddFlags flags)
    : CanvasOperation(canvas), arrShapesXml(std::move(elements)), isNew(flags.isNew), isDuplicate(flags.isDuplicate) {}

void AddShapesOperation::doOperation() {
  Editor& ed = canvas_;
  // Redo runs this method again on the same object, so the results of the earlier run are cleared
  // first.
  arrAddedShapesID.clear();
  intAddedShapeCount = 0;
  created_.clear();
  complete_ = false;
  pugi::xml_node page = ed.xmlPage();
  for (auto& element : arrShapesXml) {
    if (!element || !element.first_child()) continue;
    view::PageContainer* container = ed.getCurrentPage();
    model::kv::declare(element);
    // An existing id is kept, which lets an element that returns through redo be found under its
    // old id by later history entries.
    if (model::kv::id(element).empty()) model::kv::setId(element, view::model_access::newId());
    if (!container) continue;
    Attributes defaults;
    // Only a fresh element takes the current defaults, which overwrite attributes of the same
    // name. A duplicate brings its own styles, and redo() sets isDuplicate for just that reason.
    if (isNew && !isDuplicate) {
      std::string type = attr(element, "type");
      for (int set = 0; set < 3; ++set)
        for (const auto& [k, v] : defaultsFor(type, set)) {
          xml::setAttr(element, k.c_str(), v);
          defaults[k] = v;
        }
    }
    // New elements are copied even when they already lie in the page; others only when they come
    // from elsewhere. The loop variable is a reference, so arrShapesXml then points to the element
    // in the page, and payload() sends that one.
    if (page && (isNew || !isInTree(element, page))) element = page.append_copy(element);
    if (ElementView* v = ed.createShape(element, defaults)) created_.insert(v->id());
  }
  // With none of the three flags set there is nothing to select, store or publish later, so no
  // report is awaited.
  bool waits = isNew || isUndoable() || isCollaboration();
  if (created_.empty()) return;
  if (waits) {
    auto self = std::static_pointer_cast<AddShapesOperation>(shared_from_this());
    // A report is matched only after its id has been registered here, so the creation event has to
    // arrive after this loop and not from within createShape().
    for (const auto& id : created_) PendingAdds::instance().wait(canvas_, id, self);
  }
}

void AddShapesOperation::onShapeCreated(ElementView* v) {
  std::string id = v->id();
  // Reports for views of other operations and repeated reports for the same view are ignored;
  // otherwise the count could reach the total too early.
  if (!created_.count(id) || std::find(arrAddedShapesID.begin(), arrAddedShapesID.end(), id) != arrAddedShapesID.end())
    return;
  // forget() below gives up the map's share in this operation; keep holds the object until the
  // method returns.
  auto keep = shared_from_this();
  uiShape = v;
  arrAddedShapesID.push_back(id);
  ++intAddedShapeCount;
  PendingAdds::instance().forget(id);
  // The whole batch becomes one history entry and one message, written with the last report: of
  // three created views the first two only raise the count. The view that reported last is the one
  // selected.
  if (intAddedShapeCount == static_cast<int>(created_.size())) {
    complete_ = true;
    Editor& ed = canvas_;
    if (isNew) {
      Views one{uiShape};
      if (uiShape->isConnectorView())
        ed.showConnectorSelector(&one);
      else
        ed.showTransformTool(&one);
    }
    storeOperation();
    sendCollaboration();
  }
  if (isNew)
    if (auto* p = view::Properties::get()) p->enableLockProperty(true);
}

void AddShapesOperation::undo() {
  Editor& ed = canvas_;
  // Keep the elements as they are now, so that redo brings back the same objects.
  kept_ = std::make_unique<pugi::xml_document>();
  // These nodes belong to kept_, so the document has to live as long as arrShapesXml points into
  // it. Ids whose view is gone are left out.
  std::vector<pugi::xml_node> kept;
  for (const auto& id : arrAddedShapesID)
    if (ElementView* v = ed.viewById(id)) kept.push_back(kept_->append_copy(v->xmlData()));
  arrShapesXml = kept;
  ed.deleteShapes(ed.xmlPage(), arrAddedShapesID, false, true);
}

void AddShapesOperation::redo() {
  // The three flags steer the repeated run: it is not stored a second time, isNew has the kept
  // elements copied into the page and their reports awaited, and isDuplicate stops the defaults
  // from overwriting the styles they had at undo.
  setUndoable(false);
  isNew = true;
  isDuplicate = true;
  doOperation();
}

platform::Record AddShapesOperation::payload() const {
  platform::Array xmls;
  for (const auto& e : arrShapesXml) xmls.emplace_back(e ? xml::serialize(e) : std::string());
  return {{"name", "AddControlOperation"}, {"intPageNumber", intPageNumber}, {"arrShapesXml", xmls}};
}

// ---- Delete -----------------------------------------------------------------------------

DeleteShapesOperation::DeleteShapesOperation(Editor& canvas, pugi::xml_node, Ids ids)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)) {}

void DeleteShapesOperation::doOperation() {
  Editor& ed = canvas_;
  // The handles in arrShapesData point into data_, so both are emptied together.
  arrShapesData.clear();
  data_.reset();
  pugi::xml_node page = ed.xmlPage();
  const view::Views doomed = ed.getChildrenByID(arrShapesID);
  // A connector removed by this same delete keeps its glue, so that undo brings it back
  // glued to the shapes that come back with it.
  std::unordered_set<std::string> removed;
  for (ElementView* v : doomed) removed.insert(v->id());
  for (ElementView* v : doomed) {
    std::string id = v->id();
    pugi::xml_node element = v->xmlData();
    // The copy is taken before any change to the element, with its position, styles and glue as
    // they were; undo() builds from it.
    arrShapesData.push_back(data_.append_copy(element));
    bool connector = v->isConnectorView();
    // The connectors glued to it, bottom first, taken before it leaves the page's index.
    const view::Views glued = ed.pageIndex().connectorsOf(id);
    ed.forgetView(v);
    // Tear the view down before its element goes, so nothing reads a removed node.
    v->removeAllItems();
    v->setParentItem(nullptr);
    // Without a parent the item would stay in the scene as a top-level item, so it is taken out
    // explicitly. deleteLater() then puts off the destruction to the event loop, and the pointers
    // in doomed stay usable for the rest of this loop.
    if (v->scene()) v->scene()->removeItem(v);
    v->deleteLater();
    if (element.parent() == page) page.remove_child(element);
    for (ElementView* cv : glued) {
      pugi::xml_node child = cv->xmlData();
      if (attr(child, "type") != "connector" || removed.count(model::kv::id(child))) continue;
      connectors::DrawConnector* gluedView = va::asConnector(cv);
      if (!gluedView) continue;
      // Two separate tests, because both ends of a connector can be glued to the same shape. An
      // end glued to another shape keeps its id.
      if (attr(child, "startShapeID") == id) gluedView->setStartShapeID("");
      if (attr(child, "endShapeID") == id) gluedView->setEndShapeID("");
    }
    if (connector) {
      // The tool for this kind of view is emptied and switched off, since it may still be showing
      // the view just removed.
      ed.showConnectorSelector(nullptr);
      ed.connectorSelector()->deactivate();
    } else {
      ed.showTransformTool(nullptr);
      ed.transformTool()->deactivate();
    }
  }
  storeOperation();
  sendCollaboration();
}

void DeleteShapesOperation::undo() {
  // Redo deletes by the ids in arrShapesID, so the views made here must come back under their old
  // ids, which the copies carry.
  canvas_.createShapes(arrShapesData, false, true, true, false, true);
}

void DeleteShapesOperation::redo() {
  setUndoable(false);
  Editor& ed = canvas_;
  // Goes through the editor instead of doOperation(), so this object's copies stay as the first
  // delete took them and serve the next undo too.
  ed.deleteShapes(ed.xmlPage(), arrShapesID, false, true);
}

platform::Record DeleteShapesOperation::payload() const {
  return {{"name", "DeleteControlOperation"}, {"arrShapesID", idsValue(arrShapesID)}};
}

// ---- Move -------------------------------------------------------------------------------

MoveShapesOperation::MoveShapesOperation(Editor& canvas, pugi::xml_node page, Ids ids, std::vector<Box> prev,
                                         std::vector<std::optional<Box>> curr)
    : CanvasOperation(canvas), arrCurrMoveCoords(std::move(curr)), arrShapesID(std::move(ids)), xmlPage(page) {
  // The old boxes are wrapped as optionals so that both lists have the same type and undo() can
  // swap them.
  for (auto& b : prev) arrPrevMoveCoords.emplace_back(b);
}

void MoveShapesOperation::doOperation() {
  Editor& ed = canvas_;
  view::TransformOperations& engine = *ed.transformOps();
  arrShapes.clear();
  for (size_t i = 0; i < arrShapesID.size(); ++i) {
    ElementView* v = ed.viewById(arrShapesID[i]);
    if (!v) continue;
    arrShapes.push_back(v);
    // Entry i of the coordinates belongs to id i, and a missing view is skipped without shifting
    // the rest. A view without a new box stays where it is but still counts for the tool bounds.
    if (i >= arrCurrMoveCoords.size() || !arrCurrMoveCoords[i]) continue;
    const Box& b = *arrCurrMoveCoords[i];
    v->setX(b.x);
    v->setY(b.y);
    if (v->isConnectorView()) {
      // A connector moves as a whole, with the extent it had when the drag began (a shape
      // of the same move may have re-glued it already), and then puts its glued ends back
      // onto their glue points: an end glued to a shape that stayed keeps to it. Undo takes
      // back the whole box, the stretch included.
      const auto& prev = i < arrPrevMoveCoords.size() ? arrPrevMoveCoords[i] : std::nullopt;
      // The size comes from the new box, else from the old one, else from the view. A drag to (40,
      // 10) that gives no size, from an old box of 100 by 50, yields 40, 10, 100, 50.
      double w = b.hasW ? b.w : prev && prev->hasW ? prev->w : v->boxWidth();
      double h = b.hasH ? b.h : prev && prev->hasH ? prev->h : v->boxHeight();
      v->setBoxWithoutRedraw(Box::full(b.x, b.y, w, h));
      engine.reglueConnector(v);
    } else {
      v->setBoxWithoutRedraw(Box::full(b.x, b.y, v->boxWidth(), v->boxHeight()));
    }
    // Called after the new box is set, so that connectors glued to the shape are brought to its
    // new place.
    if (v->isShapeView()) engine.checkIfShapeHasConnectors(v);
  }
  refit(ed, arrShapes);
  storeOperation();
  sendCollaboration();
}

void MoveShapesOperation::undo() {
  setUndoable(false);
  // After the swap the old places are the target, so payload() describes the undo as an ordinary
  // move and other users can apply it like one. A second swap restores the first order, which is
  // why redo() is the same call.
  std::swap(arrCurrMoveCoords, arrPrevMoveCoords);
  doOperation();
}

void MoveShapesOperation::redo() { undo(); }

platform::Record MoveShapesOperation::payload() const {
  return {{"name", "MoveOperation"},
          {"arrShapesID", idsValue(arrShapesID)},
          {"arrCurrMoveCoords", boxesValue(arrCurrMoveCoords)},
          {"arrPrevMoveCoords", boxesValue(arrPrevMoveCoords)}};
}

// ---- Resize -----------------------------------------------------------------------------

ScaleShapesOperation::ScaleShapesOperation(Editor& canvas, Ids ids, std::vector<Box> prev,
                                           std::vector<std::optional<Box>> curr, std::optional<Attributes> before,
                                           std::optional<Attributes> after)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)), arrCurrScaleCoords(std::move(curr)), glueBefore(std::move(before)),
      glueAfter(std::move(after)) {
  for (auto& b : prev) arrPrevScaleCoords.emplace_back(b);
}

void ScaleShapesOperation::doOperation() {
  Editor& ed = canvas_;
  view::TransformOperations& engine = *ed.transformOps();
  arrShapes = ed.getChildrenByID(arrShapesID);
  if (!arrShapes.empty()) {
    if (ed.getCurrentAssetType(&arrShapes) != "connector") {
      for (size_t i = 0; i < arrShapesID.size(); ++i) {
        ElementView* v = ed.viewById(arrShapesID[i]);
        if (!v || i >= arrCurrScaleCoords.size() || !arrCurrScaleCoords[i]) continue;
        const Box& b = *arrCurrScaleCoords[i];
        if (v->isConnectorView()) {
          pugi::xml_node e = v->xmlData();
          // A connector glued at both ends takes no box of its own here; the shapes it hangs on
          // bring it along when they are resized.
          if (!attr(e, "startShapeID").empty() && !attr(e, "endShapeID").empty()) continue;
        }
        v->setBox(b);
        if (v->isShapeView()) {
          const auto& prev = i < arrPrevScaleCoords.size() ? arrPrevScaleCoords[i] : std::nullopt;
          // Runs after setBox(), when the view knows only its new size, so the old width and
          // height are passed along.
          if (prev) ed.refreshConnector(v, prev->w, prev->h);
          engine.checkIfShapeHasConnectors(v);
        }
      }
    } else {
      ElementView* c = arrShapes.front();
      // The glue is optional on two levels: no map leaves it untouched, while an empty map frees
      // both ends. It is applied before the box, which is therefore set last.
      if (glueAfter) applyGlue(c, *glueAfter);
      if (!arrCurrScaleCoords.empty() && arrCurrScaleCoords.front()) c->setBox(*arrCurrScaleCoords.front());
      ed.setConnectorSelected(false);
    }
  }
  refit(ed, arrShapes);
  storeOperation();
  sendCollaboration();
}

void ScaleShapesOperation::swap() {
  setUndoable(false);
  // Boxes and glue are swapped together, since each pair describes the same moment; swapping one
  // alone would put an old box on a connector with new glue.
  std::swap(arrCurrScaleCoords, arrPrevScaleCoords);
  std::swap(glueBefore, glueAfter);
}

void ScaleShapesOperation::undo() {
  swap();
  doOperation();
}

void ScaleShapesOperation::redo() { undo(); }

platform::Record ScaleShapesOperation::payload() const {
  return {{"name", "ScaleOperation"},
          {"arrShapesID", idsValue(arrShapesID)},
          {"arrCurrScaleCoords", boxesValue(arrCurrScaleCoords)},
          {"arrPrevScaleCoords", boxesValue(arrPrevScaleCoords)}};
}

// ---- Align ------------------------------------------------------------------------------

AlignPropertyChangeOperation::AlignPropertyChangeOperation(Editor& canvas, Ids ids, std::vector<AlignChange> changes)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)), arrChangedProperties(std::move(changes)) {}

void AlignPropertyChangeOperation::doOperation() {
  Editor& ed = canvas_;
  // Starts as a copy so that property names and positions match entry by entry; the values are
  // then overwritten with those the views have now. Entries without a view keep the requested
  // value.
  arrExistingProperties = arrChangedProperties;
  arrShapes.clear();
  for (size_t i = 0; i < arrShapesID.size() && i < arrChangedProperties.size(); ++i) {
    ElementView* v = ed.viewById(arrShapesID[i]);
    if (!v) continue;
    arrShapes.push_back(v);
    const AlignChange& c = arrChangedProperties[i];
    if (c.property == "x")
      arrExistingProperties[i].value = v->x();
    else if (c.property == "y")
      arrExistingProperties[i].value = v->y();
    else if (c.property == "width")
      arrExistingProperties[i].value = v->boxWidth();
    else if (c.property == "height")
      arrExistingProperties[i].value = v->boxHeight();
    // Positions land on whole numbers: a requested 10.5 is set as 11.
    double value = roundHalfUp(c.value);
    bool isShape = v->getType() == "shape", isConnector = v->getType() == "connector";
    if (!isShape && !isConnector) continue;
    if (c.property == "x") {
      // A shape gets only its position and keeps its size; a connector is given its full box, with
      // the present width and height filled in.
      if (isShape)
        v->setBox(Box::position(value, v->y()));
      else
        v->setBox(Box::full(value, v->y(), v->boxWidth(), v->boxHeight()));
    } else if (c.property == "y") {
      if (isShape)
        v->setBox(Box::position(v->x(), value));
      else
        v->setBox(Box::full(v->x(), value, v->boxWidth(), v->boxHeight()));
    }
    if (isShape) ed.transformOps()->checkIfShapeHasConnectors(v);
  }
  refit(ed, arrShapes);
  storeOperation();
  sendCollaboration();
}

void AlignPropertyChangeOperation::undo() {
  setUndoable(false);
  // doOperation() records the present values while it sets the old ones, so the lists change roles
  // with each run. For x moved from 10 to 50, undo sets 10 and records 50, and redo() then sets 50
  // through the same call.
  arrChangedProperties = arrExistingProperties;
  doOperation();
}

void AlignPropertyChangeOperation::redo() { undo(); }

platform::Record AlignPropertyChangeOperation::payload() const {
  platform::Array changes;
  for (const auto& c : arrChangedProperties) changes.emplace_back(platform::Record{{"property", c.property}, {"value", c.value}});
  // Carries the same record name as a property change; the entries differ by their key, "property"
  // here and "prop" there.
  return {{"name", "PropertyChangeOperation"}, {"arrShapesID", idsValue(arrShapesID)}, {"arrChangedProperties", changes}};
}

// ---- Property change ---------------------------------------------------------------------

PropertyChangeOperation::PropertyChangeOperation(Editor& canvas, std::optional<Ids> ids,
                                                 std::vector<PropertyChange> changes,
                                                 std::optional<std::string> styleType)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)), arrChangedProperties(std::move(changes)), strStyleType(std::move(styleType)) {}

void PropertyChangeOperation::doOperation() {
  // Without a list of ids nothing happens at all: no change, no history entry and no message.
  if (!arrShapesID) return;
  Editor& ed = canvas_;
  arrExistingProperties = arrChangedProperties;
  const std::string style = strStyleType.value_or("");
  for (size_t i = 0; i < arrShapesID->size() && i < arrChangedProperties.size(); ++i) {
    ElementView* v = ed.viewById((*arrShapesID)[i]);
    if (!v) continue;
    const PropertyChange& c = arrChangedProperties[i];
    // Has to be read before one of the setters below replaces the value, as undo has no other
    // source for it.
    arrExistingProperties[i].value = v->getKVProperty(c.prop);
    // The style type picks the setter first, and the property name counts only when no listed type
    // matches. Stroke and stroke-width of a shape then go to the fill setter with their own name
    // as the style; for a connector they are set as plain properties.
    if (style == "text") {
      v->setKVTextProperty(c.prop, c.value);
    } else if (style == "fill" || style == "fill-opacity" || style == "stroke-opacity" || style == "gradientFill" ||
               style == "stop-opacity" || style == "strokeAlpha") {
      v->setKVFillProperty(c.prop, c.value, style);
    } else if ((c.prop == "stroke" || c.prop == "stroke-width") && v->isShapeView()) {
      v->setKVFillProperty(c.prop, c.value, c.prop);
    } else {
      v->setKVProperty(c.prop, c.value);
    }
  }
  ed.updateToolProperties();
  ed.updateTransformToolBounds();
  storeOperation();
  sendCollaboration();
}

void PropertyChangeOperation::undo() {
  setUndoable(false);
  // The style type is not swapped, so the old value goes back through the same setter that brought
  // the new one.
  arrChangedProperties = arrExistingProperties;
  doOperation();
}

void PropertyChangeOperation::redo() { undo(); }

platform::Record PropertyChangeOperation::payload() const {
  platform::Array changes;
  for (const auto& c : arrChangedProperties) changes.emplace_back(platform::Record{{"prop", c.prop}, {"value", c.value}});
  return {{"name", "PropertyChangeOperation"},
          {"arrShapesID", arrShapesID ? idsValue(*arrShapesID) : platform::Value()},
          {"arrChangedProperties", changes}};
}

// ---- Label -------------------------------------------------------------------------------

TextChangeOperation::TextChangeOperation(Editor& canvas, Ids ids, std::string text)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)), strChange(std::move(text)) {}

void TextChangeOperation::doOperation() {
  Editor& ed = canvas_;
  for (const auto& id : arrShapesID) {
    ElementView* v = ed.viewById(id);
    if (!v) continue;
    pugi::xml_node e = v->xmlData();
    pugi::xml_node label;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
      if (model::kv::localName(c) == "labeltext") {
        label = c;
        break;
      }
    // The text is copied out before the element holding it is removed; undo() puts this copy back.
    strExisting = label ? label.text().get() : "";
    if (label) e.remove_child(label);
    // An empty text leaves no labeltext element behind, so a cleared label looks the same in the
    // XML as one that was never set.
    if (!strChange.empty()) e.append_child("labeltext").append_child(pugi::node_pcdata).set_value(strChange.c_str());
    v->updateText(strChange);
  }
  ed.updateToolProperties();
  storeOperation();
  sendCollaboration();
}

void TextChangeOperation::undo() {
  setUndoable(false);
  strChange = strExisting;
  doOperation();
}

void TextChangeOperation::redo() { undo(); }

platform::Record TextChangeOperation::payload() const {
  return {{"name", "TextChangeOperation"}, {"arrShapesID", idsValue(arrShapesID)}, {"strChange", strChange}};
}

// ---- Lock --------------------------------------------------------------------------------

LockShapesOperation::LockShapesOperation(Editor& canvas, Ids ids, bool lock)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)), boolLock(lock) {}

void LockShapesOperation::doOperation() {
  Editor& ed = canvas_;
  arrShapes = ed.getChildrenByID(arrShapesID);
  for (ElementView* v : arrShapes) {
    // Only views of type "shape" carry the lock; others in the list are passed over but still go
    // to the transform tool below.
    if (v->getType() != "shape") continue;
    pugi::xml_node e = v->xmlData();
    e.remove_attribute("isLocked");
    // Written as the words "true" and "false", after removing the old attribute so that the
    // element holds just one.
    e.append_attribute("isLocked") = boolLock ? "true" : "false";
    ed.pageIndex().touch(v);
    if (auto* p = view::Properties::get()) p->updateLockStatus();
  }
  ed.showTransformTool(&arrShapes);
  storeOperation();
  sendCollaboration();
}

void LockShapesOperation::undo() {
  setUndoable(false);
  boolLock = !boolLock;
  doOperation();
}

void LockShapesOperation::redo() { undo(); }

platform::Record LockShapesOperation::payload() const {
  return {{"name", "LockControlOperation"}, {"arrShapesID", idsValue(arrShapesID)}, {"boolLock", boolLock}};
}

// ---- Shape replace -------------------------------------------------------------------------

const std::vector<std::string>& ShapeChangeOperation::arrProperties() {
  // These styles are carried over from the replacement element. One that it lacks is written as an
  // empty text, so the old value does not linger.
  static const std::vector<std::string> p{"fill",       "fill-opacity",   "isGradientFill", "stroke",
                                          "stroke-width", "fontWeight",   "fontStyle",      "textDecoration",
                                          "color",      "fontSize",       "textAlign"};
  return p;
}

ShapeChangeOperation::ShapeChangeOperation(Editor& canvas, Ids ids, pugi::xml_node change, pugi::xml_node existing)
    : CanvasOperation(canvas), arrShapesID(std::move(ids)),
      change_(std::make_unique<pugi::xml_document>()),
      existing_(std::make_unique<pugi::xml_document>()) {
  // Both descriptions are copied into documents of their own, because doOperation() edits the live
  // element and the caller's nodes may be gone by the time of an undo.
  change_->append_copy(change);
  existing_->append_copy(existing);
}

void ShapeChangeOperation::doOperation() {
  Editor& ed = canvas_;
  pugi::xml_node change = xmlChange();
  for (const auto& id : arrShapesID) {
    ElementView* v = ed.viewById(id);
    if (!v) continue;
    pugi::xml_node e = v->xmlData();
    ed.pageIndex().touch(v);
    xml::setAttr(e, "name", attr(change, "name"));
    xml::setAttr(e, "gluepoints", attr(change, "gluepoints"));
    xml::setAttr(e, "width", attr(change, "width"));
    xml::setAttr(e, "height", attr(change, "height"));
    Attributes styles;
    for (const auto& p : arrProperties()) {
      xml::setAttr(e, p.c_str(), attr(change, p.c_str()));
      styles[p] = attr(change, p.c_str());
    }
    std::vector<pugi::xml_node> children;
    // The label is left out of the replaced children, so a shape keeps its own text when its form
    // changes.
    for (pugi::xml_node c = change.first_child(); c; c = c.next_sibling())
      if (model::kv::localName(c) != "labeltext") children.push_back(c);
    v->updateXMLChildren(children);
    // Comes after the gluepoints attribute and the children have been replaced, so the points are
    // made from the new form.
    if (auto* shape = va::asShape(v)) shape->createShapeGluePoints();
    v->applyEditorSelectionStyles(platform::Record(styles.begin(), styles.end()));
    v->setBox(Box::full(roundHalfUp(view::glue::num(attr(change, "x"))), roundHalfUp(view::glue::num(attr(change, "y"))),
                        view::glue::num(attr(change, "width")), view::glue::num(attr(change, "height"))));
    // Waits until glue points and box are both in place, because the connectors are attached to
    // where the points lie now.
    ed.transformOps()->checkIfShapeHasConnectors(v, true);
    ed.transformTool()->checkGluePoints();
  }
  storeOperation();
  sendCollaboration();
}

void ShapeChangeOperation::swap() {
  setUndoable(false);
  // Only the ownership of the two documents changes hands, no node is copied; the next
  // doOperation() applies the former description.
  std::swap(change_, existing_);
}

void ShapeChangeOperation::undo() {
  swap();
  doOperation();
}

void ShapeChangeOperation::redo() { undo(); }

platform::Record ShapeChangeOperation::payload() const {
  return {{"name", "ShapeChangeOperation"}, {"arrShapesID", idsValue(arrShapesID)}, {"xmlChange", xml::serialize(xmlChange())}};
}

}  // namespace operations
