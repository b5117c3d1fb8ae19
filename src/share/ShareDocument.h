#pragma once

// The body of the share screen: on the left a picker of the user's contacts as cards (with
// the two group entries "Internet (Anyone)" and "Registered Users"), a search box and
// "Add" for new contacts; on the right the list of users the document is shared with, each
// with its role and rights. Taps change only this list; applyPermission() replaces the
// document's whole shared list on the server in one request.

#include "model/services/RequestOnce.h"
#include "platform/ui/UIComponent.h"
#include "server/RequestResult.h"
#include "share/AddContacts.h"

#include <QPointer>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QScrollArea;

namespace components {
class Button;
class Label;
class SearchBox;
}  // namespace components

namespace share {

class AddContacts;
class ShareContactItem;
class SharedListItem;
class SharedListItemContainer;

class ShareDocument : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  struct Rights {
    bool hasWriteAccess = false;
    bool hasCloneAccess = false;
  };

  explicit ShareDocument(QWidget* parent = nullptr);
  ~ShareDocument() override;

  const std::string& docId() const { return docId_; }
  void setDocId(const std::string& id);
  const std::string& workspaceId() const { return workspaceId_; }
  void setWorkspaceId(const std::string& id);

  void updateContacts();
  void applyPermission(const std::string& docId = {});
  // The update form, in the order the server reads it.
  std::vector<std::pair<std::string, std::string>> getParams() const;
  void updateValues(const std::map<std::string, Rights>& values);
  // The listed users by address (removed ones are absent).
  std::map<std::string, SharedListItem*> arrSharedUsers() const;
  bool isPublic() const { return public_; }
  // While the shared users are being loaded (their answer replaces the list).
  bool isLoadingSharedUsers() const;
  void removeAllItems() override;

  // Parts, for tests and the screen.
  std::vector<ShareContactItem*> cards() const;
  ShareContactItem* cardFor(const std::string& mailId) const;
  std::vector<SharedListItem*> rowsInOrder() const;
  SharedListItem* rowFor(const std::string& mailId) const;
  components::Button* addButton() const { return btnAdd_; }
  components::SearchBox* searchBox() const { return search_; }
  AddContacts* addContactsPanel() const { return addPanel_; }
  QWidget* pickerArea() const { return picker_; }
  SharedListItemContainer* sharedList() const { return list_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void freshCopy();
  void buildPicker();
  void removeCards();
  void placeCards();
  void markCards();
  void search();
  void reloadContacts();
  void loadSharedUsers();
  void sharedUsersLoaded(const server::RequestResultPtr& result);
  SharedListItem* addRow(const std::string& mailId, bool write = false, bool clone = false);
  void removeRow(const std::string& mailId);
  void emptyList();
  void onShareContact(platform::Event& e);
  void openAddContacts();
  void closeAddContacts(platform::Event& e);
  bool useWorkspace() const { return docId_.empty(); }

  std::string docId_, workspaceId_;
  std::map<std::string, QPointer<SharedListItem>> shared_;
  bool public_ = false;
  std::unique_ptr<pugi::xml_document> contacts_;
  std::vector<QPointer<ShareContactItem>> cards_;
  bool waitingForContacts_ = false;

  components::Label* title_ = nullptr;
  components::Label* listTitle_ = nullptr;
  components::Label* keyTitle_ = nullptr;
  components::Label* legend_ = nullptr;
  components::Button* btnAdd_ = nullptr;
  components::SearchBox* search_ = nullptr;
  QScrollArea* pickerScroll_ = nullptr;
  platform::ui::UIComponent* picker_ = nullptr;
  SharedListItemContainer* list_ = nullptr;
  QPointer<AddContacts> addPanel_;

  services::RequestHandle usersRequest_, updateRequest_, deleteRequest_;
};

}  // namespace share
