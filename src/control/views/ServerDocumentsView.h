#pragma once

// The logged-in user's documents on the application server, in the rows of the document
// list: name and creation date, "Open" opens the document from the server. The list is
// asked for again, by name or by date, from the sort button; a field for a document id
// opens a document that someone shared by its id alone. "Back" returns to the document list.

#include "components/framework/Controls.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace server {
class DocumentListController;
}

namespace control {

class ServerDocumentsView;

class ServerDocumentRow : public platform::ui::UIComponent {
 public:
  ServerDocumentRow(pugi::xml_node data, ServerDocumentsView* list, QWidget* parent);
  std::string docId() const { return data_.attribute("id").value(); }
  std::string title() const { return data_.attribute("name").value(); }
  // "Created on: 5 Mar, 2013" in local time; empty when the server gave no readable date.
  std::string dateLine() const;
  QPushButton* openButton() const { return open_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

  // The creation time the server gives: milliseconds since 1970, or a date text.
  static QDateTime parseCreated(const std::string& text);

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  pugi::xml_node data_;
  ServerDocumentsView* list_;
  QPointer<QLabel> name_, date_, owner_;
  QPointer<QPushButton> open_;
  bool selected_ = false;
};

class ServerDocumentsView : public platform::ui::UIComponent {
 public:
  static inline const std::string SORT_BY_DATE = "Sort by date";
  static inline const std::string SORT_BY_NAME = "Sort by name";

  explicit ServerDocumentsView(QWidget* parent = nullptr);
  ~ServerDocumentsView() override;

  // Asks the server for the list in the current sort.
  void loadDocuments();
  void removeAllItems() override;

  const std::string& currentSort() const { return currentSort_; }
  bool isLoading() const { return loading_; }
  std::vector<ServerDocumentRow*> rows() const;
  ServerDocumentRow* rowNamed(const std::string& name) const;
  void selectRow(ServerDocumentRow* row);
  components::Button* sortButton() const { return sortButton_; }
  components::Button* backButton() const { return backButton_; }
  components::Button* openByIdButton() const { return openIdButton_; }
  components::TextInput* idInput() const { return idInput_; }
  // "No documents on the server" and the like; empty while rows are shown.
  std::string statusText() const;

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  void onResult(platform::Event& e);
  void showRows();
  void setStatus(const std::string& text);
  void open(const std::string& docId, const std::string& name);
  void openTypedId();

  std::string currentSort_ = SORT_BY_DATE;
  bool loading_ = false;
  std::unique_ptr<server::DocumentListController> request_;
  std::shared_ptr<pugi::xml_document> answer_;
  std::vector<pugi::xml_node> items_;
  QPointer<QLabel> logo_, title_, idLabel_, status_;
  QPointer<components::Button> sortButton_, backButton_, openIdButton_;
  QPointer<components::TextInput> idInput_;
  QPointer<QScrollArea> scroll_;
  QPointer<platform::ui::UIComponent> rowsBox_;
  QPointer<ServerDocumentRow> selected_;
};

}  // namespace control
