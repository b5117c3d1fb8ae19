/*
 * Runs the shell: one object holds the screens, menus and pop-ups of the root and steers how
 * documents are opened, saved and closed. drawLayout asks for the language, whose event builds the
 * editor layers once and starts the controller. An open ends in onDocXMLLoaded, which checks the
 * parts, fills KVDiagramModel and shows the editor. A save leaves through initSaveDocument and
 * returns as one of two events. Steps that could lose changes first ask saveCheck and hand
 * themselves over as the callback. appStage and orinWebController must be set before drawLayout.
 */
#include "control/CreateLayout.h"
#include "view/Editor.h"

#include "control/Base.h"
#include "control/MainMenu.h"
#include "properties/PropertiesToolBar.h"
#include "control/Notices.h"
#include "control/OrinWebController.h"
#include "control/OrinWebUtils.h"
#include "control/export/PopupExport.h"
#include "control/views/DocListView.h"
#include "control/views/PopupCreateNew.h"
#include "control/views/ProgressBarView.h"
#include "model/DataHelper.h"
#include "model/DocumentLimits.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/constants/Constants.h"
#include "model/constants/KVConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "platform/Clock.h"
#include "platform/Xml.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Tween.h"
#include "server/RequestResult.h"
#include "server/ValidateLogin.h"
#include "server/ValidateResponse.h"
#include "server/services/Browser.h"
#include "server/services/FilePicker.h"
#include "server/ui/PopupLogin.h"
#include "server/ui/RegisterView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/Text.h"

#include <stdexcept>

namespace control {

using model::KVDiagramModel;
using model::ManageConstants;
using model::ManageModel;
using model::OrinWebConstants;
using platform::Value;

// The constructor accepts only the address that layoutKey returns, and layoutKey is visible in
// this source file alone, so no other code can build a second shell.
struct CreateLayout::Key {};

namespace {

const CreateLayout::Key* layoutKey() {
  static const CreateLayout::Key k{};
  return &k;
}

// Each call looks the shell up again, so the adapter holds no pointer that could go stale when the
// stage changes.
class ShellServiceAdapter : public services::ShellServices {
 public:
  QWidget* appStage() override { return CreateLayout::instance().appStageWidget(); }
  void hideProgressBar() override { CreateLayout::instance().hideProgressBar(); }
  void resetFocus() override { CreateLayout::instance().resetFocus(); }
};

// Makes a named layer without content; pointer events pass through it to the widget below. It also
// takes the place of the palette or the zoom buttons when no maker for them is set.
platform::ui::UIComponent* emptyLayer(const char* name) {
  auto* c = new platform::ui::UIComponent();
  c->setName(name);
  c->setAttribute(Qt::WA_TransparentForMouseEvents);
  return c;
}

Value fn(std::function<void(const platform::Array&)> f) { return Value(platform::Function(std::move(f))); }

// A part's text in a part map, where the map holds it (a value of another kind is read as
// text into `other`); empty for a missing part.
std::string_view partText(const Value& parts, const std::string& path, std::string& other) {
  // The returned view points into the record or into other, so both must outlive it. Text that the
  // record holds is not copied.
  platform::Record* map = parts.record();
  if (!map) return {};
  auto it = map->find(path);
  if (it == map->end()) return {};
  if (const std::string* text = it->second.textIf()) return *text;
  other = it->second.toText();
  return other;
}

// The sign-up screen's way back to the login panel.
class ShellAccountScreens : public server::host::AccountScreens {
 public:
  void showLoginFromRegister() override {
    CreateLayout& shell = CreateLayout::instance();
    // The call can come from the sign-up screen itself, so removing that screen waits until the
    // call has returned.
    platform::Clock::instance().callLater([&shell] {
      shell.removeRegisterView();
      shell.showLoginScreen({}, {});
    });
  }
};

}  // namespace

CreateLayout& CreateLayout::instance() {
  // Allocated once and never deleted, so the shell is still there while other static objects are
  // destroyed at exit.
  static CreateLayout* layout = new CreateLayout(layoutKey());
  return *layout;
}

CreateLayout::CreateLayout(const Key* key) {
  if (key != layoutKey()) throw std::logic_error("Invalid Singleton access. Use CreateLayout.instance");
}

CreateLayout::~CreateLayout() = default;

void CreateLayout::registerServices() {
  static ShellServiceAdapter adapter;
  services::Shell::set(&adapter);
  static ShellAccountScreens screens;
  server::host::Screens::set(&screens);
  if (appStage) platform::ui::PopUpManager::setRoot(appStage);
}

view::Editor& CreateLayout::canvas() { return view::Editor::instance(); }

QWidget* CreateLayout::canvasWidget() const {
  // Null until onLanguageLoaded has built the editor, so callers can test for a canvas without
  // creating one.
  return editorBuilt_ && view::Editor::exists() ? &view::Editor::instance() : nullptr;
}

void CreateLayout::clearCanvasSelection() {
  if (!canvasWidget()) return;
  canvas().showTransformTool(nullptr);
  canvas().showConnectorSelector(nullptr);
}

QWidget* CreateLayout::appStageWidget() const { return appStage; }

bool CreateLayout::isEditPermission() const {
  return KVDiagramModel::instance().isDocOpen && serverBridge().rights().edit;
}

void CreateLayout::canvasFocus() {
  if (canvasWidget()) canvas().setFocus();
}

void CreateLayout::resetFocus() {
  // The old focus is cleared first, then the stage takes it, so key presses reach the root again.
  if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
  if (appStage) appStage->setFocus();
}

// ---- Start-up -------------------------------------------------------------------------------

void CreateLayout::drawLayout() {
  // The listener is in place before the language is asked for, so an answer that arrives during
  // that call is not missed.
  orinWebController->addEventListener(OrinWebConstants::EVENT_XML_LANGUAGE_LOADED,
                                      [this](platform::Event& e) { onLanguageLoaded(e); }, this);
  orinWebController->setLocalization(ManageConstants::LOCALIZATION_LANGUAGE_EN);
}

void CreateLayout::onLanguageLoaded(platform::Event& e) {
  orinWebController->removeEventListeners(OrinWebConstants::EVENT_XML_LANGUAGE_LOADED, this);
  // Stored before the menu bar and the palette are made below, so the tooltips are there when
  // those are built.
  model::DataHelper::setXmlTooltips(e.data().toXml());
  createProgressBarView();
  if (!editorBuilt_) {
    // The layers are built once. Widgets added later lie above earlier ones, which is why the
    // container of the full-screen views comes last, over the canvas, the menu, the palette and
    // the zoom buttons.
    editorBuilt_ = true;
    QWidget* c = &canvas();
    c->hide();
    appStage->addChild(c);
    MainMenu& menu = MainMenu::instance();
    mainMenu_ = &menu;
    if (makePropertiesBar) menu.setPropertiesBar(makePropertiesBar());
    menu.hide();
    appStage->addChild(&menu);
    makeOnlineMenu();
    grid_ = emptyLayer("GridBase");
    grid_->hide();
    appStage->addChild(grid_);
    palette_ = makePalette ? makePalette() : emptyLayer("UILibrary");
    palette_->hide();
    appStage->addChild(palette_);
    zoom_ = makeZoomOptions ? makeZoomOptions() : emptyLayer("ZoomOptions");
    zoom_->hide();
    appStage->addChild(zoom_);
    makeInitBG();
    canvas().addEvents();
    auto* box = new platform::ui::UIComponent();
    box->setName("fullScreenViews");
    container_ = box;
    appStage->addChild(box);
    // Hidden until it holds a view: a start that opens a document straight away never shows
    // the list, and the empty container would take every press meant for the editor.
    showFullScreenViews();
  }
  resize();
  // The listeners and the launch check have to be in place before initApplication, which may
  // report straight away.
  orinWebController->addEventListener(OrinWebConstants::EVENT_APPLICATION_INIT_COMPLETE,
                                      [this](platform::Event& ev) { onApplicationInitComplete(ev); }, this);
  orinWebController->addEventListener(OrinWebConstants::EVENT_NET_STATUS_CHANGE, [](platform::Event&) {}, this);
  orinWebController->addEventListener(OrinWebConstants::EVENT_DOC_LOAD_INIT,
                                      [this](platform::Event&) { resetApplication(); }, this);
  // A later launch with a document asks before unsaved changes go; a file that will be
  // refused asks nothing, as it leaves the open document alone anyway.
  orinWebController->mayOpenLaunchedFile = [this](const QString& file, std::function<void()> open) {
    // True lets the file open now. False means that the question is showing: open runs later,
    // after No or after a successful save, and Cancel drops it.
    if (!KVDiagramModel::instance().hasDocChanges() || !isEditPermission()) return true;
    if (!orinWebController->isUsableDocument(file)) return true;
    return saveCheck(fn([open](const platform::Array&) { open(); }), {});
  };
  orinWebController->initApplication();
}

void CreateLayout::onApplicationInitComplete(platform::Event& e) {
  std::string type = e.data().get("type").toText();
  // Only the first report can lead to the list, so a later one without a file does not cover an
  // open document. A report with a file waits for that document instead.
  bool first = !firstReportSeen_;
  firstReportSeen_ = true;
  if (type == OrinWebConstants::STR_INIT_FILE_PARAM) {
    listenDocLoaded();
  } else if (first) {
    menu_SplashPage();
  }
}

// ---- Busy overlay ------------------------------------------------------------------------

void CreateLayout::createProgressBarView() {
  if (!progress_ && appStage) {
    progress_ = new ProgressBarView();
    progress_->hide();
    appStage->addChild(progress_);
    progress_->hide();
  }
  resize();
}

void CreateLayout::showProgressBar(const std::string& text, Value callback, platform::Array args) {
  platform::Clock& clock = platform::Clock::instance();
  // A callback still waiting from an earlier call is cancelled, so the newest call wins.
  if (deferred_) clock.clear(deferred_);
  deferred_ = 0;
  if (!appStage) return;
  // Touches of the root and its children go off; keys still arrive.
  appStage->setMouseChildren(false);
  if (!progress_) {
    progress_ = new ProgressBarView();
    appStage->addChild(progress_);
  }
  progress_->setGeometry(0, 0, appStage->width(), appStage->height());
  progress_->show();
  progress_->raise();
  progress_->showProgressBar(text);
  if (callback.isFunction()) {
    // The 100 ms give the overlay time to be painted before the callback starts work that may
    // block the event loop. Without a callback the overlay simply stays until hideProgressBar.
    deferred_ = clock.setTimeout(100, [this, callback, args] {
      deferred_ = 0;
      callback.call(args);
    });
  }
}

void CreateLayout::hideProgressBar() {
  // showProgressBar makes sure of an overlay whenever it turns touches off, so without an overlay
  // there is nothing to undo.
  if (!progress_) return;
  if (appStage) appStage->setMouseChildren(true);
  ProgressBarView* p = progress_;
  // The pointer is cleared before the view is taken down, so a nested call returns at once. The
  // next showProgressBar makes a new view.
  progress_ = nullptr;
  p->hideProgressBar();
  p->hide();
  if (appStage) appStage->removeChild(p);
}

void CreateLayout::makeInitBG() {
  if (initBG_ || !appStage) return;
  initBG_ = emptyLayer("initBG");
  appStage->addChild(initBG_);
}

void CreateLayout::removeInitBG() {
  if (!initBG_) return;
  QWidget* w = initBG_;
  initBG_ = nullptr;
  appStage->removeChild(w);
}

// ---- Layout ----------------------------------------------------------------------------

void CreateLayout::resize() {
  if (!appStage) return;
  width_ = appStage->width();
  height_ = appStage->height();
  const int menuH = model::Constants::INT_MAINMENU_HEIGHT;
  QWidget* c = canvasWidget();
  bool moving = false;
  for (auto& m : moves_)
    if (m && m->isPlaying()) moving = true;
  // While a sketch-mode slide runs, it sets the positions of menu, palette and canvas, and placing
  // them here would make them jump. The other layers are still laid out.
  if (!moving) {
    if (!sketchMode_) {
      if (mainMenu_) mainMenu_->setGeometry(0, 0, width_, menuH);
      if (palette_) palette_->setGeometry(0, menuH + 1, paletteWidth(), height_ - menuH);
      // The canvas starts right of the 40-pixel strip even where the palette is wider and lies
      // over it. A stage narrower than the strip gives a width of 0 and not a negative one.
      if (c) c->setGeometry(40, menuH + 1, std::max(0, width_ - 40), std::max(0, height_ - menuH - 1));
    } else {
      // In sketch mode the menu waits above the stage, the palette is shifted 40 to the left, and
      // the canvas takes the whole stage.
      if (mainMenu_) mainMenu_->setGeometry(0, -menuH, width_, menuH);
      if (palette_) palette_->setGeometry(-40, menuH + 1, paletteWidth(), height_ - 40);
      if (c) c->setGeometry(0, 0, width_, height_);
    }
  }
  if (grid_ && c) grid_->setGeometry(c->geometry());
  if (nameDialog_) nameDialog_->setGeometry(0, 0, width_, height_);
  if (initBG_) initBG_->setGeometry(0, menuH / 2 + 1, width_, std::max(0, height_ - menuH / 2 - 1));
  // The zoom buttons keep 20 from the right and bottom edges: a block of 100 by 40 on a stage of
  // 1024 by 768 lands at 904, 708.
  if (zoom_) zoom_->move(width_ - 20 - zoom_->width(), height_ - 20 - zoom_->height());
  if (viewMenu_) viewMenu_->setGeometry(0, height_ - 75, width_, 75);
  if (exportPopup_) exportPopup_->move(width_ / 2 - exportPopup_->width() / 2, height_ / 2 - exportPopup_->height() / 2);
  if (container_) container_->setGeometry(0, 0, width_, height_);
  if (docList_) docList_->setGeometry(0, 0, width_, height_);
  if (serverDocs_) serverDocs_->setGeometry(0, 0, width_, height_);
  layoutOnlineScreens();
  if (progress_) progress_->setGeometry(0, 0, width_, height_);
}

int CreateLayout::paletteWidth() const {
  // The 40-pixel strip, or wider where the palette floats its shape list beside the strip.
  return palette_ ? std::max(40, palette_->sizeHint().width()) : 40;
}

void CreateLayout::setSketchMode(bool on) {
  sketchMode_ = on;
  QWidget* c = canvasWidget();
  // The canvas gets the full stage size before it slides, so that it already covers the stage when
  // it reaches the corner.
  if (on && c) c->setGeometry(c->x(), c->y(), width_, height_);
  const int menuH = model::Constants::INT_MAINMENU_HEIGHT;
  struct Move {
    QWidget* target;
    std::optional<double> fx, tx, fy, ty;
  };
  // Entering sketch mode moves the palette from x 0 to -40, the menu from y 0 to -40 and the
  // canvas to the top-left corner; leaving runs the same ways back. An empty coordinate means that
  // the widget does not move along that axis.
  Move moves[3] = {
      {palette_, on ? 0.0 : -40.0, on ? -40.0 : 0.0, std::nullopt, std::nullopt},
      {mainMenu_, std::nullopt, std::nullopt, on ? 0.0 : -40.0, on ? -40.0 : 0.0},
      {c, on ? 40.0 : 0.0, on ? 0.0 : 40.0, on ? double(menuH + 1) : 0.0, on ? 0.0 : double(menuH + 1)},
  };
  for (int i = 0; i < 3; ++i) {
    if (!moves[i].target) continue;
    if (moves_[i] && moves_[i]->isPlaying()) continue;
    moves_[i] = std::make_unique<platform::ui::Tween>(moves[i].target);
    moves_[i]->setDuration(300);
    if (moves[i].tx) moves_[i]->moveX(moves[i].fx, *moves[i].tx);
    if (moves[i].ty) moves_[i]->moveY(moves[i].fy, *moves[i].ty);
    if (i == 2) {
      moves_[i]->onEnd([this] {
        if (sketchMode_) {
          canvas().showGestureIndicator();
        } else if (QWidget* c = canvasWidget()) {
          // On the way back the canvas keeps its full size until it has arrived. A stage of 1024
          // by 768 then leaves it 984 by 727.
          c->resize(std::max(0, width_ - 40), std::max(0, height_ - 41));
        }
      });
    }
    moves_[i]->play();
  }
}

// ---- Tips and pop-ups ----------------------------------------------------------------------

void CreateLayout::showUserAlert(const std::string& type, const std::string& message) { notices().addNewTip(type, message); }

void CreateLayout::closePopup() {
  if (!nameDialog_) return;
  PopupCreateNew* p = nameDialog_;
  // Cleared first, so a close event sent while the dialog goes down finds no dialog and ends
  // there.
  nameDialog_ = nullptr;
  p->closePopup();
  p->removeEventListeners(this);
  platform::ui::PopUpManager::removePopUp(p);
  canvasFocus();
}

void CreateLayout::openNameDialog(const std::string& type) {
  if (!appStage) return;
  auto* dialog = new PopupCreateNew();
  nameDialog_ = dialog;
  dialog->addEventListener("close", [this](platform::Event&) { closePopup(); }, this);
  dialog->addEventListener("createNew", [this](platform::Event& e) { onNameChosen(e); }, this);
  dialog->resize(width_, height_);
  platform::ui::PopUpManager::addPopUp(dialog, appStage, true);
  dialog->move(0, 0);
  dialog->setType(type);
  auto* fade = new platform::ui::Tween(dialog);
  fade->fade(0.0, 1.0);
  // The tween is deleted on a later turn, because deleting it inside its own end handler would
  // destroy the function that is still running.
  fade->onEnd([fade] { platform::Clock::instance().callLater([fade] { delete fade; }); });
  fade->play();
  dialog->show();
  dialog->invalidateDisplayList();
}

// ---- Full-screen views -----------------------------------------------------------------------

void CreateLayout::revealEditorScreen() {
  for (QWidget* w : {canvasWidget(), mainMenu_.data(), palette_.data(), grid_.data(), zoom_.data()})
    if (w) w->show();
  // The canvas stays hidden while no document is open.
  if (canvasWidget()) canvas().enforcePermissions();
}

void CreateLayout::menu_SplashPage() {
  removeRegisterView();
  createDocListView();
}

// Makes the list only when there is none. A call while it exists brings it to the front without
// listing the documents again; callers that need that use refreshDocsList.
void CreateLayout::createDocListView() {
  if (!container_) return;
  if (!docList_) {
    auto* list = new DocListView();
    docList_ = list;
    static_cast<platform::ui::UIComponent*>(container_.data())->addChild(list);
    list->setGeometry(0, 0, width_, height_);
    list->validateNow();
    revealEditorScreen();
  }
  removeShareView();
  removeServerDocuments();
  showFullScreenViews();
  container_->raise();
  docList_->raise();
  if (appStage) appStage->removeBG();
  resize();
}

void CreateLayout::removeDocListView() {
  if (!docList_) return;
  DocListView* l = docList_;
  // The pointer must be null before showFullScreenViews below, which hides the container once none
  // of its views is left.
  docList_ = nullptr;
  l->removeAllItems();
  l->hide();
  static_cast<platform::ui::UIComponent*>(container_.data())->removeChild(l);
  showFullScreenViews();
}

void CreateLayout::showFullScreenViews() {
  // Over the whole stage: shown only while it holds a view, or it would take the canvas's
  // and the palette's pointer.
  if (container_) container_->setVisible(docList_ || registerView_ || shareView_ || serverDocs_);
}

// Takes the full-screen views off the editor and, if render is set, builds the page. The build
// time is kept in milliseconds, so 2500000 ns are stored as 2.5.
void CreateLayout::showEditorView(bool render) {
  removeDocListView();
  removeRegisterView();
  removeShareView();
  removeServerDocuments();
  showFullScreenViews();
  revealEditorScreen();
  if (appStage) appStage->removeBG();
  hideProgressBar();
  if (!render) return;
  QElapsedTimer build;
  build.start();
  canvas().initDocumentRendering();
  lastPageBuildMs_ = build.nsecsElapsed() / 1e6;
}

void CreateLayout::enforcePermissions() {
  if (canvasWidget()) canvas().enforcePermissions();
  // exists() is asked first, so that applying permissions does not create the toolbar as a side
  // effect.
  if (properties::PropertiesToolBar::exists()) properties::PropertiesToolBar::instance().enforcePermissions();
  refreshOnlineMenu();
}

// ---- Menus -----------------------------------------------------------------------------

void CreateLayout::showViewMenu() {
  // The view menu and the export pop-up each close the other before they open; menu_Export does
  // the same from its side.
  removeExportPopup();
  if (viewMenu_ || !appStage) return;
  auto* menu = new PopupViewMenu();
  viewMenu_ = menu;
  menu->resize(width_, 75);
  platform::ui::PopUpManager::addPopUp(menu, appStage, false);
  menu->setGeometry(0, height_ - 75, width_, 75);
  menu->addEvents();
  menu->addEventListener("close", [this](platform::Event&) { removeViewMenu(); }, this);
  // A press outside only closes the menu: it picks, inserts and selects nothing beneath.
  platform::ui::PopUpManager::setOutsidePressHandler(
      menu, [this](QWidget*) { platform::Clock::instance().callLater([this] { removeViewMenu(); }); },
      platform::ui::PopUpManager::OutsidePress::Swallow);
  menu->show();
}

void CreateLayout::removeViewMenu() {
  if (!viewMenu_) return;
  PopupViewMenu* m = viewMenu_;
  viewMenu_ = nullptr;
  // The listeners go first, so nothing that happens during the tear-down is reported back to the
  // shell.
  m->removeEventListeners(this);
  m->removeEvents();
  m->removeAllItems();
  platform::ui::PopUpManager::removePopUp(m);
}

void CreateLayout::menu_Export() {
  removeViewMenu();
  if (exportPopup_ || !appStage) return;
  auto* p = new PopupExport();
  exportPopup_ = p;
  platform::ui::PopUpManager::addPopUp(p, appStage, false);
  p->move(width_ / 2 - p->width() / 2, height_ / 2 - p->height() / 2);
  p->addEvents();
  p->addEventListener("close", [this](platform::Event&) {
    // The event comes from the pop-up that is to be removed, so the removal waits until its
    // dispatch is over.
    platform::Clock::instance().callLater([this] { removeExportPopup(); });
  }, this);
  platform::ui::PopUpManager::setOutsidePressHandler(
      p, [this](QWidget*) { platform::Clock::instance().callLater([this] { removeExportPopup(); }); },
      platform::ui::PopUpManager::OutsidePress::Swallow);
  p->show();
}

void CreateLayout::removeExportPopup() {
  if (!exportPopup_) return;
  PopupExport* p = exportPopup_;
  exportPopup_ = nullptr;
  p->removeEventListeners(this);
  p->removeEvents();
  p->removeAllItems();
  platform::ui::PopUpManager::removePopUp(p);
}

// ---- The save-changes question ---------------------------------------------------------------

bool CreateLayout::saveCheck(Value callback, platform::Array args) {
  // Returns true when the caller may go on at once; the callback is then not run. False means the
  // caller has to stop: No runs the callback, Yes runs it after a successful save, and Cancel runs
  // nothing.
  KVDiagramModel& doc = KVDiagramModel::instance();
  // Changes that may not be saved are dropped, so a user without edit rights is not asked about
  // them.
  if (!isEditPermission()) doc.setHasDocChanges(false);
  // While the question is already showing, a further call opens no second one but replaces what
  // runs after the answer.
  questionCallback_ = std::move(callback);
  questionArgs_ = std::move(args);
  if (doc.hasDocChanges() && !questionShown_) {
    questionShown_ = true;
    notices().ask("This document has been modified. Save changes?", "Save Document",
                  Notices::YES | Notices::NO | Notices::CANCEL, appStage, [this](int button) {
                    questionShown_ = false;
                    // Callback and arguments are copied to locals and the members emptied first,
                    // because the callback may itself call saveCheck and fill them again.
                    Value cb = questionCallback_;
                    platform::Array a = questionArgs_;
                    questionCallback_ = {};
                    questionArgs_.clear();
                    if (button == Notices::YES) {
                      // The callback travels with the save and comes back in onSaveComplete, so a
                      // save that fails does not run it.
                      initSaveDocument(true, false, std::nullopt, cb, a);
                    } else if (button == Notices::NO) {
                      cb.call(a);
                    }
                  });
  }
  return !doc.hasDocChanges();
}

// ---- New, open ------------------------------------------------------------------------------

void CreateLayout::createNewDiagram(bool force) {
  // The callback passes true because No leaves the document marked as changed; without it the same
  // question would come up again.
  if (!force && !saveCheck(fn([](const platform::Array&) { CreateLayout::instance().createNewDiagram(true); }), {})) return;
  openNameDialog(model::KVConstants::STR_FILE_NEW);
}

// Serves the name dialog for new, rename and duplicate. A name that is already taken leaves the
// dialog open with an error text. Only a new diagram answers an empty name with a message; the
// other two ignore it.
void CreateLayout::onNameChosen(platform::Event& e) {
  if (!nameDialog_) return;
  std::string type = e.data().get("type").toText();
  std::string name = e.data().get("fileName").toText();
  const std::string ext = "." + ManageModel::instance().appFileExtension();
  if (type == model::KVConstants::STR_FILE_NEW) {
    if (name.empty()) {
      notices().showMessage("File name cannot be empty", "New Diagram");
      resetFocus();
      return;
    }
    if (orinWebController->fileExists(OrinWebController::documentFileName(name))) {
      nameDialog_->setErrorMessage("File name already exists.");
      return;
    }
    // Only an accepted name replaces the current one.
    ManageModel::instance().strDocName = name;
    hideSoftKeyBoard();
    // The name is captured by value, as the event and this call are gone when the callback runs.
    showProgressBar("Loading new diagram...", fn([name](const platform::Array&) { CreateLayout::instance().menu_New(name); }));
    return;
  }
  if (name.empty()) return;
  if (orinWebController->fileExists(OrinWebController::documentFileName(name))) {
    nameDialog_->setErrorMessage("File name already exists.");
    return;
  }
  hideSoftKeyBoard();
  if (type == model::Constants::STR_EDIT_RENAME) {
    if (docList_) docList_->renameDoc(name);
    closePopup();
  } else if (type == model::Constants::STR_EDIT_DUPLICATE) {
    closePopup();
    // The source is looked up under the current document name; the chosen name only builds the
    // target path.
    std::string source = orinWebController->getFilePath(ManageModel::instance().strDocName);
    QString from = QUrl(platform::toQString(source)).toLocalFile();
    QString to = QDir(platform::toQString(ManageModel::instance().docsStorageDirectory()))
                     .filePath(platform::toQString(OrinWebController::documentFileName(name)));
    // Both ends are tested: nothing is copied without a source file, and an existing target is
    // left as it is.
    if (!from.isEmpty() && QFileInfo::exists(from) && !QFileInfo::exists(to)) QFile::copy(from, to);
    if (docList_) docList_->refreshDocsList();
  }
}

void CreateLayout::menu_New(const std::string& name, bool force) {
  if (!force && !saveCheck(fn([name](const platform::Array&) { CreateLayout::instance().menu_New(name, true); }), {})) return;
  // The close message goes out first, because collaborateDocClose acts only while a document is
  // open, and the reset ends that.
  collaborateDocClose();
  resetApplication();
  closePopup();
  listenDocLoaded();
  showProgressBar("Loading new diagram...");
  orinWebController->initOpenFile(std::nullopt, true, {}, name);
}

void CreateLayout::listenDocLoaded() {
  // Removing before adding keeps a single listener, however many opens are started before one of
  // them finishes.
  orinWebController->removeEventListeners(OrinWebConstants::EVENT_DOC_XML_LOADED, this);
  orinWebController->addEventListener(OrinWebConstants::EVENT_DOC_XML_LOADED,
                                      [this](platform::Event& e) { onDocXMLLoaded(e); }, this);
}

void CreateLayout::openLocalFile(const std::string& fileName, const std::string&) {
  listenDocLoaded();
  orinWebController->initOpenLocalFile(fileName);
}

void CreateLayout::openWebFile(const std::string& docId) {
  listenDocLoaded();
  orinWebController->initOpenFile(docId, false);
}

void CreateLayout::importLocalFile(const QString& file) {
  listenDocLoaded();
  orinWebController->openLocalFile(file);
}

void CreateLayout::onDocXMLLoaded(platform::Event& e) {
  orinWebController->removeEventListeners(OrinWebConstants::EVENT_DOC_XML_LOADED, this);
  const Value& r = e.data();
  KVDiagramModel& doc = KVDiagramModel::instance();
  if (r.get("result").toText() != ManageConstants::STR_SUCCESS) {
    // A missing read right has its own text. Otherwise the detail is told if there is one, and the
    // message about a deleted document is the last choice.
    std::string msg = r.get("msg").toText();
    std::string detail = r.get("detail").toText();
    if (msg == OrinWebConstants::STR_NO_READ_PERMISSION) {
      notices().addNewTip("Permission", "No read permission. Request author to approve permission!");
    } else if (!detail.empty()) {
      notices().addNewTip("Document", detail);
    } else {
      notices().addNewTip("Document", "Document may be deleted!");
    }
    // Without an open document and without a list (start-up, or an open that closed the
    // document before it failed) the user would face an empty editor: show the list.
    if (!doc.isDocOpen && !docList_ && !serverDocs_) menu_SplashPage();
    // The server no longer knows the session (it timed out, or the user logged out): the
    // login panel lets the user in again.
    if (r.get("type").toText() == OrinWebController::FAULT_SESSION_TIME_OUT) showLoginScreen("Session Time Out!", {});
    return;
  }
  showProgressBar("Loading...");
  Value parts = r.get("xmlData");
  // The texts are read where the record holds them: a page's text can be tens of megabytes.
  std::string otherContent, otherManifest;
  std::string_view content = partText(parts, "/content.xml", otherContent);
  std::string_view manifest = partText(parts, "/META-INF/manifest.xml", otherManifest);
  // The record carries the tree the open parsed when it checked the archive; parts
  // downloaded from the server are parsed here and meet the same bounds as a local file.
  std::unique_ptr<pugi::xml_document> tree = OrinWebController::takeContentTree(r);
  // Without a ready tree the text is parsed and checked here. A rejected text leaves the model
  // untouched, since setDocContent comes only after this block.
  if (!tree) {
    model::ContentCheck parsed = model::checkContent(content);
    if (!parsed) {
      hideProgressBar();
      notices().addNewTip("Document", "The document could not be opened: " + parsed.reason + ".");
      if (!docList_) menu_SplashPage();
      return;
    }
    tree = std::move(parsed.doc);
  }
  doc.setDocContent(std::move(tree));
  auto m = platform::xml::parse(manifest);
  // A manifest that does not parse is replaced by an empty document and does not stop the open.
  doc.setDocManifest(m ? std::move(m.doc) : std::make_unique<pugi::xml_document>());
  // Set before the permissions are applied and the page is built, because isEditPermission counts
  // the rights only while a document is open.
  doc.isDocOpen = true;
  // A server id marks the document as a web document, and documentRenderingComplete starts its
  // online steps only for those.
  doc.isWebEnabled = !ManageModel::instance().strDocId.empty();
  enforcePermissions();
  showEditorView(true);
}

void CreateLayout::documentRenderingComplete() {
  KVDiagramModel& doc = KVDiagramModel::instance();
  ManageModel& m = ManageModel::instance();
  // What follows is for server documents while the network is up; for a local document there is
  // nothing more to do once its page is built.
  if (!doc.isWebEnabled || !m.isNetStatus) return;
  pugi::xml_node root = doc.xmlDocContent();
  // Only a root that already carries a version gets the current one, and only then do content and
  // manifest go out for the GUID save.
  if (root.attribute("version")) {
    platform::xml::setAttr(root, "version", model::Constants::STR_XML_KV_VERSION);
    orinWebController->initDocumentGUIDSave({{"content.xml", root}, {"META-INF/manifest.xml", doc.xmlDocManifest()}});
  }
  if (m.appVersionType == ManageConstants::APP_VERSION_ORIN) orinWebController->initDocumentLocalSave();
  if (collaborationStart) collaborationStart();
  orinWebController->sendDocAlert("DocOpen");
}

// ---- Save -------------------------------------------------------------------------------

// A server document open while the server is reachable saves to the server, any other locally.
void CreateLayout::menu_Save() { initSaveDocument(true, false); }

// Saves the open document; without one it does nothing. An empty toWeb chooses the server for a
// document with an id while the network is up, and a given value overrides that choice. Without
// force, the save also needs a rendered page and unsaved changes.
void CreateLayout::initSaveDocument(bool force, bool saveAs, std::optional<bool> toWeb, Value callback, platform::Array args) {
  KVDiagramModel& doc = KVDiagramModel::instance();
  ManageModel& m = ManageModel::instance();
  if (!doc.isDocOpen) return;
  if (!force && (!doc.isDocumentRendered || !doc.hasDocChanges())) return;
  // Save As needs a name; without one it becomes a plain save and the tie to the server document
  // stays.
  if (saveAs && m.strDocName.empty()) saveAs = false;
  if (saveAs) {
    // The tie to the server document is cut before the target is chosen below. With toWeb empty,
    // the cleared id then makes this a local save; with toWeb true, the upload goes out without an
    // id.
    doc.isWebEnabled = false;
    serverBridge().clearDocInfo();
    m.strDocId.clear();
  }
  clearCanvasSelection();
  bool web = toWeb.value_or(!m.strDocId.empty() && m.isNetStatus);
  // The flag keeps a second save, started before the first one is answered, from adding the
  // listeners twice.
  if (!saveListening_) {
    saveListening_ = true;
    orinWebController->addEventListener(OrinWebConstants::EVENT_SAVE_COMPLETE, [this](platform::Event& e) { onSaveComplete(e); },
                                        this);
    orinWebController->addEventListener(OrinWebConstants::EVENT_SAVE_FAILED, [this](platform::Event& e) { onSaveFailed(e); },
                                        this);
  }
  std::vector<PartRecord> parts{{"content.xml", doc.xmlDocContent()}};
  // Kept before the save starts, so that the same save can be repeated if it fails because the
  // session has ended.
  lastSave_ = {saveAs, web, callback, args};
  orinWebController->initFileSave(saveAs, web, m.strDocName, parts, callback, args);
}

void CreateLayout::removeSaveListeners() {
  saveListening_ = false;
  orinWebController->removeEventListeners(OrinWebConstants::EVENT_SAVE_COMPLETE, this);
  orinWebController->removeEventListeners(OrinWebConstants::EVENT_SAVE_FAILED, this);
}

void CreateLayout::onSaveComplete(platform::Event& e) {
  // Removed before the callback runs, so that a callback which starts another save can register
  // the listeners anew.
  removeSaveListeners();
  KVDiagramModel& doc = KVDiagramModel::instance();
  // Cleared before the callback, which may leave the document and must not meet the save question
  // again.
  doc.setHasDocChanges(false);
  // A save can give the document a server id or follow the loss of one, so the web flag and the
  // permissions are worked out again.
  doc.isWebEnabled = !ManageModel::instance().strDocId.empty();
  enforcePermissions();
  Value cb = e.data().get("funcCallBack");
  Value args = e.data().get("arrCallBackArgs");
  // Arguments that are not an array count as an empty list, so the callback can still run.
  if (cb.isFunction()) cb.call(args.array() ? *args.array() : platform::Array{});
  notices().addNewTip("Save", "Document saved successfully");
}

void CreateLayout::onSaveFailed(platform::Event& e) {
  removeSaveListeners();
  server::RequestResultPtr result = server::resultOf(e);
  if (result && result->type == server::ValidateResponse::STR_SESSION_TIME_OUT) {
    // The server session has ended: the user logs in again and the save that was cut off
    // runs again once the login has succeeded.
    resumeSaveAfterLogin_ = true;
    notices().addNewTip("Save", "Session Time Out! Please log in again to save the document");
    showLoginScreen("Session Time Out!", STR_ACTION_RESUME_SAVE);
    return;
  }
  notices().addNewTip("Save", "Document saved failed");
}

void CreateLayout::resumeInterruptedSave() {
  if (!resumeSaveAfterLogin_) return;
  // Cleared before the save, so one login resumes it once. If the session ends again, onSaveFailed
  // sets the flag anew.
  resumeSaveAfterLogin_ = false;
  if (!KVDiagramModel::instance().isDocOpen) return;
  // Taken as a copy, because initSaveDocument writes lastSave_ itself.
  PendingSave s = lastSave_;
  initSaveDocument(true, s.saveAs, s.toWeb, s.callback, s.args);
}

// ---- Leaving, rename, duplicate ---------------------------------------------------------------

void CreateLayout::menu_Open(bool force) {
  // The menus and the export pop-up close first, and they stay closed even if the user then
  // cancels the question.
  removeDocumentMenu();
  removeViewMenu();
  removeExportPopup();
  if (!force && !saveCheck(fn([](const platform::Array&) { CreateLayout::instance().menu_Open(true); }), {})) return;
  menu_SplashPage();
}

void CreateLayout::renameDiagram() { openNameDialog(model::Constants::STR_EDIT_RENAME); }
void CreateLayout::duplicateDiagram() { openNameDialog(model::Constants::STR_EDIT_DUPLICATE); }

// ---- Reset, exit ---------------------------------------------------------------------------

void CreateLayout::resetDocument() {
  // (the canvas lives for the run: a document of an earlier screen must not stay on it)
  if (view::Editor::exists()) canvas().clear();
  // The panel lists the users of the document that goes.
  closeContactsPanel();
  MainMenu::instance().clear();
  // The canvas, the menu and the hooks are cleared while the model still holds the document;
  // doc.clear() at the end takes it away.
  for (auto& hook : resetHooks)
    if (hook) hook();
  if (view::Editor::exists() && canvas().sketchMode()) canvas().setSketchMode(false);
  setSketchMode(false);
  // This empties the system clipboard, so nothing copied from the old document can be pasted into
  // the next one.
  if (QClipboard* cb = QApplication::clipboard()) cb->clear();
  KVDiagramModel& doc = KVDiagramModel::instance();
  doc.setHasDocChanges(false);
  doc.clear();
}

void CreateLayout::resetApplication() {
  // Without an open document the session values stay as they are, among them a name just chosen
  // for a new diagram.
  if (!KVDiagramModel::instance().isDocOpen) return;
  resetDocument();
  ManageModel::instance().clear();
  // The rights go before the permissions are applied, so canvas, toolbar and online menu take on
  // the state without a document.
  serverBridge().clearRights();
  enforcePermissions();
  makeInitBG();
  resize();
}

void CreateLayout::collaborateDocClose() {
  if (KVDiagramModel::instance().isDocOpen && collaborationClose) collaborationClose();
}

void CreateLayout::menu_Exit() {
  // The flag is shared with saveCheck, so the exit question does not appear on top of an open save
  // question.
  if (questionShown_) return;
  questionShown_ = true;
  notices().ask("Do you want to exit the application?", "Exit Application", Notices::YES | Notices::NO, appStage,
                [this](int button) {
                  questionShown_ = false;
                  if (button == Notices::YES) orinWebController->closeApp();
                });
}

void CreateLayout::menu_Close(bool force) {
  if (!force && !saveCheck(fn([](const platform::Array&) { CreateLayout::instance().menu_Close(true); }), {})) return;
  // This ends the document, whereas menu_Open only puts the list over it.
  resetApplication();
}

void CreateLayout::menu_CloseOrin(bool force) {
  if (!force && !saveCheck(fn([](const platform::Array&) { CreateLayout::instance().menu_CloseOrin(true); }), {})) return;
  resetApplication();
  orinWebController->closeApp();
}

// ---- Online operations -------------------------------------------------------------------

void CreateLayout::menu_SaveOptions() {
  if (!ManageModel::instance().isNetStatus) {
    notices().addNewTip("Internet", "Please check your internet connection");
    return;
  }
  if (!KVDiagramModel::instance().isDocOpen) return;
  // A document without a server id is uploaded; one with an id has its server copy downloaded to a
  // file the user chooses.
  if (ManageModel::instance().strDocId.empty()) {
    initSaveDocument(true, false, true);
    return;
  }
  downloadServerCopy();
}

void CreateLayout::downloadServerCopy() {
  ManageModel& m = ManageModel::instance();
  const std::string ext = m.appFileExtension().empty() ? ManageConstants::APP_TYPE_DIAGRAMS : m.appFileExtension();
  // Id and extension are copied into the callbacks, as another document may be open by the time
  // the file dialog or the download answers.
  const std::string docId = m.strDocId;
  const std::string name = OrinWebUtils::safeFileNamePart(m.validateDocName(m.strDocName)) + "." + ext;
  server::host::filePicker().saveAs(name, [docId, ext](std::optional<std::string> path) {
    if (!path || path->empty()) return;
    serverBridge().downloadServerCopy(docId, ext, [target = *path](std::optional<QByteArray> bytes) {
      // The server's failure envelope is no document: the answer must open as one.
      bool isDocument = bytes && !bytes->isEmpty();
      try {
        if (isDocument) OrinWebUtils::readArchive(*bytes);
      } catch (const FileError&) {
        isDocument = false;
      }
      if (!isDocument) {
        notices().addNewTip("Local Save", "The server copy could not be downloaded");
        return;
      }
      try {
        // Reached only with bytes that could be read as an archive, so a bad answer does not touch
        // the chosen file.
        OrinWebUtils::writeFileAtomically(platform::toQString(target), *bytes);
      } catch (const FileError& e) {
        notices().addNewTip("Local Save", e.what());
        return;
      }
      notices().addNewTip("Local Save", "Document successfully saved");
    });
  });
}

void CreateLayout::createNewOnlineDocHandler(const Value& answer) {
  removeCustomAlertEventHandlers();
  // Every answer except OK ends here, before the current document name is changed.
  if (answer.get("selected").toText() != model::Constants::STR_DIALOG_OK) return;
  std::string name = answer.get("value").toText();
  if (name.empty()) {
    notices().showMessage("File name cannot be empty", "Create Online Diagram");
    resetFocus();
    return;
  }
  ManageModel::instance().strDocName = name;
  // A server document is detached first (as a Save As does), so that the upload makes a new
  // server document under the new name instead of saving the open one.
  const bool detach = !ManageModel::instance().strDocId.empty();
  showProgressBar("Creating Online Diagram...", fn([detach](const platform::Array&) {
    CreateLayout& shell = CreateLayout::instance();
    // The target is the server with or without the detaching, and the callback opens the new
    // server document once the upload has succeeded.
    shell.initSaveDocument(true, detach, true, fn([](const platform::Array&) { CreateLayout::instance().saveOnlineComplete(); }));
  }));
}

void CreateLayout::saveOnlineComplete() {
  ManageModel& m = ManageModel::instance();
  // Without an id there is no server document to open, so the current one stays.
  if (m.strDocId.empty()) return;
  // Name and id are copied out because resetApplication clears the session values, and are put
  // back for the open that follows.
  const std::string name = m.strDocName;
  const std::string id = m.strDocId;
  collaborateDocClose();
  resetApplication();
  m.strDocName = name;
  m.strDocId = id;
  showProgressBar("Loading diagram '" + name + "'...", fn([id](const platform::Array&) { CreateLayout::instance().openWebFile(id); }));
}

void CreateLayout::menu_SaveAs() {
  if (!serverBridge().rights().clone) {
    notices().addNewTip("Permission", "You do not have permission to perform this operation!");
    return;
  }
  // The false sends the copy to local storage, whatever the state of the network.
  initSaveDocument(true, true, false);
}

bool CreateLayout::isLoggedIn() const { return server::ValidateLogin::instance().isLoggedIn; }

void CreateLayout::showLoginScreen(const std::string&, const std::string& action) {
  closePopup();
  // An earlier panel is closed before a new one is made, so two login panels do not lie over each
  // other.
  closeLoginScreen();
  if (!appStage) return;
  auto* panel = new server::PopupLogin();
  loginPanel_ = panel;
  panel->action = action;
  panel->resize(390, 185);
  panel->addEventListener("loginSuccess", [this, action](platform::Event&) {
    // This runs on a later turn, because it closes the panel that sent the event. The interrupted
    // save comes last, after the lists and the online menu have been refreshed for the new login.
    platform::Clock::instance().callLater([this, action] {
      closeLoginScreen();
      if (docList_) docList_->refreshDocsList();
      // A server list that met an ended session asks again for the user now logged in.
      if (serverDocs_) serverDocs_->loadDocuments();
      refreshOnlineMenu();
      if (action == STR_ACTION_RESUME_SAVE) resumeInterruptedSave();
    });
  }, this);
  // Closing the panel instead of logging in gives the save up.
  if (action != STR_ACTION_RESUME_SAVE) resumeSaveAfterLogin_ = false;
  panel->addEventListener("close", [this](platform::Event&) {
    platform::Clock::instance().callLater([this] { closeLoginScreen(); });
  }, this);
  panel->addEventListener("userAlert", [this](platform::Event& e) {
    showUserAlert(e.data().get("type").toText(), e.data().get("message").toText());
  }, this);
  platform::ui::PopUpManager::addPopUp(panel, appStage, true);
  platform::ui::PopUpManager::centerPopUp(panel);
  panel->show();
}

void CreateLayout::closeLoginScreen() {
  if (!loginPanel_) return;
  auto* panel = static_cast<server::PopupLogin*>(loginPanel_.data());
  loginPanel_ = nullptr;
  panel->removeEventListeners(this);
  panel->closePopup();
  platform::ui::PopUpManager::removePopUp(panel);
  canvasFocus();
}

void CreateLayout::createRegisterView() {
  if (!container_) return;
  // A sign-up view that is still there is reused with what it holds and is only brought to the
  // front.
  if (!registerView_) {
    auto* view = new server::RegisterView();
    registerView_ = view;
    view->addEventListener("loginSuccess", [this](platform::Event&) {
      platform::Clock::instance().callLater([this] {
        closePopup();
        closeLoginScreen();
        menu_SplashPage();
        // The list lists again for the new user and shows the account's commands.
        if (docList_) docList_->refreshDocsList();
      });
    }, this);
    view->addEventListener("userAlert", [this](platform::Event& e) {
      showUserAlert(e.data().get("type").toText(), e.data().get("message").toText());
    }, this);
    static_cast<platform::ui::UIComponent*>(container_.data())->addChild(view);
  }
  raiseFullScreenView(static_cast<platform::ui::UIComponent*>(registerView_.data()));
  static_cast<platform::ui::UIComponent*>(registerView_.data())->invalidateDisplayList();
  resize();
}

void CreateLayout::showServerDocuments() {
  // Without a login the call does nothing, not even show the login panel.
  if (!container_ || !isLoggedIn()) return;
  if (!serverDocs_) {
    auto* view = new ServerDocumentsView();
    serverDocs_ = view;
    view->addEventListener("userAlert", [this](platform::Event& e) {
      showUserAlert(e.data().get("type").toText(), e.data().get("message").toText());
    }, this);
    static_cast<platform::ui::UIComponent*>(container_.data())->addChild(view);
  }
  raiseFullScreenView(serverDocs_);
  resize();
}

// The view covers the stage on top of the other full-screen views.
void CreateLayout::raiseFullScreenView(platform::ui::UIComponent* view) {
  // Callers store the pointer of the view before this call; otherwise showFullScreenViews could
  // leave the container hidden.
  showFullScreenViews();
  container_->raise();
  view->setGeometry(0, 0, width_, height_);
  view->show();
  view->raise();
}

void CreateLayout::removeServerDocuments() {
  if (!serverDocs_) return;
  ServerDocumentsView* view = serverDocs_;
  // Cleared before the drop, so showFullScreenViews no longer counts this view and can hide the
  // empty container.
  serverDocs_ = nullptr;
  dropFullScreenView(view);
}

void CreateLayout::removeRegisterView() {
  if (!registerView_) return;
  auto* view = static_cast<server::RegisterView*>(registerView_.data());
  registerView_ = nullptr;
  dropFullScreenView(view);
}

// The view no longer reports to the shell and tears itself down; the container owns it, or,
// once the container has gone at the end of the run, it goes by itself.
void CreateLayout::dropFullScreenView(platform::ui::UIComponent* view) {
  view->removeEventListeners(this);
  view->removeAllItems();
  view->hide();
  if (container_) {
    static_cast<platform::ui::UIComponent*>(container_.data())->removeChild(view);
    showFullScreenViews();
  } else {
    view->deleteLater();
  }
}

// The document is closed only when logoutSuccess arrives, so a logout that does not succeed leaves
// it open.
void CreateLayout::logoutUser(bool force) {
  if (!force && !saveCheck(fn([](const platform::Array&) { CreateLayout::instance().logoutUser(true); }), {})) return;
  auto& login = server::ValidateLogin::instance();
  // An earlier logout that got no answer may have left its listener behind; removing it keeps the
  // reset from running twice.
  login.removeEventListeners("logoutSuccess", this);
  login.addEventListener("logoutSuccess", [this](platform::Event&) {
    server::ValidateLogin::instance().removeEventListeners("logoutSuccess", this);
    resetApplication();
    // The list is made anew so that its account button shows the new state.
    removeDocListView();
    menu_SplashPage();
  }, this);
  login.logoutUser();
}

// Takes the shell back to a state from which drawLayout can run again on a new root, while the
// objects that live for the whole run are kept.
void CreateLayout::resetForTests() {
  closeLoginScreen();
  removeRegisterView();
  removeShareView();
  removeServerDocuments();
  removeDocumentMenu();
  removeCustomAlertEventHandlers();
  closeContactsPanel();
  closeUserProfile();
  platform::ui::PopUpManager::setRoot(nullptr);
  // The menu bar lives for the run; it must not go down with a test's root.
  MainMenu::instance().hide();
  MainMenu::instance().setParent(nullptr);
  // canvasWidget() depends on editorBuilt_, so the canvas has to be detached before that flag is
  // cleared below.
  if (QWidget* c = canvasWidget()) c->setParent(nullptr);
  // So do the palette and the zoom buttons the subsystems made (each is one for the run).
  if (palette_ && makePalette) palette_->setParent(nullptr);
  // Only buttons from a maker are detached; an empty layer in their place remains a child of the
  // root and goes with it.
  if (zoom_ && makeZoomOptions) zoom_->setParent(nullptr);
  // A callback still waiting would otherwise run after the stage has gone.
  if (deferred_) platform::Clock::instance().clear(deferred_);
  deferred_ = 0;
  for (auto& m : moves_) m.reset();
  mainMenu_ = palette_ = zoom_ = grid_ = container_ = initBG_ = nullptr;
  docList_ = nullptr;
  nameDialog_ = nullptr;
  progress_ = nullptr;
  viewMenu_ = nullptr;
  exportPopup_ = nullptr;
  sketchMode_ = false;
  questionShown_ = false;
  questionCallback_ = {};
  saveListening_ = false;
  editorBuilt_ = false;
  firstReportSeen_ = false;
  appStage = nullptr;
  orinWebController = nullptr;
  services::Shell::set(nullptr);
}

}  // namespace control
