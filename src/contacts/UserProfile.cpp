/*
 * Builds the profile form from one table of fields, fills it from the server's answer and sends it
 * back. A load or setProfileData keeps a copy of the answer in record_, and populateExistingData
 * moves it into the controls once they exist, so data and controls may arrive in either order. A
 * picked picture waits in waiting_ beside its uploader until the update; with one waiting, the
 * query travels with the upload, otherwise it goes out as a plain request. The edit mode is read
 * while the controls are built, so it has to be set before that.
 */
#include "contacts/UserProfile.h"

#include "components/CustomImageLoader.h"
#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "contacts/SettingsConstants.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/util/StringUtils.h"
#include "platform/Text.h"
#include "platform/net/UrlEncoding.h"
#include "server/RequestResult.h"
#include "server/FileUploader.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <cmath>

namespace contacts {

using components::KVDisplayUtils;
using model::KVEventConstants;
using model::ManageModel;

namespace {
// Indexes 0 to 6 fill the left column, and index 7, the company, starts the right one. Reordering
// the table in fields() moves this boundary too.
constexpr int FIRST_COLUMN = 7;  // fields of the first column: first name .. zip code
const char* const NULL_TEXT = "NULL";

// The text without white space at either end.
std::string trimmed(const std::string& s) {
  return platform::fromQString(platform::toQString(s).trimmed());
}
}  // namespace

// labels_ and controls_ are filled in the order of this table, so updateDisplayList can pair them
// by index. The answer element and the query key differ in case for several fields, as with
// firstname and firstName.
const std::vector<UserProfile::Field>& UserProfile::fields() {
  static const std::vector<Field> table{
      {"First Name : ", "firstname", "firstName"},   {"Middle Name : ", "middlename", "middleName"},
      {"Last Name : ", "lastname", "lastName"},      {"Address : ", "address", "address"},
      {"Location : ", "city", "city"},               {"Country : ", "country", "country"},
      {"Zip Code : ", "zip", "zip"},                 {"Company : ", "company", "company"},
      {"Designation : ", "designation", "designation"}, {"E Mail : ", "email", "email"},
      {"Blog URL : ", "blogurl", "blogURL"},         {"Twitter URL : ", "twitterurl", "twitterURL"},
      {"Skype Id : ", "skypeid", "skypeID"},         {"Phone No : ", "phonenumber", "phoneNumber"},
  };
  return table;
}

UserProfile::UserProfile(QWidget* parent) : UIComponent(parent) { setName("UserProfile"); }

UserProfile::~UserProfile() {
  // The uploader is shared and its listeners capture this object, so they must go before the
  // object does.
  if (uploader_) uploader_->removeEventListeners(this);
}

void UserProfile::createChildren() {
  const std::string white = components::KVStyleFactory::STYLE_WHITE_CONTENT;
  const auto fontColor = ManageModel::instance().objTheme.fontColor;
  int i = 0;
  for (const Field& f : fields()) {
    auto* label = KVDisplayUtils::createLabel(f.label, white, 90, 14);
    label->setParent(this);
    label->setTextColor(fontColor);
    label->show();
    labels_.push_back(label);
    const int w = i < FIRST_COLUMN ? 140 : 130;
    QWidget* control = nullptr;
    const std::string key = f.key;
    // Address and country get controls of another kind. input() therefore returns null for them,
    // and value() and populateExistingData handle both keys apart.
    if (key == "address") {
      address_ = KVDisplayUtils::createTextArea(140, 44);
      address_->setName("address");
      address_->textDisplay()->setReadOnly(!isEdit_);
      control = address_;
    } else if (key == "country") {
      country_ = KVDisplayUtils::createComboBox(140, 23);
      country_->setName("country");
      country_->comboBox()->setEditable(false);
      for (const std::string& c : SettingsConstants::COUNTRIES()) country_->comboBox()->addItem(platform::toQString(c));
      // No entry is selected at first, which value() reads as empty, just like the prompt at index
      // 0.
      country_->comboBox()->setCurrentIndex(-1);
      country_->setEnabled(isEdit_);
      control = country_;
    } else {
      auto* input = KVDisplayUtils::createTextInput(w, 20);
      input->setName(key);
      input->setEditable(isEdit_);
      if (key == "zip" || key == "phoneNumber") input->setRestrict("0-9");
      input->setFontSize(11);
      // On the form's dark ground, in the light colour of its labels.
      input->setTextColor(fontColor);
      control = input;
    }
    control->setParent(this);
    control->show();
    controls_.emplace_back(key, control);
    ++i;
  }
  picture_ = new components::CustomImageLoader(this);
  picture_->setObjectName("IMG_PROFILE");
  picture_->setUseDefaultUserIcon(true);
  sizeLabel_ = KVDisplayUtils::createLabel("Max Size : " + std::to_string(ManageModel::instance().intProfileImageSize) + " KB ",
                                           white, 135, 14);
  sizeLabel_->setParent(this);
  sizeLabel_->setTextColor(fontColor);
  fileName_ = KVDisplayUtils::createTextInput(135, 20);
  fileName_->setParent(this);
  fileName_->setName("fileName");
  fileName_->setEditable(false);
  fileName_->setFontSize(11);
  fileName_->setTextColor(fontColor);
  btnBrowse_ = KVDisplayUtils::createButton("Browse", 70, 24);
  btnBrowse_->setName("btnBrowse");
  btnBrowse_->setParent(this);
  btnUpdate_ = KVDisplayUtils::createButton("Update Profile", 130, 24);
  btnUpdate_->setName("btnUpdateProfile");
  btnUpdate_->setStyleName(components::KVStyleFactory::STYLE_COMPONENT_LABEL);
  btnUpdate_->setParent(this);
  // These five serve picking a picture and sending the form. They exist in both modes, but view
  // mode keeps them hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{picture_, sizeLabel_, fileName_, btnBrowse_, btnUpdate_}) w->setVisible(isEdit_);
  btnBrowse_->addEventListener(EVENT_CLICK, [this](platform::Event&) { browse(); }, this);
  btnUpdate_->addEventListener(EVENT_CLICK, [this](platform::Event&) { updateProfile(); }, this);
  // A record set before the controls existed is shown now; only without one is the user name
  // looked up on the server.
  if (record_)
    populateExistingData();
  else if (!userName_.empty())
    loadProfile();
}

components::TextInput* UserProfile::input(const std::string& key) const {
  // A key that belongs to another kind of control, such as country, gives null just as an unknown
  // key does.
  for (const auto& [k, w] : controls_)
    if (k == key) return qobject_cast<components::TextInput*>(w);
  return nullptr;
}

bool UserProfile::isLoading() const { return loadRequest_.isBusy(); }

void UserProfile::setUserName(const std::string& name) {
  // The same name again starts no second request. Before the controls exist the name is only
  // stored, and createChildren loads it.
  if (name == userName_) return;
  userName_ = name;
  if (!name.empty() && isInitialized()) loadProfile();
}

void UserProfile::loadProfile() {
  // The time stamp changes the address from one request to a later one, so an answer cached under
  // an older address does not match.
  loadRequest_ = services::requestOnce(
      ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_GET_USER_PROFILE + "?email=" +
          platform::net::percentEncode(userName_) + "&v=" + std::to_string(model::TimeStamp::getTimeStamp()),
      {}, [this](const server::RequestResultPtr& r) {
        if (r && r->result == model::ManageConstants::STR_SUCCESS && r->xmlResult && r->xmlResult.child("myprofile")) {
          setProfileData(r->xmlResult.child("myprofile"));
        } else {
          // A failed or empty answer drops the old record, but the controls keep what they show.
          record_.reset();
        }
      });
}

void UserProfile::setProfileData(pugi::xml_node profile) {
  record_.reset();
  if (profile) {
    record_ = std::make_shared<pugi::xml_document>();
    // append_copy copies the whole subtree, so the record stays valid after the answer it came
    // from has been freed.
    record_->append_copy(profile);
  }
  if (isInitialized()) populateExistingData();
}

// Writes each answer element into its control. Without a record the form is left alone; a missing
// element reads as empty text and so clears its text field.
void UserProfile::populateExistingData() {
  if (!record_) return;
  pugi::xml_node p = record_->first_child();
  auto text = [&p](const char* element) {
    std::string t = p.child(element).text().get();
    return t == NULL_TEXT ? std::string() : t;
  };
  for (const Field& f : fields()) {
    const std::string key = f.key;
    const std::string v = text(f.answer);
    if (key == "address") {
      address_->setText(v);
    } else if (key == "country") {
      // A name that is not in the list makes findText return -1, which clears the selection. An
      // empty country leaves the selection as it was.
      if (!v.empty()) country_->comboBox()->setCurrentIndex(country_->comboBox()->findText(platform::toQString(v)));
    } else if (auto* in = input(key)) {
      in->setText(v);
    }
  }
  storedPicture_ = text("profileimagename");
  reloadPicture();
}

void UserProfile::reloadPicture() {
  if (!picture_) return;
  // Always the logged-in user's own picture (the frame is shown in edit mode only).
  picture_->setUrl(ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_GET_PROFILE_IMAGE + "?email=" +
                   platform::net::percentEncode(ManageModel::instance().strUserName) + "&v=" +
                   std::to_string(model::TimeStamp::getTimeStamp()));
}

// Gives what the form would send for one key. Text is trimmed, so a first name of blanks counts as
// empty in checkFields. An unknown key or a control not yet built gives an empty text.
std::string UserProfile::value(const std::string& key) const {
  if (key == "address") return trimmed(address_ ? address_->text() : std::string());
  if (key == "country") {
    if (!country_ || country_->comboBox()->currentIndex() < 0) return {};
    std::string c = platform::fromQString(country_->comboBox()->currentText());
    return c == SettingsConstants::PLEASE_SELECT_TEXT ? std::string() : c;
  }
  auto* in = input(key);
  return in ? trimmed(in->text()) : std::string();
}

std::vector<std::pair<std::string, std::string>> UserProfile::profileQuery() const {
  static const char* const order[] = {"firstName", "middleName", "lastName", "email", "blogURL", "twitterURL", "skypeID",
                                      "address",   "city",       "zip",      "country", "company", "designation", "phoneNumber"};
  std::vector<std::pair<std::string, std::string>> q;
  for (const char* k : order) q.emplace_back(k, value(k));
  // With a picture waiting, the name sent is the user's id; otherwise the stored name goes back
  // unchanged.
  q.emplace_back("fileName", waiting_ ? ManageModel::instance().strUserId() : storedPicture_);
  return q;
}

void UserProfile::browse() {
  if (!isEdit_) return;
  // The uploader is made at the first pick and kept until the pick is cancelled or refused or its
  // upload has ended.
  if (!uploader_) uploader_ = std::make_shared<server::FileUploader>(true);
  // Every pick is heard, also one after an accepted pick (whose listeners are gone by then).
  uploader_->removeEventListeners(KVEventConstants::EVENT_FILE_CANCELED, this);
  uploader_->removeEventListeners(KVEventConstants::EVENT_SELECTED_FILE_LOAD_COMPLETE, this);
  uploader_->addEventListener(KVEventConstants::EVENT_FILE_CANCELED, [this](platform::Event&) { dropUploader(); }, this);
  uploader_->addEventListener(KVEventConstants::EVENT_SELECTED_FILE_LOAD_COMPLETE,
                              [this](platform::Event& e) { pickLoaded(e); }, this);
  std::vector<server::host::FileFilter> filters;
  for (const auto& f : ManageModel::instance().getSupportedUserProfileAssets()) filters.push_back({f.description, f.extension});
  uploader_->openBrowseDialogue(filters, std::make_shared<server::FileReference>());
}

// Gives up the pick. Picture and uploader go together, because updateProfile uploads only when
// both are there.
void UserProfile::dropUploader() {
  if (uploader_) uploader_->removeEventListeners(this);
  uploader_.reset();
  waiting_.reset();
}

void UserProfile::pickLoaded(platform::Event& e) {
  uploader_->removeEventListeners(KVEventConstants::EVENT_FILE_CANCELED, this);
  uploader_->removeEventListeners(KVEventConstants::EVENT_SELECTED_FILE_LOAD_COMPLETE, this);
  auto file = e.data()["file"].as<server::FileReferencePtr>();
  const qint64 bytes = file && file->data ? file->data->size() : 0;
  // Kilobytes are rounded to the nearest whole number: 102912 bytes are 100.5 KB and count as 101.
  // Reaching the limit is already too much, so with a limit of 100 a file of 99.4 KB passes and
  // one of 99.5 KB is refused.
  const double kb = std::floor(static_cast<double>(bytes) / 1024.0 + 0.5);
  if (!file || kb >= ManageModel::instance().intProfileImageSize) {
    share::sendUserAlert(*this, "fileSelected", share::AlertMessageConstants::STR_UPLOAD_SMALL_IMAGE);
    dropUploader();
    return;
  }
  fileName_->setText(file->name);
  waiting_ = file;
  picture_->setBaSource(*file->data);
}

// Reports the first rule that fails and stops there. A name of only white space fails, while an
// empty phone number passes.
bool UserProfile::checkFields() {
  auto fail = [this](const char* text) {
    share::sendUserAlert(*this, "User Profile", text);
    return false;
  };
  if (value("firstName").empty()) return fail("Invalid first name");
  if (value("lastName").empty()) return fail("Invalid last name");
  const std::string phone = value("phoneNumber");
  if (!phone.empty() && phone.find_first_not_of("0123456789") != std::string::npos) return fail("Invalid phone number");
  return true;
}

void UserProfile::updateProfile() {
  if (!isEdit_ || !checkFields()) return;
  // The query is put together before the upload starts, while waiting_ still decides which file
  // name goes into it.
  const std::string url = ManageModel::instance().appBaseURL + SettingsConstants::STR_URL_UPDATE_PROFILE + "?" +
                          platform::net::encodeForm(profileQuery());
  if (waiting_ && uploader_) {
    // A second press during a running upload must not add a second pair of listeners, or one
    // answer would be handled twice.
    uploader_->removeEventListeners(KVEventConstants::EVENT_REQ_RESULT, this);
    uploader_->removeEventListeners(KVEventConstants::EVENT_REQ_FAULT, this);
    uploader_->addEventListener(KVEventConstants::EVENT_REQ_RESULT, [this](platform::Event& e) { uploadAnswered(e); }, this);
    uploader_->addEventListener(KVEventConstants::EVENT_REQ_FAULT, [this](platform::Event&) { uploadFailed(); }, this);
    uploader_->initUpload(url, "theFile", waiting_);
    return;
  }
  updateRequest_ = services::requestOnce(url, {}, [this](const server::RequestResultPtr& r) {
    if (r && r->result == model::ManageConstants::STR_SUCCESS)
      share::sendUserAlert(*this, "UserData", share::AlertMessageConstants::STR_PROFILE_UPDATE_SUCCESS);
    else if (r)
      share::sendUserAlert(*this, "UserData", r->message);
  });
}

void UserProfile::uploadAnswered(platform::Event& e) {
  // The event comes from the uploader itself, so keep holds it alive until this handler returns;
  // dropUploader could otherwise release it in the middle of its own dispatch.
  auto keep = uploader_;
  dropUploader();
  server::RequestResultPtr r = server::resultOf(e);
  if (r && r->result == model::ManageConstants::STR_SUCCESS) {
    reloadPicture();
    if (r->xmlResult) {
      std::string name = r->xmlResult.child("myprofile").child("profileimagename").text().get();
      // The new name goes out with the next update; an empty name or NULL leaves the old one in
      // place.
      if (!name.empty() && name != NULL_TEXT) storedPicture_ = name;
    }
    share::sendUserAlert(*this, "User Profile", share::AlertMessageConstants::STR_PROFILE_UPDATE_SUCCESS);
  } else {
    share::sendUserAlert(*this, "UserData", r ? r->message : std::string("Server failure. Please try after some time"));
  }
}

void UserProfile::uploadFailed() {
  auto keep = uploader_;
  dropUploader();
  // An upload without an answer is told, so the user knows the profile was not saved.
  share::sendUserAlert(*this, "User Profile", "Please check your internet connection");
}

void UserProfile::removeEvents() {
  if (btnBrowse_) btnBrowse_->removeEventListeners(this);
  if (btnUpdate_) btnUpdate_->removeEventListeners(this);
}

void UserProfile::removeAllItems() {
  // The listeners are removed while the button pointers are still valid. After the base class has
  // taken the children down, the pointers are cleared so that later calls find null and not a dead
  // control.
  removeEvents();
  dropUploader();
  UIComponent::removeAllItems();
  controls_.clear();
  labels_.clear();
  address_ = nullptr;
  country_ = nullptr;
  picture_ = nullptr;
  sizeLabel_ = nullptr;
  fileName_ = nullptr;
  btnBrowse_ = btnUpdate_ = nullptr;
}

void UserProfile::updateDisplayList(double w, double h) {
  graphics().clear();
  graphics().beginFill(0x2E2E2E, 1);
  graphics().drawRoundRect(0.5, 0.5, w - 1, h - 1, 20, 20);
  graphics().endFill();
  update();
  if (!btnUpdate_) return;
  if (isEdit_) {
    picture_->setGeometry(10, 10, 50, 50);
    sizeLabel_->setGeometry(10, 70, 135, 14);
    fileName_->setGeometry(10, 94, 135, 20);
    btnBrowse_->setGeometry(10, 124, 70, 24);
  }
  // Edit mode makes room for the picture column: the first column starts at 160 instead of 10, and
  // the second, 260 further on, at 420 instead of 270.
  const int col1 = isEdit_ ? 160 : 10;
  const int col2 = col1 + 90 + 10 + 140 + 20;
  int y = 10;
  int zipBottom = 0;
  for (size_t i = 0; i < labels_.size(); ++i) {
    const bool first = static_cast<int>(i) < FIRST_COLUMN;
    if (static_cast<int>(i) == FIRST_COLUMN) y = 10;
    const std::string key = controls_[i].first;
    // Rows are 24 apart except below the tall address box. The labels stand at 10, 34, 58 and 82,
    // then the city at 134, the country at 161 and the zip code at 190.
    if (key == "city")
      y = labels_[i - 1]->y() + 14 + 38;
    else if (key == "country")
      y = labels_[i - 1]->y() + 14 + 13;
    else if (key == "zip")
      y = labels_[i - 1]->y() + 14 + 15;
    else if (i != 0 && static_cast<int>(i) != FIRST_COLUMN)
      y = labels_[i - 1]->y() + 24;
    const int lx = first ? col1 : col2;
    labels_[i]->setGeometry(lx, y, 90, 14);
    QWidget* c = controls_[i].second;
    int cy = y - 3;
    // From the city to the zip code each control sits 5 below the one above it. With the created
    // heights of 44, 20, 23 and 20, the address is at 79, the city at 128, the country at 153 and
    // the zip code at 181, so zipBottom is 201.
    if (key == "city") cy = address_->y() + address_->height() + 5;
    if (key == "country") cy = controls_[i - 1].second->y() + controls_[i - 1].second->height() + 5;
    if (key == "zip") cy = controls_[i - 1].second->y() + controls_[i - 1].second->height() + 5;
    c->move(lx + 90 + 10, cy);
    if (key == "zip") zipBottom = cy + c->height();
  }
  btnUpdate_->setGeometry(col2 + 90 + 10, zipBottom + 7, 130, 24);
  btnUpdate_->setVisible(isEdit_);
}

}  // namespace contacts
