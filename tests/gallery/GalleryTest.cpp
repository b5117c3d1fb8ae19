// Writes one picture of every control of the kit in each of its states into gallery/
// beside the test programs, so that the kit can be looked at, and checks a few pixels.
#include "components/AutosizeButton.h"
#include "components/CustomAlert.h"
#include "components/CustomAlertControl.h"
#include "components/CustomIcon.h"
#include "components/CustomImageLoader.h"
#include "components/CustomPanel.h"
#include "components/KVDisplayUtils.h"
#include "components/OptionsList.h"
#include "components/PropertyIcon.h"
#include "components/SearchBox.h"
#include "components/UserAlerts.h"
#include "components/framework/Icons.h"
#include "model/KVDiagramModel.h"
#include "platform/Clock.h"
#include "platform/ui/PopUpManager.h"
#include "skins/DarkTheme.h"
#include "skins/ItemRenderers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>

#include <functional>

using namespace components;
using platform::Clock;

namespace {

// A three-colour picture whose quarters differ, so that turning, mirroring or stretching shows up
// by eye. The blue fill covers the whole image first, because a new QImage holds undefined pixels.
// The green quarter takes w - w / 2 rather than w / 2, so odd sizes are filled up to the right and
// bottom edges: for w = 5 it starts at 2 and is 3 wide.
QImage testPicture(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  p.fillRect(0, 0, w, h, QColor(0x30, 0x80, 0xD0));
  p.fillRect(0, 0, w / 2, h / 2, QColor(0xF0, 0xC0, 0x20));
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(0x20, 0xC0, 0x60));
  return img;
}

// A stand-alone icon on a transparent ground, so that the skin behind it stays visible. For size
// 24 it is a grey disc 20 pixels across with a red square from 8 to 16 in its middle; the division
// by 3.0 keeps sizes that are not multiples of three centred.
QImage glyph(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage is not cleared, and the disc leaves the corners untouched, so without this fill
  // they would hold leftover memory.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x40, 0x40, 0x40));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
  p.setBrush(QColor(0xE0, 0x40, 0x40));
  p.drawRect(QRectF(size / 3.0, size / 3.0, size / 3.0, size / 3.0));
  return img;
}

// A contact sheet of the pictures of one test, with their names, for looking at them at once.
class Sheet {
 public:
  void add(const std::string& name, const QImage& img) { items_.push_back({name, img}); }
  // Lays the pictures out row by row in the order they were added. `columns` must be at least 1,
  // since it is used as a divisor. The file goes into gallery/ under the working directory, which
  // SetUpTestSuite() has created by then; QImage::save() makes no folders.
  void save(const std::string& file, int columns) const {
    // With no items there would be no rows, and so an image without height to paint on.
    if (items_.empty()) return;
    QFont f("DejaVu Sans");
    f.setPixelSize(10);
    // Measured with the same font the painter uses below; otherwise the widths found here would
    // not fit the names as drawn.
    const QFontMetrics fm(f);
    // Each cell is as wide as its widest picture or name, so that names never run into
    // the next cell.
    int cellW = 0, cellH = 0;
    for (auto& [n, img] : items_) {
      // At least 150 wide; the 8 pixels added to the name cover the 2-pixel indent it is drawn
      // with and leave a gap of 6 before the next cell.
      cellW = std::max({cellW, img.width(), 150, fm.horizontalAdvance(QString::fromStdString(n)) + 8});
      // The 14 pixels are the strip for the name: its baseline is at 11, and the picture starts
      // below it at 14.
      cellH = std::max(cellH, img.height() + 14);
    }
    // Division rounded up, so that a last, partly filled row gets its space: 104 pictures in 8
    // columns give 111 / 8 = 13 rows.
    const int rows = (static_cast<int>(items_.size()) + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(QColor(0x20, 0x20, 0x20));
    QPainter p(&sheet);
    p.setFont(f);
    p.setPen(Qt::white);
    for (size_t i = 0; i < items_.size(); ++i) {
      const int x = static_cast<int>(i % columns) * cellW, y = static_cast<int>(i / columns) * cellH;
      p.drawText(x + 2, y + 11, QString::fromStdString(items_[i].first));
      p.drawImage(x, y + 14, items_[i].second);
    }
    p.end();
    sheet.save(QString::fromStdString("gallery/" + file));
  }

 private:
  std::vector<std::pair<std::string, QImage>> items_;
};

// Each test builds controls, passes them to shoot() and deletes them itself; pop-ups, which place
// themselves, are grabbed from the stage instead. The clock, pop-up root, tip and dialog
// controllers are shared by the whole process, so SetUp() and TearDown() put them back around
// every test.
class Gallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skins::registerDarkTheme();
    QDir().mkpath("gallery");
  }
  void SetUp() override {
    Clock::instance().reset();
    // In manual mode the tests move time on themselves through advance(), so a picture does not
    // depend on how fast the machine runs.
    Clock::instance().setManual(true);
    stage_ = std::make_unique<QWidget>();
    stage_->resize(420, 320);
    stage_->setAutoFillBackground(true);
    QPalette pal = stage_->palette();
    pal.setColor(QPalette::Window, QColor(0x4C, 0x4C, 0x4C));
    stage_->setPalette(pal);
    stage_->show();
    // Pop-ups are hosted by the stage from here on, which is why a grab of the stage contains
    // them.
    platform::ui::PopUpManager::setRoot(stage_.get());
  }
  // The order matters: the root is cleared and tips and dialogs are taken down while the stage
  // still exists, and only then is it destroyed.
  void TearDown() override {
    platform::ui::PopUpManager::setRoot(nullptr);
    UserAlertsController::instance().reset();
    // Runs after every test, including those that showed no dialog or have already removed theirs,
    // so it has to cope with nothing being open.
    CustomAlertControl::instance().removeDialog();
    stage_.reset();
    // No event loop runs in these tests, so objects released with deleteLater() would otherwise
    // linger into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::instance().reset();
  }
  // Moves the clock on by 4 times 50, 200 ms in all, delivering posted events after each step.
  // Several rounds are needed because handling one layout event can post another.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      Clock::instance().advance(50);
      QCoreApplication::sendPostedEvents();
    }
  }
  // Puts the control on a padded backdrop, lets it lay out and writes the picture.
  QImage shoot(QWidget* control, const std::string& name, QColor backdrop = QColor(0x4C, 0x4C, 0x4C)) {
    // The frame lives only for this call, as a child of the stage. The control is lent to it, and
    // the caller still owns the control afterwards.
    QWidget frame(stage_.get());
    frame.setAutoFillBackground(true);
    QPalette pal = frame.palette();
    pal.setColor(QPalette::Window, backdrop);
    frame.setPalette(pal);
    control->setParent(&frame);
    // This margin is where the 10 + in the pixel checks comes from: a point (x, y) of the control
    // is at (x + 10, y + 10) in the returned picture.
    control->move(10, 10);
    if (auto* c = qobject_cast<platform::ui::UIComponent*>(control)) c->initialize();
    // Setting a new parent hides a Qt widget, so it has to be shown again explicitly.
    control->show();
    frame.resize(control->width() + 20, control->height() + 20);
    frame.show();
    settle();
    // Sized a second time, because the control may have changed its own size while settling and
    // would otherwise be cut off or leave a wide border.
    frame.resize(control->width() + 20, control->height() + 20);
    QImage img = frame.grab().toImage();
    img.save(QString::fromStdString("gallery/" + name + ".png"));
    sheet_.add(name, img);
    // Must happen before the frame goes out of scope: a QWidget deletes its children, and the
    // caller's own delete would then free the control twice.
    control->setParent(nullptr);
    return img;
  }
  std::unique_ptr<QWidget> stage_;
  // googletest builds a new fixture object for each test, so a sheet holds the pictures of one
  // test only.
  Sheet sheet_;
};

const std::vector<std::string> kPushStates = {"up", "over", "down", "disabled"};
const std::vector<std::string> kToggleStates = {"up",           "over",          "down",
                                                "disabled",     "upAndSelected", "overAndSelected",
                                                "downAndSelected", "disabledAndSelected"};

}  // namespace

TEST_F(Gallery, ButtonSkinsInEveryState) {
  struct Case {
    std::string style;
    bool toggle;
    std::string label;
    bool icon;
    int w, h;
  };
  // An empty style name leaves the button with its default skin; its files are named
  // button_Button_*. Adding a row here also means changing the count expected at the end of the
  // test.
  const std::vector<Case> cases = {
      {"", false, "Cancel", false, 80, 40},
      {"PropToolIconButton", false, "", true, 40, 40},
      {"PropViewMenuIconButton", false, "Save", true, 75, 75},
      {"ListMenuButton", false, "Duplicate", false, 100, 30},
      {"IconButtonWithBG", false, "", true, 30, 30},
      {"PropEditIconButton", false, "", true, 40, 40},
      {"LinkButton", false, "Write", false, 80, 30},
      {"IconLabelButton", false, "E-mail", true, 110, 40},
      {"DocListIconButton", false, "New", true, 80, 70},
      {"PropAlignIconButton", false, "", true, 30, 30},
      {"PropToolToggleButton", true, "", true, 40, 40},
      {"PropEditToggleButton", true, "", true, 40, 40},
      {"PropMenuToggleButton", true, "", true, 60, 40},
      {"DropDownToggleButton", true, "Arial", false, 100, 40},
      {"PropDocToggleButton", true, "Shape", true, 90, 40},
      {"IconLabelToggleButton", true, "Lock", true, 100, 40},
      {"PropToggleButton", true, "", true, 40, 40},
      {"IconButtonBarButton", true, "", true, 50, 40},
  };
  int shots = 0;
  for (const Case& c : cases) {
    for (const std::string& state : c.toggle ? kToggleStates : kPushStates) {
      Button* b = c.toggle ? new ToggleButton : new Button;
      b->setStyleName(c.style);
      b->setLabel(c.label);
      if (c.icon) b->setIcon(glyph(24));
      b->resize(c.w, c.h);
      // The state is set directly; no pointer event is sent to the button.
      b->setPreviewState(state);
      QImage img = shoot(b, "button_" + (c.style.empty() ? std::string("Button") : c.style) + "_" + state);
      EXPECT_FALSE(img.isNull());
      ++shots;
      delete b;
    }
  }
  // Ten push styles in 4 states and eight toggle styles in 8 states, 104 pictures.
  EXPECT_EQ(shots, 10 * 4 + 8 * 8);
  // With 8 columns the 40 push pictures fill exactly five rows, two styles to a row, so each
  // toggle style after them gets a row of its own.
  sheet_.save("_sheet_buttons.png", 8);
}

TEST_F(Gallery, CheckBoxSliderListAndContainers) {
  for (std::string state : {"up", "down", "upAndSelected", "downAndSelected", "disabled", "disabledAndSelected"}) {
    CheckBox* cb = KVDisplayUtils::createCheckBox("Remember my ID and Password", 240, 32);
    cb->setPreviewState(state);
    QImage img = shoot(cb, std::string("checkbox_") + state);
    // The box sits in the middle of the left edge; its fill follows the state.
    const QRgb fill = img.pixel(10 + 15, 10 + 8);
    // The mask drops the alpha byte that QRgb carries on top. Just this state and "down" are
    // checked by colour; the other states are only drawn.
    if (state == "upAndSelected") {
      EXPECT_EQ(fill & 0xFFFFFF, 0x3374C8u) << state;
    }
    if (state == "down") {
      EXPECT_EQ(fill & 0xFFFFFF, 0xEFEFEFu) << state;
    }
    delete cb;
  }
  for (bool enabled : {true, false}) {
    HSlider* s = KVDisplayUtils::createHSlider(275, 60, 0, 100, 1);
    s->setValue(40);
    s->setEnabled(enabled);
    shoot(s, enabled ? "slider_normal" : "slider_disabled");
    delete s;
  }
  for (std::string renderer : {"DropDownListItemRenderer", "MenuDropDownItemRenderer", "PropertyItemRenderer",
                                      "OptionsListItemRenderer"}) {
    auto* list = new List;
    list->setStyleName("CustomDropDownListSkin");
    // The first name in the loop matches none of these three tests, so that list keeps the
    // renderer it has without a call to setItemRenderer().
    if (renderer == "MenuDropDownItemRenderer") list->setItemRenderer([] { return new skins::MenuDropDownItemRenderer; });
    if (renderer == "PropertyItemRenderer") list->setItemRenderer([] { return new skins::PropertyItemRenderer; });
    if (renderer == "OptionsListItemRenderer") list->setItemRenderer([] { return new skins::OptionsListItemRenderer; });
    platform::Array items;
    for (const char* l : {"Left", "Center", "Right", "Top", "Middle"}) items.push_back(platform::Value(platform::Record{{"label", l}}));
    list->setDataProvider(items);
    list->setSelectedIndex(1);
    list->resize(160, 180);
    shoot(list, "list_" + renderer);
    delete list;
  }
  for (std::string style : {"VContainer", ""}) {
    auto* c = new SkinnableContainer;
    c->setStyleName(style);
    c->setStyle("backgroundColor", 0xDDDDDD);
    c->setStyle("backgroundAlpha", 1);
    c->setStyle("cornerRadius", 8);
    c->resize(200, 130);
    for (int i = 0; i < 3; ++i) {
      auto* row = KVDisplayUtils::createLabel("Row " + std::to_string(i + 1), "blackContent", 180, 30);
      // Stepped to the right by 20 each: the third row starts at 40 and, being 180 wide, reaches
      // 220 in a container of 200, so the picture also shows what happens to content that runs
      // over the edge.
      row->move(i * 20, i * 35);
      c->addElement(row);
    }
    shoot(c, style.empty() ? "container_SkinnableContainer" : "container_VContainer");
    delete c;
  }
  for (std::string state : {"normal", "disabled"}) {
    // The items below name their icon by this key, so it is registered before the bar is filled.
    components::Icons::registerIcon("galleryGlyph", [] { return glyph(18); });
    auto* bar = new ButtonBar;
    bar->setStyleName("IconButtonBar");
    bar->setDataProvider({platform::Value(platform::Record{{"icon", "galleryGlyph"}}),
                          platform::Value(platform::Record{{"icon", "galleryGlyph"}}),
                          platform::Value(platform::Record{{"icon", "galleryGlyph"}})});
    bar->resize(150, 40);
    // Initialised here instead of leaving it to shoot(), so that the selection and the enabled
    // state are applied to a bar that is already set up.
    bar->initialize();
    bar->setSelectedIndex(1);
    bar->setEnabled(state == "normal");
    shoot(bar, "buttonbar_" + state);
    delete bar;
  }
  sheet_.save("_sheet_controls.png", 6);
}

TEST_F(Gallery, TextFieldsAndSmallControls) {
  TextInput* t = KVDisplayUtils::createTextInput(240, 40);
  t->setFontSize(18);
  t->setTextColor(0xFFFFFF);
  t->setText("Flow chart 1");
  shoot(t, "textinput_filled");
  delete t;
  TextInput* empty = KVDisplayUtils::createTextInput(240, 40);
  empty->setPrompt("Enter your e-mail address");
  shoot(empty, "textinput_prompt");
  delete empty;
  TextArea* a = KVDisplayUtils::createTextArea(240, 80);
  a->setText("Multi-line text\nsecond line");
  shoot(a, "textarea");
  delete a;

  auto* sb = new SearchBox;
  sb->resize(200, 25);
  shoot(sb, "searchbox_prompt");
  delete sb;

  for (std::string style : {"rounded", "none", "square"}) {
    auto* ci = new CustomIcon;
    ci->setIsDefaultIconWidth(false);
    ci->resize(30, 30);
    ci->setIsBG(true);
    ci->setIconStyle(style);
    ci->setIcon(Icons::get(Icons::CLOSE));
    shoot(ci, "customicon_" + style);
    delete ci;
  }
  for (bool sel : {false, true}) {
    // The 2:1 picture goes into a square icon, which shows how it is fitted.
    PropertyIcon* p = KVDisplayUtils::createPropertyIcon(testPicture(100, 50), 40, 40);
    p->setSelected(sel);
    shoot(p, sel ? "propertyicon_selected" : "propertyicon_normal");
    delete p;
  }
  auto* frame = new CustomImageLoader;
  frame->resize(60, 60);
  frame->setIcon(Icons::get(Icons::CONTACTS_USER_DEFAULT));
  shoot(frame, "imageloader_default_user");
  delete frame;
  sheet_.save("_sheet_small.png", 6);
}

TEST_F(Gallery, PanelsAlertsTipsDialogsAndMenus) {
  auto* panel = new CustomPanel;
  panel->setTitle("Login");
  panel->resize(300, 200);
  QImage img = shoot(panel, "panel");
  // Header and body colours of the dark theme.
  EXPECT_EQ(img.pixel(10 + 150, 10 + 30) & 0xFFFFFF, 0x363636u);
  EXPECT_EQ(img.pixel(10 + 150, 10 + 120) & 0xFFFFFF, 0x4C4C4Cu);
  delete panel;

  // The alert is not passed to shoot(): it opens over the pop-up root, so the stage is grabbed,
  // and these pictures do not enter the sheet.
  CustomAlert* alert = CustomAlert::show("This document has been modified. Save changes?", "Save Document",
                                         CustomAlert::YES | CustomAlert::NO | CustomAlert::CANCEL);
  settle();
  stage_->grab().save("gallery/alert_save_question.png");
  alert->buttons()[0]->setPreviewState("down");
  settle();
  stage_->grab().save("gallery/alert_pressed_yes.png");
  // Taken down before the next grabs, which picture the same stage and would show it too.
  platform::ui::PopUpManager::removePopUp(alert);

  pugi::xml_node table = model::KVDiagramModel::xmlUserAlerts();
  // Without the table of alerts the tip picture is left out and the test carries on.
  if (table) {
    UserAlertsController::instance().addNewTip("selectdoc");
    settle();
    // Together with settle() the tip has had 800 ms when it is grabbed.
    Clock::instance().advance(600);
    stage_->grab().save("gallery/tipbar_shown.png");
    UserAlertsController::instance().forceClose();
  }

  CustomAlertControl::instance().showDialog(true, "Enter File Name:", "Rename");
  settle();
  Clock::instance().advance(400);
  stage_->grab().save("gallery/dialog_interactive.png");
  // Called while the first dialog is still up, so this also exercises the change from the form
  // with an entry field to the plain message.
  CustomAlertControl::instance().showDialog(false, "File name cannot be empty", "New Diagram");
  settle();
  Clock::instance().advance(400);
  stage_->grab().save("gallery/dialog_message.png");
  CustomAlertControl::instance().removeDialog();

  auto* menu = new OptionsList;
  // The height of 10 is only a starting value; shoot() measures the menu again after it has
  // settled.
  menu->resize(160, 10);
  // One entry of each kind: a bare string, a record with a shortcut, the string that stands for a
  // dividing line, and a record with a submenu, which stays closed here.
  menu->setDataProvider(platform::Array{platform::Value("Rename"),
                                        platform::Value(platform::Record{{"label", "Copy"}, {"shortcut", "Ctrl+C"}}),
                                        platform::Value("ListDelimiter"),
                                        platform::Value(platform::Record{{"label", "Align"},
                                                                         {"subMenu", platform::Array{platform::Value("Left")}}})});
  shoot(menu, "optionslist", QColor(0x80, 0x80, 0x80));
  delete menu;
}
