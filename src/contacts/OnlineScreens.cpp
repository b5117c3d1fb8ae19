/*
 * Connects the online screens to the shell as factories, so each screen is built only when the
 * shell calls its maker.
 */
#include "contacts/OnlineScreens.h"

#include "components/CustomImageLoader.h"
#include "contacts/Contacts.h"
#include "contacts/UserProfile.h"
#include "control/CreateLayout.h"
#include "model/ManageModel.h"
#include "server/NetworkPictureLoader.h"
#include "share/DocShareView.h"

namespace contacts {

void registerOnlineScreens() {
  components::CustomImageLoader::setPictureLoader(server::NetworkPictureLoader::instance().loader());
  control::CreateLayout& shell = control::CreateLayout::instance();
  // Document and user names are read when a maker runs, not at registration, so each new screen
  // shows the current ones.
  shell.makeShareView = []() -> platform::ui::UIComponent* {
    auto* view = new share::DocShareView;
    view->setDocName(model::ManageModel::instance().strDocName);
    return view;
  };
  shell.makeContactsPanel = []() -> platform::ui::UIComponent* { return new Contacts; };
  shell.makeUserProfile = []() -> platform::ui::UIComponent* {
    auto* form = new UserProfile;
    // Editable here, unlike the form a contact row opens.
    form->setIsEdit(true);
    form->setUserName(model::ManageModel::instance().strUserName);
    return form;
  };
}

}  // namespace contacts
