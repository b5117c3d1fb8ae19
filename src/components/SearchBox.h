#pragma once

// A one-line search field with a prompt text and a search icon. Each committed search
// (Enter, a tap on the icon, leaving the field with a changed text) sends the plain event
// "searchContacts"; listeners read searchText().

#include "platform/ui/UIComponent.h"

#include <string>

namespace components {

class TextInput;
class CustomIcon;

class SearchBox : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static inline const std::string EVENT_SEARCH_CONTACTS = "searchContacts";
  explicit SearchBox(QWidget* parent = nullptr);
  ~SearchBox() override;

  void setDefaultText(const std::string& text);
  const std::string& defaultText() const { return defaultText_; }
  void setSearchText(const std::string& text) { searchText_ = text; }
  const std::string& searchText() const { return searchText_; }
  void setHasBG(bool v) {
    hasBG_ = v;
    invalidateDisplayList();
  }
  bool hasBG() const { return hasBG_; }
  TextInput* tiSearch() const { return tiSearch_; }
  CustomIcon* imgIcon() const { return imgIcon_; }

  void addEvents() override;
  void removeEvents() override;

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void commit();
  TextInput* tiSearch_ = nullptr;
  CustomIcon* imgIcon_ = nullptr;
  std::string defaultText_ = "Search Contact";
  std::string searchText_;
  bool hasBG_ = true;
  bool listening_ = false;
};

}  // namespace components
