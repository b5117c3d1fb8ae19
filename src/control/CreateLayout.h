#pragma once

// The shell: owns what the user sees (the editor screen, the full-screen views over it, one
// modal pop-up, the busy overlay, the view menu and the export pop-up), lays it out for the
// stage size and sketch mode, and drives the flows over whole documents: new, open, save,
// the save-changes question, leaving the editor, rename, duplicate, reset and exit.

#include "control/ServerBridge.h"
#include "model/services/ShellServices.h"
#include "platform/Event.h"
#include "platform/Value.h"
#include "control/MainMenu.h"
#include "control/export/PopupExport.h"
#include "control/views/DocListView.h"
#include "control/views/PopupCreateNew.h"
#include "control/views/ProgressBarView.h"
#include "control/views/ServerDocumentsView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class UIComponent;
class Tween;
}

namespace view {
class Editor;
}

namespace control {

class Base;
class OrinWebController;

class CreateLayout {
 public:
  static CreateLayout& instance();
  struct Key;
  // Throws std::logic_error "Invalid Singleton access. Use CreateLayout.instance" for any
  // caller but instance().
  explicit CreateLayout(const Key* key);
  ~CreateLayout();

  // ---- Wiring (start-up) -----------------------------------------------------------------
  Base* appStage = nullptr;
  OrinWebController* orinWebController = nullptr;
  // The editing canvas of the editor screen (made on first use); the palette and the zoom
  // buttons are empty layers until they are plugged in (before drawLayout).
  view::Editor& canvas();
  // Clears the canvas's selection frame and connector handles.
  void clearCanvasSelection();
  std::function<QWidget*()> makePalette;      // the palette with its edit toolbar, 40 wide
  std::function<QWidget*()> makeZoomOptions;  // the zoom buttons
  std::function<QWidget*()> makePropertiesBar;
  // Steps of a document reset that belong to other parts (properties bar defaults, undo
  // history), run in order by resetDocument.
  std::vector<std::function<void()>> resetHooks;
  // Makers of the online screens of the sharing and contacts libraries, set by the
  // program's wiring at start-up (none: the screens are not offered).
  std::function<platform::ui::UIComponent*()> makeShareView;      // for the open document
  std::function<platform::ui::UIComponent*()> makeContactsPanel;  // users of the open document
  std::function<platform::ui::UIComponent*()> makeUserProfile;    // the own profile, editable
  // Collaboration notices and start (none without the collaboration client).
  std::function<void()> collaborationStart;  // startFerrow, then sendDocOpen
  std::function<void()> collaborationClose;  // sendDocClose

  // ---- Services for the UI kit ---------------------------------------------------------------
  // Registers the shell with the UI kit (services::Shell) and the canvas.
  void registerServices();
  QWidget* appStageWidget() const;
  void hideProgressBar();
  void resetFocus();

  // ---- Screens, pop-ups, overlay ---------------------------------------------------------------
  bool isEditPermission() const;
  void showProgressBar(const std::string& text = {}, platform::Value callback = {}, platform::Array args = {});
  void createProgressBarView();
  void removeInitBG();
  void resize();
  bool sketchMode() const { return sketchMode_; }
  void setSketchMode(bool on);
  void hideSoftKeyBoard() { resetFocus(); }
  void canvasFocus();
  void showUserAlert(const std::string& type, const std::string& message);
  void closePopup();
  void menu_SplashPage();
  void createDocListView();
  void removeDocListView();
  void showEditorView(bool render = false);
  // How long the canvas took to build the page of the last document shown, in ms (a
  // diagnostic for the benchmarks).
  double lastPageBuildMs() const { return lastPageBuildMs_; }
  void enforcePermissions();
  void drawLayout();

  // ---- Menus ------------------------------------------------------------------------------
  void showViewMenu();
  void removeViewMenu();
  void menu_Export();
  void removeExportPopup();

  // ---- Document flows -------------------------------------------------------------------
  void createNewDiagram(bool force = false);
  void menu_New(const std::string& name, bool force = false);
  void openLocalFile(const std::string& fileName, const std::string& type = {});
  void openWebFile(const std::string& docId);
  void importLocalFile(const QString& file);
  void menu_Save();
  void initSaveDocument(bool force, bool saveAs, std::optional<bool> toWeb = std::nullopt, platform::Value callback = {},
                        platform::Array args = {});
  void menu_Open(bool force = false);
  void renameDiagram();
  void duplicateDiagram();
  void resetDocument();
  void resetApplication();
  void documentRenderingComplete();
  void menu_Exit();
  void menu_Close(bool force = false);
  void menu_CloseOrin(bool force = false);
  void collaborateDocClose();
  void menu_SaveOptions();
  void menu_SaveAs();
  // The login panel's action after a session time-out cut a save off: the save runs again
  // once the login has succeeded.
  static inline const std::string STR_ACTION_RESUME_SAVE = "resumeSave";
  // The login panel (modal); a successful login closes it.
  void showLoginScreen(const std::string& message = {}, const std::string& action = {});
  void closeLoginScreen();
  QWidget* loginPanel() const { return loginPanel_; }
  void logoutUser(bool force = false);
  bool isLoggedIn() const;
  // The sign-up screen over the full-screen container; its back button leads to the login
  // panel, a successful sign-up to the document list.
  void createRegisterView();
  void removeRegisterView();
  QWidget* registerView() const { return registerView_; }
  // The logged-in user's server documents over the full-screen container; removed by its
  // Back and whenever the list or the editor shows.
  void showServerDocuments();
  void removeServerDocuments();
  ServerDocumentsView* serverDocumentsView() const { return serverDocs_; }
  // The share screen of the open server document (its owner only) over the full-screen
  // container; removed by its Cancel, its update and whenever the list or editor shows.
  void createShareView();
  void removeShareView();
  QWidget* shareView() const { return shareView_; }
  // The contacts panel of the open server document at the right of the canvas; it closes on
  // its own request and with the document.
  void showContactsPanel();
  void closeContactsPanel();
  QWidget* contactsPanel() const { return contactsPanel_; }
  // The logged-in user's profile form, editable, as a pop-up that a press outside closes.
  void showUserProfile();
  void closeUserProfile();
  QWidget* userProfile() const { return userProfile_; }
  // Whether the open document is a server document and a user is logged in.
  bool isOnlineDocument() const;
  // The pop-up of the menu bar's "Document" command, below it; a press outside closes it.
  void showDocumentMenu();
  void removeDocumentMenu();
  QWidget* documentMenu() const { return documentMenu_; }
  // The text-entry slide-down that names an online copy of the open document; its answer
  // goes to createNewOnlineDocHandler.
  void askOnlineDocName();
  // Detaches the shell's answer handlers from the slide-down dialogs.
  void removeCustomAlertEventHandlers();
  // Shows or hides the online commands of the menu bar for the current state.
  void refreshOnlineMenu();
  QWidget* onlineMenu() const { return onlineMenu_; }
  // The answer {selected, value} of the text-entry dialog that names an online copy of the
  // open document.
  void createNewOnlineDocHandler(const platform::Value& answer);
  // True when the caller may go on at once; otherwise the question is shown (or was).
  bool saveCheck(platform::Value callback, platform::Array args);

  // ---- State for tests -------------------------------------------------------------------
  DocListView* docListView() const { return docList_; }
  PopupCreateNew* nameDialog() const { return nameDialog_; }
  ProgressBarView* progressBar() const { return progress_; }
  PopupViewMenu* viewMenu() const { return viewMenu_; }
  PopupExport* exportPopup() const { return exportPopup_; }
  QWidget* menuBar() const { return mainMenu_; }
  QWidget* palette() const { return palette_; }
  QWidget* zoomOptions() const { return zoom_; }
  QWidget* gridLayer() const { return grid_; }
  QWidget* fullScreenContainer() const { return container_; }
  QWidget* initBG() const { return initBG_; }
  bool isQuestionShown() const { return questionShown_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Drops every screen and flag (between tests).
  void resetForTests();

 private:
  double lastPageBuildMs_ = 0;
  void onLanguageLoaded(platform::Event& e);
  void onApplicationInitComplete(platform::Event& e);
  void listenDocLoaded();
  void onDocXMLLoaded(platform::Event& e);
  void onSaveComplete(platform::Event& e);
  void onSaveFailed(platform::Event& e);
  void removeSaveListeners();
  void onNameChosen(platform::Event& e);
  void openNameDialog(const std::string& type);
  void makeInitBG();
  void showFullScreenViews();
  void raiseFullScreenView(platform::ui::UIComponent* view);
  void dropFullScreenView(platform::ui::UIComponent* view);
  int paletteWidth() const;
  // The canvas once the editor screen holds it, else none.
  QWidget* canvasWidget() const;
  void revealEditorScreen();
  void playSketchMoves();
  void saveOnlineComplete();
  void downloadServerCopy();
  void makeOnlineMenu();
  void resumeInterruptedSave();
  struct PendingSave {
    bool saveAs = false;
    std::optional<bool> toWeb;
    platform::Value callback;
    platform::Array args;
  };
  PendingSave lastSave_;
  bool resumeSaveAfterLogin_ = false;
  void layoutOnlineScreens();

  QPointer<QWidget> mainMenu_, palette_, zoom_, grid_, container_, initBG_;
  QPointer<DocListView> docList_;
  QPointer<ServerDocumentsView> serverDocs_;
  QPointer<PopupCreateNew> nameDialog_;
  QPointer<ProgressBarView> progress_;
  QPointer<QWidget> loginPanel_;
  QPointer<QWidget> registerView_;
  QPointer<QWidget> shareView_, contactsPanel_, userProfile_, onlineMenu_, documentMenu_;
  QPointer<PopupViewMenu> viewMenu_;
  QPointer<PopupExport> exportPopup_;
  std::uint64_t deferred_ = 0;
  bool sketchMode_ = false;
  int width_ = 0, height_ = 0;
  bool questionShown_ = false;
  platform::Value questionCallback_;
  platform::Array questionArgs_;
  bool saveListening_ = false;
  bool editorBuilt_ = false;
  bool firstReportSeen_ = false;
  std::unique_ptr<platform::ui::Tween> moves_[3];
};

}  // namespace control
