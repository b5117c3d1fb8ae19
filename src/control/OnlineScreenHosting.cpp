// The shell's online screens: the share screen, the contacts panel, the profile form and
// the menu-bar commands that open them. The screens themselves belong to the sharing and
// contacts libraries; the program's wiring hands the shell their makers at start-up.

#include "control/CreateLayout.h"

#include "control/Base.h"
#include "control/MainMenu.h"
#include "control/Notices.h"
#include "control/OnlineMenu.h"
#include "control/DocumentMenu.h"
#include "components/CustomAlertControl.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "control/ServerBridge.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/constants/Constants.h"
#include "model/constants/KVEventConstants.h"
#include "platform/Clock.h"
#include "platform/ui/PopUpManager.h"
#include "server/ValidateLogin.h"

#include <algorithm>

namespace control {

using model::KVDiagramModel;
using model::ManageModel;

namespace {
constexpr int CONTACTS_WIDTH = 260;
constexpr int PROFILE_WIDTH = 660, PROFILE_HEIGHT = 245;

// Passes a screen's user alerts on to the shell. The screen itself is used when it is a component,
// otherwise the component found for the widget. The listener is registered under `owner`, so the
// removeEventListeners(this) calls in the closing methods take it off again.
void tipsFrom(QWidget* screen, const void* owner) {
  auto* c = platform::ui::UIComponent::componentOf(screen);
  if (auto* self = dynamic_cast<platform::ui::UIComponent*>(screen)) c = self;
  if (!c) return;
  c->addEventListener(
      model::KVEventConstants::EVENT_USER_ALERT,
      [](platform::Event& e) {
        CreateLayout::instance().showUserAlert(e.data().get("type").toText(), e.data().get("message").toText());
      },
      owner);
}

platform::ui::UIComponent* asComponent(QWidget* w) { return dynamic_cast<platform::ui::UIComponent*>(w); }
}  // namespace

// Needs three things at once: an open document, a server id for it and a logged-in user. A local
// document has no id and so fails here even while a user is logged in.
bool CreateLayout::isOnlineDocument() const {
  return model::KVDiagramModel::instance().isDocOpen && !model::ManageModel::instance().strDocId.empty() &&
         isLoggedIn();
}

void CreateLayout::makeOnlineMenu() {
  // A second call keeps the existing menu, so its buttons and listeners are not doubled.
  if (onlineMenu_) return;
  auto* menu = new OnlineMenu(&MainMenu::instance());
  onlineMenu_ = menu;
  menu->initialize();
  menu->hide();
}

void CreateLayout::refreshOnlineMenu() {
  if (auto* menu = qobject_cast<OnlineMenu*>(onlineMenu_.data())) {
    OnlineMenu::State s;
    s.online = isOnlineDocument();
    s.owner = serverBridge().rights().owner;
    s.loggedIn = isLoggedIn();
    // The makers are function objects. An unset one hides its button, and the methods below also
    // refuse to open that screen.
    s.share = static_cast<bool>(makeShareView);
    s.contacts = static_cast<bool>(makeContactsPanel);
    s.profile = static_cast<bool>(makeUserProfile);
    menu->refresh(s);
    menu->raise();
  }
  // Runs after the refresh because the menu's right-aligned position depends on its new width.
  layoutOnlineScreens();
}

void CreateLayout::showDocumentMenu() {
  // An open pop-up is replaced, so its entries are built from the present state of the document
  // and the network.
  removeDocumentMenu();
  if (!appStage) return;
  KVDiagramModel& doc = KVDiagramModel::instance();
  ManageModel& m = ManageModel::instance();
  // A local document is open but not onServer, so it gets UPLOAD. One with a server id gets
  // DOWNLOAD instead, and both need the network.
  const bool open = doc.isDocOpen, reachable = m.isNetStatus, onServer = open && !m.strDocId.empty();
  using Menu = PopupDocumentMenu;
  auto* menu = new Menu({
      {onServer ? Menu::DOWNLOAD : Menu::UPLOAD, open && reachable, [] { CreateLayout::instance().menu_SaveOptions(); }},
      {Menu::CREATE_ONLINE, open && reachable, [] { CreateLayout::instance().askOnlineDocName(); }},
      {Menu::SAVE_LOCAL_COPY, onServer && serverBridge().rights().clone, [] { CreateLayout::instance().menu_SaveAs(); }},
      {Menu::CLOSE, open, [] { CreateLayout::instance().menu_Close(); }},
      {Menu::CLOSE_AND_EXIT, true, [] { CreateLayout::instance().menu_CloseOrin(); }},
      {Menu::DOC_LIST, true, [] { CreateLayout::instance().menu_Open(); }},
  });
  documentMenu_ = menu;
  platform::ui::PopUpManager::addPopUp(menu, appStage, false);
  // Fallback position at the right edge, used when the "Document" button is missing or not
  // visible.
  QPoint at(width_ - menu->width() - 2, model::Constants::INT_MAINMENU_HEIGHT + 1);
  if (auto* bar = qobject_cast<OnlineMenu*>(onlineMenu_.data()))
    if (QWidget* b = bar->button("Document"); b && b->isVisible())
      at.setX(std::clamp(b->mapTo(appStage, QPoint(0, 0)).x(), 0, std::max(0, width_ - menu->width())));
  menu->move(at);
  menu->addEventListener("close", [this](platform::Event&) { removeDocumentMenu(); }, this);
  platform::ui::PopUpManager::setOutsidePressHandler(menu, [this](QWidget*) {
    // The removal waits for a later call so that the menu is not taken down while its own press
    // handler is still running.
    platform::Clock::instance().callLater([this] { removeDocumentMenu(); });
  });
  menu->show();
}

void CreateLayout::removeDocumentMenu() {
  if (!documentMenu_) return;
  auto* menu = static_cast<PopupDocumentMenu*>(documentMenu_.data());
  // Cleared before the teardown, so a nested call made by it ends at the check above.
  documentMenu_ = nullptr;
  menu->removeEventListeners(this);
  menu->removeAllItems();
  platform::ui::PopUpManager::removePopUp(menu);
}

void CreateLayout::removeCustomAlertEventHandlers() {
  components::CustomAlertControl::instance().removeEventListeners(
      model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED, this);
}

void CreateLayout::askOnlineDocName() {
  // Drops the listener of an earlier question. Otherwise one answer would run the handler once for
  // each time the name was asked.
  removeCustomAlertEventHandlers();
  auto& dialogs = components::CustomAlertControl::instance();
  dialogs.addEventListener(
      model::KVDiagramEventConstants::EVENT_DIALOG_MENU_SELECTED,
      [this](platform::Event& e) {
        const platform::Value answer = e.data();
        createNewOnlineDocHandler(answer);
      },
      this);
  dialogs.showDialog(true, "Name of the new online diagram", "Create Online Diagram", "Create");
}

void CreateLayout::layoutOnlineScreens() {
  const int menuH = model::Constants::INT_MAINMENU_HEIGHT;
  // Uses the menu's current width, so this has to run again after either the shell's or the menu's
  // width changes.
  if (onlineMenu_) onlineMenu_->move(width_ - onlineMenu_->width(), 0);
  if (shareView_) shareView_->setGeometry(0, 0, width_, height_);
  // The panel begins one pixel below the menu bar, and its height stops at zero in a very low
  // window.
  if (contactsPanel_) contactsPanel_->setGeometry(width_ - CONTACTS_WIDTH, menuH + 1, CONTACTS_WIDTH, std::max(0, height_ - menuH - 1));
}

void CreateLayout::createShareView() {
  if (!container_ || !makeShareView) return;
  if (!isOnlineDocument()) return;
  // Ownership is tested here as well as in the menu, since the button's visibility dates from the
  // last refresh.
  if (!serverBridge().rights().owner) {
    notices().addNewTip("Share", "Only the owner of this document can share it");
    return;
  }
  // An existing view is reused, and is only shown and raised again.
  if (!shareView_) {
    platform::ui::UIComponent* view = makeShareView();
    if (!view) return;
    shareView_ = view;
    tipsFrom(view, this);
    static_cast<platform::ui::UIComponent*>(container_.data())->addChild(view);
  }
  showFullScreenViews();
  container_->raise();
  shareView_->raise();
  if (appStage) appStage->removeBG();
  resize();
}

void CreateLayout::removeShareView() {
  if (!shareView_) return;
  platform::ui::UIComponent* view = asComponent(shareView_);
  // The member is emptied first, so code reached from the teardown already sees no share view.
  shareView_ = nullptr;
  if (!view) return;
  view->removeEventListeners(this);
  view->removeAllItems();
  view->hide();
  if (container_)
    static_cast<platform::ui::UIComponent*>(container_.data())->removeChild(view);
  else
    view->deleteLater();
  showFullScreenViews();
}

void CreateLayout::showContactsPanel() {
  if (!appStage || !makeContactsPanel || !isOnlineDocument()) return;
  // A panel that is already open keeps its state and just comes to the front.
  if (contactsPanel_) {
    contactsPanel_->raise();
    return;
  }
  platform::ui::UIComponent* panel = makeContactsPanel();
  if (!panel) return;
  contactsPanel_ = panel;
  tipsFrom(panel, this);
  panel->addEventListener(
      model::KVEventConstants::EVENT_CLOSE_CONTACTS,
      [this](platform::Event&) { platform::Clock::instance().callLater([this] { closeContactsPanel(); }); }, this);
  appStage->addChild(panel);
  layoutOnlineScreens();
  panel->raise();
  // A progress display must stay above the panel that was just raised.
  if (progress_) progress_->raise();
}

void CreateLayout::closeContactsPanel() {
  if (!contactsPanel_) return;
  platform::ui::UIComponent* panel = asComponent(contactsPanel_);
  contactsPanel_ = nullptr;
  if (!panel) return;
  panel->removeEventListeners(this);
  panel->removeAllItems();
  panel->hide();
  // A panel that still sits in a component is removed through that parent. Without one it is left
  // to Qt's deferred deletion.
  if (auto* parent = platform::ui::UIComponent::componentOf(panel->parentWidget()))
    parent->removeChild(panel);
  else
    panel->deleteLater();
}

void CreateLayout::showUserProfile() {
  if (!appStage || !makeUserProfile || !isLoggedIn()) return;
  // At most one form is open: asking again builds a new one instead of raising the old.
  closeUserProfile();
  platform::ui::UIComponent* form = makeUserProfile();
  if (!form) return;
  userProfile_ = form;
  tipsFrom(form, this);
  form->resize(PROFILE_WIDTH, PROFILE_HEIGHT);
  platform::ui::PopUpManager::addPopUp(form, appStage, false);
  platform::ui::PopUpManager::centerPopUp(form);
  platform::ui::PopUpManager::setOutsidePressHandler(form, [this](QWidget*) {
    // Deferred for the same reason as the document menu: the form must survive its own handler.
    platform::Clock::instance().callLater([this] { closeUserProfile(); });
  });
  form->show();
}

void CreateLayout::closeUserProfile() {
  if (!userProfile_) return;
  platform::ui::UIComponent* form = asComponent(userProfile_);
  userProfile_ = nullptr;
  if (!form) return;
  // The shell's listeners go before the form leaves the pop-up manager, so its removal cannot call
  // back into the shell through them.
  form->removeEventListeners(this);
  form->removeEvents();
  platform::ui::PopUpManager::removePopUp(form);
}

}  // namespace control
