/*
 * Paints the menu bar, hosts the properties bar in it, and turns the three view menu buttons into
 * shell commands. The bar is one shared instance; setPropertiesBar plugs the panel in and each
 * drawing puts it back at the top left. The view menu makes its buttons in createChildren,
 * addEvents and removeEvents connect and disconnect them, and a click reaches press with the
 * button's name, which picks the command.
 */
#include "control/MainMenu.h"

#include "control/CreateLayout.h"
#include "model/events/UIEvent.h"
#include "platform/Text.h"

#include "components/framework/Controls.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <stdexcept>

namespace control {

struct MainMenu::Key {};

namespace {
const MainMenu::Key* menuKey() {
  static const MainMenu::Key k{};
  return &k;
}
}  // namespace

MainMenu& MainMenu::instance() {
  // Held by a plain pointer, so no static destructor deletes a widget at program exit, when the
  // QApplication may already be gone.
  static MainMenu* menu = new MainMenu(menuKey());
  return *menu;
}

MainMenu::MainMenu(const Key* key) {
  if (key != menuKey()) throw std::logic_error("Invalid Singleton access.  Use MainMenu.instance");
  setName("MainMenu");
  resize(100, 40);
}

void MainMenu::setPropertiesBar(QWidget* bar) {
  properties_ = bar;
  if (bar) {
    bar->setParent(this);
    bar->move(0, 0);
    bar->show();
  }
  invalidateDisplayList();
}

void MainMenu::updateDisplayList(double width, double) {
  graphics().clear();
  platform::GradientStyle g;
  g.colors = {0x454545, 0x2E2E2E};
  g.alphas = {1, 1};
  g.ratios = {0, 255};
  g.matrix = platform::Matrix::gradientBox(width, 40, 1.5707963267948966, 0, 0);
  graphics().beginGradientFill(g);
  graphics().drawRect(0, 0, width, 40);
  graphics().endFill();
  graphics().lineStyle(1, 0x505050, 1);
  graphics().moveTo(0, 40);
  graphics().lineTo(width, 40);
  graphics().lineStyle(0, 0, 0);
  if (properties_) properties_->move(0, 0);
  update();
}

PopupViewMenu::PopupViewMenu(QWidget* parent) : UIComponent(parent) { setName("PopupViewMenu"); }

namespace {
// One of the application's own interface icons, drawn at 32 x 32.
QImage menuIcon(const char* file) {
  QSvgRenderer svg(QDir(platform::paths::applicationFolder()).filePath(QStringLiteral("assets/icons/ui/") + file));
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; the fill also makes a missing or unreadable SVG come out as
  // a blank icon.
  image.fill(Qt::transparent);
  if (svg.isValid()) {
    QPainter p(&image);
    svg.render(&p);
  }
  return image;
}
}  // namespace

void PopupViewMenu::createChildren() {
  const std::pair<const char*, const char*> items[] = {
      {"Doc List", "doclist_icon.svg"}, {"Save", "save_icon.svg"}, {"Export", "export_icon.svg"}};
  for (const auto& [label, icon] : items) {
    auto* b = new components::Button(this);
    // The name is what button() looks up and press() compares, so changing a label here affects
    // both.
    b->setName(label);
    b->setLabel(label);
    b->setStyleName("PropViewMenuIconButton");
    b->setStyle("cornerRadius", 0);
    b->setIcon(menuIcon(icon));
    buttons_.push_back(b);
  }
}

components::Button* PopupViewMenu::button(const std::string& name) const {
  for (auto& b : buttons_)
    if (b && platform::fromQString(b->objectName()) == name) return b;
  return nullptr;
}

void PopupViewMenu::addEvents() {
  // buttons_ is empty until createChildren has run, so the component is initialized before
  // listeners are added.
  initialize();
  for (auto& b : buttons_) {
    if (!b) continue;
    std::string name = platform::fromQString(b->objectName());
    b->addEventListener(platform::ui::UIComponent::EVENT_CLICK, [this, name](platform::Event&) { press(name); }, this);
  }
}

void PopupViewMenu::removeEvents() {
  for (auto& b : buttons_)
    if (b) b->removeEventListeners(this);
}

void PopupViewMenu::press(const std::string& name) {
  // Sent before the command, so a listener can take the menu down before a new screen or dialog
  // opens.
  dispatchEvent(model::UIEvent("close"));
  CreateLayout& shell = CreateLayout::instance();
  if (name == "Doc List") {
    shell.menu_Open();
  } else if (name == "Save") {
    shell.menu_Save();
  } else {
    shell.menu_Export();
  }
}

void PopupViewMenu::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().beginFill(0x000000, 0.4);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
  // For a width of 1000 each button is 332 wide and they start at 0, 333 and 666, leaving 1
  // between them.
  int w = static_cast<int>(width / 3) - 1;
  int x = 0;
  for (auto& b : buttons_) {
    if (!b) continue;
    b->setGeometry(x, 0, w, 75);
    x += w + 1;
  }
  update();
}

}  // namespace control
