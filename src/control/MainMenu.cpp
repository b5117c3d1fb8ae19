#include "control/MainMenu.h"

#include "control/CreateLayout.h"
#include "model/events/UIEvent.h"
#include "platform/Text.h"

#include <QPushButton>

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

void PopupViewMenu::createChildren() {
  for (const char* label : {"Doc List", "Save", "Export"}) {
    auto* b = new QPushButton(label, this);
    b->setObjectName(label);
    b->setStyleSheet("QPushButton{color:white;background:#333;border:none;border-radius:0;font-size:16px}"
                     "QPushButton:pressed{background:#555}");
    buttons_.push_back(b);
  }
}

QPushButton* PopupViewMenu::button(const std::string& name) const {
  for (auto& b : buttons_)
    if (b && platform::fromQString(b->objectName()) == name) return b;
  return nullptr;
}

void PopupViewMenu::addEvents() {
  initialize();
  for (auto& b : buttons_) {
    std::string name = platform::fromQString(b->objectName());
    QObject::connect(b, &QPushButton::clicked, this, [this, name] { press(name); });
  }
}

void PopupViewMenu::removeEvents() {
  for (auto& b : buttons_)
    if (b) QObject::disconnect(b, &QPushButton::clicked, this, nullptr);
}

void PopupViewMenu::press(const std::string& name) {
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
