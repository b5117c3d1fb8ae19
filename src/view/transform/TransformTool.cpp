/*
 * Draws and tracks the canvas's selection frame, a single object that make() creates and
 * instance() hands out. setTargets() drives the rest: it takes editing away from the old targets,
 * stores the new list, has updateBounds() measure it, then refreshes the handle and glue buttons
 * and grants editing if permitted. updateBounds() also decides the lock state that resize() and
 * checkGluePoints() read, so it has to run before them. The handle and buttons are created on
 * first need and afterwards hidden or reused.
 */
#include "view/transform/TransformTool.h"

#include "model/GluePoints.h"
#include "model/services/ShellServices.h"
#include "platform/NumberText.h"
#include "view/Editor.h"
#include "view/GlueGeometry.h"
#include "view/ModelAccess.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace view {

namespace {

// An existing shell's answer is final. Without one, a missing Permission counts as allowed, but a
// document must still be open.
bool editPermission() {
  if (auto* shell = Shell::get()) return shell->isEditPermission();
  bool edit = Permission::get() ? Permission::get()->isEdit() : true;
  return edit && model_access::isDocOpen();
}

void drawGlueButton(DrawItem* b) {
  auto& g = b->graphics();
  g.clear();
  g.lineStyle(1, 0x3466BE, 1);
  g.beginFill(0x88B2F5, 1);
  g.drawCircle(0, 0, 8);
  g.endFill();
  b->graphicsChanged();
}

}  // namespace

const model::SingletonKey& TransformTool::key() {
  static const model::SingletonKey k;
  return k;
}

namespace {
TransformTool* gTool = nullptr;
}

TransformTool& TransformTool::instance() {
  if (!gTool) throw std::logic_error("The canvas has not made its selection frame yet");
  return *gTool;
}

// Only the first call uses its canvas; later calls return the existing tool and ignore the
// argument.
TransformTool& TransformTool::make(Editor& canvas) {
  if (!gTool) gTool = new TransformTool(key(), canvas);
  return *gTool;
}

TransformTool::TransformTool(const model::SingletonKey& k, Editor& canvas) : DrawItem("TransformTool"), canvas_(canvas) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use TransformTool.instance");
}

// With no target list the stored flag keeps its old value, because the return comes before the
// assignment.
void TransformTool::setTargetsEditable(bool editable) {
  if (!targets_) return;
  isTargetsEditable_ = editable;
  for (auto* v : *targets_) v->setIsEditable(editable);
}

bool TransformTool::letGo(const ElementView* v) {
  if (!targets_) return false;
  auto it = std::find(targets_->begin(), targets_->end(), v);
  if (it == targets_->end()) return false;
  // The list stays set even when its last entry goes, so targets() then returns an empty list
  // rather than null.
  targets_->erase(it);
  return true;
}

void TransformTool::setTargets(const Views* targets) {
  // Must run before the list is replaced, or the outgoing views would stay editable.
  setTargetsEditable(false);
  isTargetLocked_ = false;
  targetsID_.clear();
  if (targets)
    targets_ = *targets;
  else
    targets_.reset();
  isSingleTarget_ = targets_ && targets_->size() == 1;
  if (!targets_) {
    if (btnScaleBottomRight_) btnScaleBottomRight_->setVisible(false);
    if (glueButtonSprite_) glueButtonSprite_->setVisible(false);
    return;
  }
  updateBounds();
  if (btnScaleBottomRight_) btnScaleBottomRight_->setVisible(true);
  if (!isTargetLocked_) {
    if (!btnScaleBottomRight_) {
      btnScaleBottomRight_ = new DrawItem(QString::fromStdString(SCALE_BOTTOM_RIGHT), this);
      auto& g = btnScaleBottomRight_->graphics();
      g.lineStyle(1, 0x5EBC3A, 1);
      g.beginFill(0x94E774, 1);
      g.drawRoundRect(-10, -10, 20, 20, 6);
      g.endFill();
      g.lineStyle(2, 0xFFFFFF, 1);
      g.moveTo(-5, 4);
      g.lineTo(4, 4);
      g.lineTo(4, -5);
      btnScaleBottomRight_->graphicsChanged();
    }
    btnScaleBottomRight_->setVisible(true);
    checkGluePoints();
  } else {
    if (btnScaleBottomRight_) btnScaleBottomRight_->setVisible(false);
    if (glueButtonSprite_) glueButtonSprite_->setVisible(false);
  }
  // updateBounds() already called this, but a handle created just above did not exist then and
  // still needs its position.
  resize();
  setTargetsEditable(editPermission());
}

void TransformTool::updateBounds() {
  if (!targets_) return;
  double z = canvas_.zoomPage();
  auto o = canvas_.pagePosition();
  // Only a lone target can give the locked look; a selection of several never does.
  isTargetLocked_ = targets_->size() == 1 && canvas_.isTargetLocked(targets_->front());
  targetsID_.clear();
  QRectF u;
  bool any = false;
  for (auto* v : *targets_) {
    targetsID_.push_back(v->id());
    pugi::xml_node e = v->xmlData();
    // Every target adds its box, whatever its label flags (hasText) say: a frame that left
    // a target out would sit at the page origin for it.
    if (!e) continue;
    // An absent or empty actual value falls back to the plain attribute, so a shape without
    // actualW is measured by its width.
    auto pick = [&](const char* actual, const char* plain) {
      std::string a = e.attribute(actual).as_string();
      return glue::num(a.empty() ? e.attribute(plain).as_string() : a);
    };
    glue::unite(u, any,
                glue::elementBox(pick("actualX", "x"), pick("actualY", "y"), pick("actualW", "width"),
                                 pick("actualH", "height")));
  }
  if (!any) u = QRectF();
  double left = platform::roundHalfUp(o.x + u.x() * z);
  double top = o.y + platform::roundHalfUp(u.y() * z);
  // Rounds the far edge with the page offset included, then takes the offset off: offset 0.4,
  // width 100 and zoom 1.5 give 150 - 0.4 = 149.6. An empty list is tested first because the same
  // sum would leave -0.4 instead of 0.
  width_ = targets_->empty() ? 0 : platform::roundHalfUp(o.x + u.width() * z) - o.x;
  height_ = targets_->empty() ? 0 : platform::roundHalfUp(o.y + u.height() * z) - o.y;
  setPos(left, top);
  resize();
}

void TransformTool::resize() {
  auto& g = graphics();
  g.clear();
  g.lineStyle(3, isTargetLocked_ ? 0xACACAC : 0x94E774, 1);
  // The outline stands outside the box: for a width of 100 it runs from -5 to 104.
  g.drawRect(-5, -5, width_ + 9, height_ + 9);
  graphicsChanged();
  if (btnScaleBottomRight_) btnScaleBottomRight_->setPos(platform::roundHalfUp(width_), platform::roundHalfUp(height_));
}

void TransformTool::checkGluePoints() {
  if (!targets_ || targets_->size() != 1 || targets_->front()->getType() != "shape" || isTargetLocked_) {
    if (glueButtonSprite_) glueButtonSprite_->setVisible(false);
    return;
  }
  std::vector<model::GluePoint> points =
      model::readGluePoints(targets_->front()->xmlData().attribute("gluepoints").value());
  if (!glueButtonSprite_) {
    glueButtonSprite_ = new DrawItem("glueButtonSprite", this);
    glueButtonSprite_->setTouchable(false);
  }
  glueButtonSprite_->setVisible(true);
  // Surplus buttons go from the front and the rest move down an index, which is harmless because
  // the loop below positions them again.
  while (glueButtons_.size() > points.size()) {
    delete glueButtons_.front();
    glueButtons_.erase(glueButtons_.begin());
  }
  double z = canvas_.zoomPage();
  for (size_t i = 0; i < points.size(); ++i) {
    if (i >= glueButtons_.size()) {
      auto* b = new DrawItem("glueButton", glueButtonSprite_);
      drawGlueButton(b);
      glueButtons_.push_back(b);
    }
    // Rounding happens in page units, before the zoom: 10.6 at zoom 2 lands at 22, not 21.
    double x = platform::roundHalfUp(points[i].x), y = platform::roundHalfUp(points[i].y);
    // A point that is not a number leaves its button where it stands.
    if (std::isfinite(x) && std::isfinite(y)) glueButtons_[i]->setPos(x * z, y * z);
  }
}

// Returns the index of the first match, so 0 is a hit and callers must compare with -1.
int TransformTool::isTargetSelected(const std::string& name) const {
  if (!targets_) return -1;
  for (size_t i = 0; i < targets_->size(); ++i)
    if (((*targets_)[i])->id() == name) return static_cast<int>(i);
  return -1;
}

bool TransformTool::isTargetTextEdit() const {
  if (!targets_ || targets_->empty() || !scene()) return false;
  QGraphicsItem* focus = scene()->focusItem();
  auto* text = dynamic_cast<QGraphicsTextItem*>(focus);
  // The cast yields null when nothing, or something other than a text item, has focus. The flag
  // test groups first, as & binds tighter than &&.
  return text && text->textInteractionFlags() & Qt::TextEditable;
}

std::vector<pugi::xml_node> TransformTool::getTargetsXml() const {
  std::vector<pugi::xml_node> out;
  if (!targets_) return out;
  // Keeps one entry per target in selection order, including empty nodes, which updateBounds()
  // skips.
  for (auto* v : *targets_) out.push_back(v->xmlData());
  return out;
}

}  // namespace view
