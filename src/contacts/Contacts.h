#pragma once

// The contacts panel of the open server document: "Shared Contacts", a search field, a close
// icon and one row per other user of the document, as the server lists them. It asks for
// "closeContacts" and its owner closes it.

#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace components {
class CustomIcon;
class Label;
class SearchBox;
class SkinnableContainer;
}  // namespace components

namespace contacts {

class ContactItems;
class DocumentUsersController;

class Contacts : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static inline const std::string NORMAL_MODE = "normalMode";
  static inline const std::string REMOTE_MODE = "remoteMode";
  static constexpr int HEADER_HEIGHT = 25;

  explicit Contacts(QWidget* parent = nullptr);
  ~Contacts() override;
  const std::string& mode() const { return mode_; }
  void setMode(const std::string& mode);
  void addEvents() override;
  void removeEvents() override;
  void loadDocSharedUsers();
  void removeAllItems() override;

  std::vector<ContactItems*> rows() const;
  components::SearchBox* searchField() const { return search_; }
  components::CustomIcon* closeIcon() const { return close_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void usersLoaded(platform::Event& e);
  void search();
  std::string mode_ = NORMAL_MODE;
  components::Label* title_ = nullptr;
  components::CustomIcon* close_ = nullptr;
  components::SearchBox* search_ = nullptr;
  components::SkinnableContainer* list_ = nullptr;
  std::vector<ContactItems*> rows_;
  std::shared_ptr<DocumentUsersController> request_;
  bool listening_ = false;
};

}  // namespace contacts
