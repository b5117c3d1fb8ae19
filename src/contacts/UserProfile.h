#pragma once

// A user's profile as the server holds it. View mode shows another user's profile
// read-only; edit mode lets the logged-in user change the own profile, pick a picture and
// send both with "Update Profile" (the picture as a multipart upload). Results are told
// through "userAlert" reports.

#include "model/services/RequestOnce.h"
#include "platform/ui/UIComponent.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace components {
class Button;
class ComboBox;
class CustomImageLoader;
class Label;
class TextArea;
class TextInput;
}  // namespace components

namespace server {
class FileUploader;
struct FileReference;
}  // namespace server

namespace contacts {

class UserProfile : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  // One field of the form: its label, the element of the profile answer and the query key.
  struct Field {
    const char* label;
    const char* answer;
    const char* key;
  };
  static const std::vector<Field>& fields();

  explicit UserProfile(QWidget* parent = nullptr);
  ~UserProfile() override;
  bool isEdit() const { return isEdit_; }
  void setIsEdit(bool edit) { isEdit_ = edit; }
  void setUserName(const std::string& name);
  void setProfileData(pugi::xml_node profile);
  void populateExistingData();
  void removeEvents() override;
  void removeAllItems() override;

  // The profile query of the update, in field order.
  std::vector<std::pair<std::string, std::string>> profileQuery() const;
  // While the profile is being loaded (its answer fills the fields).
  bool isLoading() const;
  bool hasWaitingPicture() const { return waiting_ != nullptr; }
  const std::string& storedPictureName() const { return storedPicture_; }

  // Controls by query key ("firstName", ... "phoneNumber"); the country is a combo box.
  components::TextInput* input(const std::string& key) const;
  components::TextArea* addressArea() const { return address_; }
  components::ComboBox* countryBox() const { return country_; }
  components::CustomImageLoader* picture() const { return picture_; }
  components::TextInput* fileNameField() const { return fileName_; }
  components::Button* browseButton() const { return btnBrowse_; }
  components::Button* updateButton() const { return btnUpdate_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void loadProfile();
  void browse();
  void pickLoaded(platform::Event& e);
  void dropUploader();
  void updateProfile();
  bool checkFields();
  void uploadAnswered(platform::Event& e);
  void uploadFailed();
  void reloadPicture();
  std::string value(const std::string& key) const;

  bool isEdit_ = false;
  std::string userName_;
  std::shared_ptr<pugi::xml_document> record_;
  std::string storedPicture_;
  std::shared_ptr<server::FileUploader> uploader_;
  std::shared_ptr<server::FileReference> waiting_;
  services::RequestHandle loadRequest_, updateRequest_;

  std::vector<std::pair<std::string, QWidget*>> controls_;  // query key to control
  std::vector<components::Label*> labels_;
  components::TextArea* address_ = nullptr;
  components::ComboBox* country_ = nullptr;
  components::CustomImageLoader* picture_ = nullptr;
  components::Label* sizeLabel_ = nullptr;
  components::TextInput* fileName_ = nullptr;
  components::Button* btnBrowse_ = nullptr;
  components::Button* btnUpdate_ = nullptr;
};

}  // namespace contacts
