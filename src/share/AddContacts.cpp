/*
 * Collects addresses in a growing list of rows and sends them as one query. A row knows only
 * whether it is the last one and turns a click on its icon into an add or delete event; the table
 * listens, changes its row list, restacks it and asks its parent to lay itself out again. On "Add"
 * the panel reads the rows through the table, refuses bad or empty input, and otherwise starts a
 * request whose end leads to complete(). The request handle is the shared state that blocks a
 * second addition and lets teardown cancel a running one.
 */
#include "share/AddContacts.h"

#include "components/CustomIcon.h"
#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "model/util/StringUtils.h"
#include "platform/Text.h"
#include "platform/net/UrlEncoding.h"
#include "server/RequestResult.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

#include <QLineEdit>

#include <algorithm>

namespace share {

using model::ManageModel;
using components::KVDisplayUtils;

namespace {
// Gives a form for comparison only, such as "abc" for " ABC ". The unsigned char parameter matters
// because tolower is undefined for negative values, which bytes above 127 could otherwise yield.
std::string lowerTrimmed(const std::string& s) {
  std::string t = model::StringUtils::trim(s);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}
}  // namespace

// ---- row --------------------------------------------------------------------------------

ContactsTableRow::ContactsTableRow(QWidget* parent) : UIComponent(parent) {
  setName("ContactsTableRow");
  resize(width(), ROW_HEIGHT);
}

void ContactsTableRow::createChildren() {
  field_ = KVDisplayUtils::createTextInput(100, ROW_HEIGHT - 4);
  // Qt hides a widget when its parent changes, so the children are shown explicitly further down.
  field_->setParent(this);
  field_->setName("txtEmail");
  field_->setText(ShareConstants::STR_ENTER_EMAIL_TEXT);
  field_->setTextColor(ManageModel::instance().objTheme.headerFontColor);
  icon_ = new components::CustomIcon(this);
  icon_->setName("rowIcon");
  field_->show();
  icon_->show();
  applyIcon();
  addEvents();
}

// The placeholder is real text in the field, not a separate prompt, so it has to be filtered out
// here or it would be treated as an address.
std::string ContactsTableRow::emailId() const {
  if (!field_) return {};
  std::string t = field_->text();
  return t == ShareConstants::STR_ENTER_EMAIL_TEXT ? std::string() : t;
}

void ContactsTableRow::setLastRow(bool last) {
  lastRow_ = last;
  applyIcon();
}

// The icon does not exist before createChildren, which calls this itself and so picks up a
// lastRow_ value set earlier.
void ContactsTableRow::applyIcon() {
  if (icon_) icon_->setIcon(uiPicture(lastRow_ ? "contact_add_icon" : "delete_option", 20, 20));
}

void ContactsTableRow::addEvents() {
  // The flag keeps a repeated call from registering the same listeners twice, which would make one
  // click send two events.
  if (listening_ || !field_) return;
  listening_ = true;
  field_->addEventListener(
      EVENT_FOCUS_IN,
      [this](platform::Event&) {
        if (field_->text() == ShareConstants::STR_ENTER_EMAIL_TEXT) field_->setText("");
      },
      this);
  field_->addEventListener(
      EVENT_FOCUS_OUT,
      [this](platform::Event&) {
        // Only a completely empty field gets the placeholder back; blanks count as typed text and
        // stay.
        if (field_->text().empty()) field_->setText(ShareConstants::STR_ENTER_EMAIL_TEXT);
      },
      this);
  icon_->addEventListener(
      EVENT_CLICK,
      [this](platform::Event&) { dispatchEvent(lastRow_ ? ShareConstants::EVENT_ROW_ADDED : ShareConstants::EVENT_ROW_DELETED); },
      this);
}

void ContactsTableRow::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  if (field_) field_->removeEventListeners(this);
  if (icon_) icon_->removeEventListeners(this);
}

void ContactsTableRow::removeAllItems() {
  UIComponent::removeAllItems();
  field_ = nullptr;
  icon_ = nullptr;
}

void ContactsTableRow::updateDisplayList(double w, double h) {
  graphics().clear();
  graphics().lineStyle(1, 0x4C4C4C, 1);
  graphics().beginFill(0x4C4C4C, 1);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  update();
  if (!field_) return;
  // With a width of 400 and a height of 40, the field is 370 by 36 and the icon starts at 2 + 370
  // + 6 = 378, ending 2 short of the right edge.
  field_->setGeometry(2, 2, std::max(0, static_cast<int>(w) - 30), static_cast<int>(h) - 4);
  icon_->setGeometry(field_->x() + field_->width() + 6, 8, 20, 20);
}

// ---- table ------------------------------------------------------------------------------

ContactsTable::ContactsTable(QWidget* parent) : UIComponent(parent) { setName("ContactsTable"); }

void ContactsTable::createChildren() { appendRow(); }

void ContactsTable::appendRow() {
  // At six rows the request is ignored and the table stays as it is.
  if (static_cast<int>(rows_.size()) >= MAX_ROWS) return;
  auto* row = new ContactsTableRow;
  row->resize(width(), ContactsTableRow::ROW_HEIGHT);
  addChild(row);
  row->addEventListener(ShareConstants::EVENT_ROW_ADDED, [this](platform::Event&) { appendRow(); }, this);
  row->addEventListener(
      ShareConstants::EVENT_ROW_DELETED, [this, row](platform::Event&) { deleteRow(row); }, this);
  rows_.push_back(row);
  restack();
}

// A row that is no longer in the list is ignored, and the last remaining row cannot be deleted, so
// there is always one to type into.
void ContactsTable::deleteRow(ContactsTableRow* row) {
  auto it = std::find(rows_.begin(), rows_.end(), row);
  if (it == rows_.end() || rows_.size() <= 1) return;
  // The row leaves the list before restack runs, so the remaining rows close the gap and the last
  // of them gets the add icon.
  rows_.erase(it);
  row->removeEventListeners(this);
  row->removeEvents();
  row->hide();
  removeChild(row);
  restack();
}

// Three rows land at 0, 40 and 80, only the third is marked as last, and the table becomes 120
// high. Has to run after every change to rows_, since positions, icons and height all derive from
// it.
void ContactsTable::restack() {
  int y = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->setGeometry(0, y, width(), ContactsTableRow::ROW_HEIGHT);
    rows_[i]->setLastRow(i + 1 == rows_.size());
    y += ContactsTableRow::ROW_HEIGHT;
  }
  resize(width(), y);
  // The panel's height follows the table.
  if (auto* owner = qobject_cast<platform::ui::UIComponent*>(parentWidget())) owner->invalidateDisplayList();
}

void ContactsTable::updateDisplayList(double w, double) {
  // Only the width is passed on; row positions and the table's height remain the business of
  // restack.
  for (auto* r : rows_)
    if (r->width() != static_cast<int>(w)) r->resize(static_cast<int>(w), ContactsTableRow::ROW_HEIGHT);
}

// Empty rows are accepted, so a table with nothing typed passes; add() catches that case through
// its empty contacts text.
bool ContactsTable::validateAllEmails() const {
  for (const auto* r : rows_) {
    const std::string e = r->emailId();
    if (!e.empty() && !model::StringUtils::validateEmailReg(e)) return false;
  }
  return true;
}

std::string ContactsTable::contacts() const {
  // The own address is never sent, however it is typed (case, surrounding blanks).
  const std::string self = lowerTrimmed(ManageModel::instance().strUserName);
  std::string out;
  for (const auto* r : rows_) {
    const std::string e = r->emailId();
    // An empty own name switches the self check off. The lowered and trimmed copies serve the
    // comparison only; the text sent is the row's own, percent-encoded.
    if (e.empty() || (!self.empty() && lowerTrimmed(e) == self)) continue;
    out += "contactIds=" + platform::net::percentEncode(e) + "&";
  }
  return out;
}

// ---- panel ------------------------------------------------------------------------------

AddContacts::AddContacts(QWidget* parent) : UIComponent(parent) { setName("AddContacts"); }

AddContacts::~AddContacts() = default;

void AddContacts::createChildren() {
  table_ = new ContactsTable(this);
  // The 11 covers the margin of 5 on the left and 6 on the right; max keeps a panel narrower than
  // that from asking for a negative width.
  table_->resize(std::max(0, width() - 11), ContactsTableRow::ROW_HEIGHT);
  table_->move(5, 5);
  btnAdd_ = KVDisplayUtils::createButton("Add", 80, 40);
  btnAdd_->setName("btnAddContacts");
  btnAdd_->setStyleName(components::KVStyleFactory::STYLE_COMPONENT_LABEL);
  btnAdd_->setParent(this);
  btnCancel_ = KVDisplayUtils::createButton("Cancel", 80, 40);
  btnCancel_->setName("btnCancelContacts");
  btnCancel_->setStyleName(components::KVStyleFactory::STYLE_COMPONENT_LABEL);
  btnCancel_->setParent(this);
  table_->show();
  btnAdd_->show();
  btnCancel_->show();
  table_->initialize();
  const auto& theme = ManageModel::instance().objTheme;
  setFilters({platform::ui::Filter::dropShadow(4, 45, theme.headerColor, 0.5, 4, 4, 0.5, 1)});
  btnAdd_->addEventListener(EVENT_CLICK, [this](platform::Event&) { add(); }, this);
  btnCancel_->addEventListener(EVENT_CLICK, [this](platform::Event&) { complete("removeContact"); }, this);
  invalidateDisplayList();
}

// Both ways out of the panel end here, and the message tells the owner which one it was.
void AddContacts::complete(const std::string& message) {
  platform::Record r;
  r["message"] = message;
  dispatchEvent(model::UIEvent(ShareConstants::EVENT_ADD_CONTACTS_COMPLETE, true, false, platform::Value(std::move(r))));
}

void AddContacts::add() {
  if (request_.isBusy()) return;  // one addition at a time
  const std::string ids = table_->contacts();
  // The second test covers a table whose rows are all empty or hold only the user's own address.
  // The panel stays open after the alert, as complete() is not called.
  if (!table_->validateAllEmails() || ids.empty()) {
    platform::Record r;
    r["message"] = ShareConstants::PERMSET_LIST_INVALID_USERS;
    dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_USER_ALERT, true, false, platform::Value(std::move(r))));
    return;
  }
  // The contacts text ends in "&" and the time is added as "&v=", so the query holds one
  // empty pair before the time, as the server expects it.
  request_ = services::requestOnce(
      ManageModel::instance().appBaseURL + model::ManageConstants::STR_URL_ADD_CONTACTS + "?" + ids + "&v=" +
          std::to_string(model::TimeStamp::getTimeStamp()),
      {}, [this](const server::RequestResultPtr& result) {
        // A failed addition is told; the owner reloads the list, which shows what the
        // server holds.
        if (!result || result->result != model::ManageConstants::STR_SUCCESS) {
          // Without a result there is nothing to take a text from, so a fixed title and message
          // are used.
          if (result)
            sendUserAlert(*this, result);
          else
            sendUserAlert(*this, "Contacts", "Contacts could not be added");
        }
        // Reached after success and failure alike, so the owner is told in both cases.
        complete("addContact");
      });
}

// The request is cancelled because its callback uses this panel; the button listeners come off
// while the pointers are still set.
void AddContacts::removeAllItems() {
  if (btnAdd_) btnAdd_->removeEventListeners(this);
  if (btnCancel_) btnCancel_->removeEventListeners(this);
  request_.cancel();
  UIComponent::removeAllItems();
  table_ = nullptr;
  btnAdd_ = btnCancel_ = nullptr;
}

void AddContacts::updateDisplayList(double w, double) {
  if (!table_) return;
  // The table keeps the height it gave itself in restack, and everything below is placed from
  // that.
  table_->setGeometry(5, 5, std::max(0, static_cast<int>(w) - 11), table_->height());
  btnAdd_->setGeometry(5, table_->y() + table_->height() + 8, 80, 40);
  btnCancel_->setGeometry(btnAdd_->x() + 90, btnAdd_->y(), 80, 40);
  // One row gives 5 + 40 + 8 = 53 for the buttons and 98 for the panel; six rows give 253 and 298.
  const int h = btnAdd_->y() + btnAdd_->height() + 5;
  // Resizing only on a real difference lets the layout settle instead of setting off another
  // change on each pass.
  if (height() != h) resize(static_cast<int>(w), h);
  const auto& theme = ManageModel::instance().objTheme;
  graphics().clear();
  graphics().lineStyle(theme.borderThickness, theme.borderColor, 1);
  graphics().beginFill(theme.headerColor, 1);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  update();
}

}  // namespace share
