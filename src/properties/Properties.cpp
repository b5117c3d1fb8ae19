/*
 * Turns the selection into property lists and keeps a matching set of style panels on screen
 * beside three tabs. setTargets stores the views, reads their elements into the four optional
 * lists and passes control to setDataProvider, which picks the tab, refreshes the panels and asks
 * for those to show. Tab presses and setDataProvider both end in request, which notes the wanted
 * set in waiting_ and swaps it in through a hide fade followed by a show fade. Lists are filled
 * before the panels refresh. clear bypasses the fades and restores the starting state at once.
 */
#include "properties/Properties.h"

#include "components/framework/Controls.h"
#include "model/KVDiagramModel.h"
#include "model/constants/Constants.h"
#include "model/namespaces/KVNamespace.h"
#include "platform/Clock.h"
#include "platform/ui/Tween.h"
#include "properties/ConnectorProperties.h"
#include "properties/PanelIcons.h"
#include "properties/PropertiesToolBar.h"
#include "properties/ShapeProperties.h"
#include "properties/StrokeProperties.h"
#include "properties/TextProperties.h"

#include <algorithm>

namespace properties {

using model::Constants;

namespace {
Properties* gProperties = nullptr;

const std::vector<std::string> kLineKeys = {"stroke", "stroke-width", "arrowStart", "arrowEnd", "name"};
const std::vector<std::string> kTextKeys = {"fontFamily", "fontSize", "color", "fontWeight",
                                            "fontStyle", "textDecoration", "textAlign"};
const std::vector<std::string> kStrokeKeys = {"stroke-width", "stroke"};
const std::vector<std::string> kShapeKeys = {"fill", "fill-opacity", "isGradientFill"};
}  // namespace

// One fade of a set of panels: a tween per panel, ended together.
struct Properties::Fade {
  std::vector<std::unique_ptr<platform::ui::Tween>> tweens;
  void end() {
    // Skips tweens that are no longer playing, since this runs from the first tween's end handler,
    // when others of the set may have finished already.
    for (auto& t : tweens)
      if (t->isPlaying()) t->end();
  }
  void stop() {
    for (auto& t : tweens) t->stop();
  }
};

const model::SingletonKey& Properties::key() {
  static const model::SingletonKey k;
  return k;
}

Properties& Properties::instance() {
  static Properties* bar = new Properties(key());
  return *bar;
}

bool Properties::exists() { return gProperties != nullptr; }

// mode_ is set before initialize() because createChildren hands it to the panels. setTargets and
// clear call initialize() again, so it has to tolerate repeated calls.
Properties::Properties(const model::SingletonKey& k) : mode_(Constants::STR_DEFAULT_MODE) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use Properties.instance");
  gProperties = this;
  setName("Properties");
  resize(100, 40);
  resetDefaults();
  registerPanelIcons();
  initialize();
}

Properties::~Properties() {
  stopFades();
  gProperties = nullptr;
}

ShapeProperties& Properties::shapePanel() const { return ShapeProperties::instance(); }
StrokeProperties& Properties::strokePanel() const { return StrokeProperties::instance(); }
ConnectorProperties& Properties::connectorPanel() const { return ConnectorProperties::instance(); }
TextProperties& Properties::textPanel() const { return TextProperties::instance(); }

void Properties::resetDefaults() {
  objDefaultShapeProperties = view::initialShapeProperties();
  objDefaultTextProperties = view::initialTextProperties();
  objDefaultConnectorProperties = view::initialConnectorProperties();
  objDefaultStrokeProperties = view::initialStrokeProperties();
}

void Properties::createChildren() {
  const char* names[] = {"Shape", "Connector", "Text"};
  const char* icons[] = {"shape_icon", "connector_icon", "text_icon"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new components::ToggleButton(this);
    b->setName(names[i]);
    b->setStyleName("PropMenuToggleButton");
    b->setIcon(panelIcon(icons[i], 32));
    b->resize(50, 40);
    addChild(b);
    tabs_[i] = b;
  }
  tabs_[0]->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { pressShape(); }, this);
  tabs_[1]->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { pressConnector(); }, this);
  tabs_[2]->addEventListener(components::ToggleButton::EVENT_CHANGE, [this](platform::Event&) { pressText(); }, this);
  // The panels start hidden, so shownSet() is empty at first and the first request skips the hide
  // fade.
  for (PropertyPanel* p : std::initializer_list<PropertyPanel*>{&shapePanel(), &strokePanel(), &connectorPanel(), &textPanel()}) {
    p->hide();
    addChild(p);
    p->hide();
    p->move(PANEL_X, 0);
    p->resize(p->width(), static_cast<int>(Constants::INT_MENU_PROP_BOX_HEIGHT));
    p->setMode(mode_);
  }
  setXY();
}

void Properties::updateDisplayList(double, double) {
  platform::Graphics& g = graphics();
  g.clear();
  g.lineStyle(1, 0x535353, 1);
  g.moveTo(150.5, 0);
  g.lineTo(150.5, 40);
  g.lineStyle(1, 0x262626, 1);
  g.moveTo(151.5, 0);
  g.lineTo(151.5, 40);
  g.noLine();
  update();
}

// Packs the visible tabs from the left; a hidden one takes no room. Three tabs of 50 sit at 0, 50
// and 100 and end at 150, just before the separator lines.
void Properties::setXY() {
  int x = 0;
  for (auto* b : tabs_) {
    if (!b || b->isHidden()) continue;
    b->move(x, 0);
    x += b->width();
  }
  fitWidth();
}

// Children outside a widget are not drawn, so the bar reaches as far as its panels do.
void Properties::fitWidth() {
  // 152 keeps the separator lines at 150.5 and 151.5 inside the bar when no panel is shown. A
  // visible panel at 160 that is 300 wide makes the bar 460 wide.
  int right = 152;
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) right = std::max(right, w->x() + w->width());
  if (right != width()) resize(right, 40);
}

void Properties::setMode(const std::string& mode) {
  mode_ = mode;
  for (PropertyPanel* p : std::initializer_list<PropertyPanel*>{&shapePanel(), &strokePanel(), &connectorPanel(), &textPanel()})
    p->setMode(mode);
}

// A null pointer selects default mode. An empty list still means property mode, with the four
// lists left unset.
void Properties::setTargets(const view::Views* targets) {
  initialize();
  if (targets)
    targets_ = *targets;
  else
    targets_.reset();
  // An unset list means that no selected element has that kind of property, which setDataProvider
  // and pressConnector test for. Leftover lists would bring up panels for the previous selection.
  arrLineProperties.reset();
  arrTextProperties.reset();
  arrStrokeProperties.reset();
  arrShapeProperties.reset();
  const bool has = targets != nullptr;
  if (targets) {
    setMode(Constants::STR_PROPERTY_MODE);
    std::vector<pugi::xml_node> elements;
    elements.reserve(targets->size());
    for (view::ElementView* v : *targets) elements.push_back(v->xmlData());
    const std::string firstId = elements.empty() ? std::string() : model::kv::id(elements.front());
    // Compares first ids alone, against dataIds_ before setDataProvider overwrites it. Going from
    // a, b to a, c counts as unchanged, so the open tab stays; going from a, b to b, a counts as
    // changed and the tab is chosen afresh.
    isTargetChanged = !(dataIds_ && !dataIds_->empty() && !elements.empty() && dataIds_->front() == firstId);
    for (const auto& e : elements) readElement(e);
    setDataProvider(&elements);
  } else {
    setMode(Constants::STR_DEFAULT_MODE);
    isTargetChanged = true;
    setDataProvider(nullptr);
  }
  // A selection is an object selection unless it is the page itself.
  const bool objects = has && !targets->empty() && targets->front()->id() != "Page";
  // The order matters: enableLockProperty ends in updateLockStatus, which can switch the edit
  // buttons again by lock state. enableAlignProperties counts targets_, which is already stored
  // above.
  PropertiesToolBar& bar = PropertiesToolBar::instance();
  bar.enableEditControlProperties(objects);
  bar.enableLockProperty(objects);
  bar.enableAlignProperties();
  bar.enableGroupControls();
}

void Properties::readElement(const pugi::xml_node& element) {
  const model::KVDiagramModel& m = model::KVDiagramModel::instance();
  const std::string name = element.attribute("name").as_string();
  // Creates the list on the first element that has the property, so a list can be shorter than the
  // selection: three elements of which two have text give two text records.
  auto add = [&](std::optional<ValueList>& list, const std::vector<std::string>& keys) {
    if (!list) list.emplace();
    list->push_back(readRecord(element, keys));
  };
  if (m.getAvailableProperty(name, "hasConnectorProp")) add(arrLineProperties, kLineKeys);
  if (m.getAvailableProperty(name, "hasTextProp")) add(arrTextProperties, kTextKeys);
  if (m.getAvailableProperty(name, "hasStrokeProp")) add(arrStrokeProperties, kStrokeKeys);
  if (m.getAvailableProperty(name, "hasShapeProp")) add(arrShapeProperties, kShapeKeys);
}

void Properties::setDataProvider(const std::vector<pugi::xml_node>* elements) {
  if (isTargetChanged) releaseTabs();
  if (elements) {
    dataIds_.emplace();
    for (const auto& e : *elements) dataIds_->push_back(model::kv::id(e));
    // Shape properties win the opening tab; the Connector tab is opened below just for a changed
    // target without them. When the target is unchanged, the values are refreshed but tab and
    // panels stay as the user left them.
    if (arrShapeProperties) {
      if (isTargetChanged) {
        shapeTab()->setEnabled(true);
        selectTab(0);
        request({&shapePanel()});
      }
      shapePanel().updateProperties();
    } else if (isTargetChanged) {
      shapeTab()->setEnabled(false);
    }
    if (arrTextProperties) textPanel().updateProperties();
    if (arrStrokeProperties) strokePanel().updateProperties();
    if (arrLineProperties) {
      if (isTargetChanged && !arrShapeProperties) {
        selectTab(1);
        strokePanel().move(PANEL_X, 0);
        placeConnectorBesideStroke();
        request({&strokePanel(), &connectorPanel()});
      }
      connectorPanel().updateProperties();
    }
  } else {
    dataIds_.reset();
    if (isTargetChanged) {
      shapeTab()->setEnabled(true);
      selectTab(0);
      request({&shapePanel()});
    }
    textPanel().updateProperties();
    connectorPanel().updateProperties();
    shapePanel().updateProperties();
    strokePanel().updateProperties();
  }
  setXY();
}

void Properties::releaseTabs() {
  for (auto* b : tabs_)
    if (b) b->setSelected(false);
}

void Properties::selectTab(int index) {
  if (tabs_[index]) tabs_[index]->setSelected(true);
}

void Properties::placeConnectorBesideStroke() {
  // A stroke panel at 160 that is 200 wide puts the connector panel at 365. The stroke panel has
  // to be in place first.
  connectorPanel().move(strokePanel().x() + strokePanel().width() + 5, 0);
}

void Properties::pressShape() {
  // Pressing a toggle that is already on would switch it off; releasing the tabs and selecting
  // this one again leaves it on.
  releaseTabs();
  selectTab(0);
  request({&shapePanel()});
}

void Properties::pressText() {
  releaseTabs();
  selectTab(2);
  request({&textPanel()});
}

void Properties::pressConnector() {
  releaseTabs();
  selectTab(1);
  // Default mode shows both panels, as there are no lists to consult. In property mode the lists
  // decide, and a connector panel without a stroke panel moves to the left edge, so the pair is
  // placed anew before it is shown together.
  if (mode_ == Constants::STR_DEFAULT_MODE) {
    strokePanel().move(PANEL_X, 0);
    placeConnectorBesideStroke();
    request({&strokePanel(), &connectorPanel()});
  } else if (arrStrokeProperties) {
    strokePanel().move(PANEL_X, 0);
    if (arrLineProperties) {
      placeConnectorBesideStroke();
      request({&strokePanel(), &connectorPanel()});
    } else {
      request({&strokePanel()});
    }
  } else if (arrLineProperties) {
    connectorPanel().move(PANEL_X, 0);
    request({&connectorPanel()});
  }
  // Needed here because request() returns early when the same panels are already up, although the
  // moves above may have changed how far they reach.
  fitWidth();
}

std::vector<PropertyPanel*> Properties::shownSet() const {
  // isHidden() reports the panel's own flag, so the answer holds even while the bar itself is not
  // on screen.
  auto shown = [](PropertyPanel& p) { return !p.isHidden(); };
  if (shown(shapePanel())) return {&shapePanel()};
  if (shown(strokePanel()) && shown(connectorPanel())) return {&strokePanel(), &connectorPanel()};
  if (shown(strokePanel())) return {&strokePanel()};
  if (shown(connectorPanel())) return {&connectorPanel()};
  if (shown(textPanel())) return {&textPanel()};
  return {};
}

void Properties::request(std::vector<PropertyPanel*> panels) {
  // Stored before any early return, so that a fade already running picks up the newest wish when
  // it ends.
  waiting_ = std::move(panels);
  const std::vector<PropertyPanel*> shown = shownSet();
  if (shown.empty()) {
    showWaiting();
    return;
  }
  // Stroke with connector is the one pair ever requested, so two sizes of 2 mean the same set.
  if (shown.size() == 2 && waiting_.size() == 2) return;
  if (shown.size() == 1 && waiting_.size() == 1 && shown.front() == waiting_.front()) return;
  if (hideFade_) return;  // its end shows the latest waiting panels
  hideFade_ = std::make_unique<Fade>();
  for (PropertyPanel* p : shown) {
    auto t = std::make_unique<platform::ui::Tween>(p);
    t->setDuration(FADE_MS);
    t->fade(1, 0);
    hideFade_->tweens.push_back(std::move(t));
  }
  // The first tween's end finishes the whole set. The shown panels are captured by value, while
  // waiting_ is read at the end: with Text up, pressing Connector and then Shape within the 300 ms
  // brings up Shape.
  hideFade_->tweens.front()->onEnd([this, shown] {
    if (hideFade_) hideFade_->end();
    for (PropertyPanel* p : shown) p->hide();
    // The fade is dropped after its handlers have run.
    std::shared_ptr<Fade> done(hideFade_.release());
    platform::Clock::instance().callLater([done] {});
    showWaiting();
  });
  for (auto& t : hideFade_->tweens) t->play();
}

void Properties::showWaiting() {
  if (showFade_) return;
  if (waiting_.empty()) return;
  showFade_ = std::make_unique<Fade>();
  for (PropertyPanel* p : waiting_) {
    // Made transparent before show(), or the panel would flash at full strength before its fade
    // begins.
    platform::ui::setAlpha(p, 0);
    p->show();
    auto t = std::make_unique<platform::ui::Tween>(p);
    t->setDuration(FADE_MS);
    t->fade(0, 1);
    showFade_->tweens.push_back(std::move(t));
  }
  // Comes after the show() calls because fitWidth() leaves hidden widgets out.
  fitWidth();
  showFade_->tweens.front()->onEnd([this] {
    if (showFade_) showFade_->end();
    std::shared_ptr<Fade> done(showFade_.release());
    platform::Clock::instance().callLater([done] {});
  });
  for (auto& t : showFade_->tweens) t->play();
}

void Properties::stopFades() {
  if (hideFade_) hideFade_->stop();
  if (showFade_) showFade_->stop();
  hideFade_.reset();
  showFade_.reset();
}

void Properties::clear() {
  initialize();
  // Fades stop first; a hide fade left running would later hide the shape panel shown below.
  stopFades();
  waiting_.clear();
  shapeTab()->setEnabled(true);
  releaseTabs();
  selectTab(0);
  shapePanel().show();
  // A fade stopped halfway leaves its panel partly transparent, so full opacity is put back on the
  // four panels.
  for (PropertyPanel* p : std::initializer_list<PropertyPanel*>{&shapePanel(), &strokePanel(), &connectorPanel(), &textPanel()})
    platform::ui::setAlpha(p, 1);
  strokePanel().hide();
  connectorPanel().hide();
  textPanel().hide();
  resetDefaults();
  fitWidth();
}

}  // namespace properties
