#pragma once

// The add-contacts panel: a table of up to six e-mail rows and "Add" / "Cancel". "Add"
// checks the rows and sends the addresses to the user's contact list in one request; the
// panel then reports "addContactsComplete" {message "addContact"} (on "Cancel":
// "removeContact") and its owner closes it.

#include "model/services/RequestOnce.h"
#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace components {
class Button;
class CustomIcon;
class TextInput;
}  // namespace components

namespace share {

class ContactsTableRow : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int ROW_HEIGHT = 40;
  explicit ContactsTableRow(QWidget* parent = nullptr);
  // The field's text, or empty while it holds the placeholder; not trimmed.
  std::string emailId() const;
  bool lastRow() const { return lastRow_; }
  void setLastRow(bool last);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;
  components::TextInput* field() const { return field_; }
  components::CustomIcon* icon() const { return icon_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void applyIcon();
  components::TextInput* field_ = nullptr;
  components::CustomIcon* icon_ = nullptr;
  bool lastRow_ = true;
  bool listening_ = false;
};

class ContactsTable : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr int MAX_ROWS = 6;
  explicit ContactsTable(QWidget* parent = nullptr);
  bool validateAllEmails() const;
  // "contactIds=<address>&" for each row to send, joined; empty when none qualifies.
  std::string contacts() const;
  const std::vector<ContactsTableRow*>& rows() const { return rows_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void appendRow();
  void deleteRow(ContactsTableRow* row);
  void restack();
  std::vector<ContactsTableRow*> rows_;
};

class AddContacts : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  explicit AddContacts(QWidget* parent = nullptr);
  ~AddContacts() override;
  void removeAllItems() override;
  ContactsTable* table() const { return table_; }
  components::Button* addButton() const { return btnAdd_; }
  components::Button* cancelButton() const { return btnCancel_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void add();
  void complete(const std::string& message);
  ContactsTable* table_ = nullptr;
  components::Button* btnAdd_ = nullptr;
  components::Button* btnCancel_ = nullptr;
  services::RequestHandle request_;
};

}  // namespace share
