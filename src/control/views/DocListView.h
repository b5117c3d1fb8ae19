#pragma once

// The document list: the document files of the documents folder, newest first, with Open
// and Options on each row, a sort button and Create New. It restores the sample document
// when it is missing.

#include "components/framework/Controls.h"
#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace control {

class DocListView;
class PopupFileOptions;

class DocumentListItemRender : public platform::ui::UIComponent {
 public:
  DocumentListItemRender(pugi::xml_node data, DocListView* list, QWidget* parent);
  ~DocumentListItemRender() override;
  pugi::xml_node data() const { return data_; }
  std::string title() const { return data_.attribute("name").value(); }
  std::string dateLine() const;
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void removeListPopup();
  PopupFileOptions* optionsPopup() const { return options_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* optionsButton() const { return optionsButton_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void openOptions();
  void placeOptions();
  pugi::xml_node data_;
  DocListView* list_;
  QPointer<QLabel> name_, date_;
  QPointer<QPushButton> open_, optionsButton_;
  QPointer<PopupFileOptions> options_;
  bool selected_ = false;
};

class DocListView : public platform::ui::UIComponent {
 public:
  static inline const std::string SORT_BY_DATE = "Sort by date";
  static inline const std::string SORT_BY_NAME = "Sort by name";

  explicit DocListView(QWidget* parent = nullptr);
  ~DocListView() override;

  void refreshDocsList();
  void renameDoc(const std::string& newName);
  void removeAllItems() override;

  const std::string& currentSort() const { return currentSort_; }
  std::vector<DocumentListItemRender*> rows() const;
  DocumentListItemRender* rowNamed(const std::string& name) const;
  DocumentListItemRender* selectedRow() const { return selected_; }
  void selectRow(DocumentListItemRender* row);
  QPushButton* sortButton() const { return sortButton_; }
  QPushButton* createButton() const { return createButton_; }
  // "Login" while nobody is logged in, else "Logout".
  QPushButton* accountButton() const { return accountButton_; }
  // The sign-up screen; the user's documents on the server and the own profile (both for a
  // logged-in user); a document file picked anywhere on the device.
  components::Button* signUpButton() const { return signUpButton_; }
  components::Button* serverDocumentsButton() const { return serverDocsButton_; }
  components::Button* profileButton() const { return profileButton_; }
  components::Button* importButton() const { return importButton_; }
  // Brings the account commands in line with the login state.
  void refreshAccountButtons();
  QLabel* titleLabel() const { return title_; }

  static inline const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  friend class DocumentListItemRender;
  void copySample();
  void openRecentDocsList();
  void showRows();
  void sortDocs();
  void onFileSelected(platform::Event& e);
  void onListOpened(platform::Event& e);
  void onDelete(platform::Event& e);
  void importFile();

  std::string currentSort_ = SORT_BY_DATE;
  std::shared_ptr<pugi::xml_document> listDoc_;
  std::vector<pugi::xml_node> items_;
  QPointer<QLabel> title_, logo_;
  QPointer<QPushButton> sortButton_, createButton_, accountButton_;
  QPointer<components::Button> signUpButton_, serverDocsButton_, profileButton_, importButton_;
  QPointer<QScrollArea> scroll_;
  QPointer<platform::ui::UIComponent> rowsBox_;
  QPointer<DocumentListItemRender> selected_;
};

// The options of a row: Rename, Duplicate, Delete.
class PopupFileOptions : public platform::ui::UIComponent {
 public:
  explicit PopupFileOptions(QWidget* parent = nullptr);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;
  QPushButton* option(const std::string& label) const;

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  void pick(const std::string& key);
  std::vector<QPointer<QPushButton>> buttons_;
  bool attached_ = false;
};

}  // namespace control
