/*
 * Edits who may see a document or workspace: a picker of contact cards on the left, the list of
 * shared rows on the right. Contacts come from the model and are copied into contacts_, from which
 * the cards are built; shared users come from the server and become rows through addRow. shared_,
 * which maps an address to its row, decides what is shared, and markCards brings the cards in line
 * with it after each change. Taps on cards and rows arrive at the same handler, onShareContact.
 * Nothing is saved until applyPermission posts the rows.
 */
#include "share/ShareDocument.h"

#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "components/SearchBox.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "model/util/StringUtils.h"
#include "platform/Text.h"
#include "platform/net/UrlEncoding.h"
#include "share/AddContacts.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"
#include "share/ShareContactItem.h"
#include "share/SharedListItem.h"
#include "share/SharedListItemContainer.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace share {

using model::ManageModel;
using components::KVDisplayUtils;

namespace {
constexpr int LIST_WIDTH = ShareOptionsConstants::INT_SHARE_ADDED_CONTCATS_LIST_WIDTH;
constexpr int HEADER = ShareConstants::INT_SHARE_CONTACTS_HEADER_HEIGHT;
constexpr int LIST_TITLE_HEIGHT = 24;
constexpr int LEGEND_HEIGHT = 96;
constexpr int CARD_W = ShareOptionsConstants::INT_SHARE_CONTACTITEMS_WIDTH;
constexpr int CARD_H = ShareOptionsConstants::INT_SHARE_CONTACTITEMS_HEIGHT;
const char* const PROMPT = "Search Contacts";

std::string lowerCase(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 have where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string legendText() {
  return "Internet: Anybody who has access to the URL can view the document - no login required (no editing rights) \n"
         "Registered Users: Anyone who has registered for an account can view the document after logging in (no "
         "editing rights) \n"
         "Collaborator: Can view and edit the document (typically Team Members) \n"
         "Reviewer: Can only view the document (typically Clients)";
}
}  // namespace

ShareDocument::ShareDocument(QWidget* parent) : UIComponent(parent) { setName("ShareDocument"); }

ShareDocument::~ShareDocument() {
  // The listener on the model captures this view, and the model lives on, so a load still awaited
  // must not find the listener there.
  if (waitingForContacts_) ManageModel::instance().removeEventListeners(this);
}

void ShareDocument::createChildren() {
  const std::string white = components::KVStyleFactory::STYLE_WHITE_CONTENT;
  title_ = KVDisplayUtils::createLabel("My contacts", components::KVStyleFactory::STYLE_NORMAL_TITLE, 160, 20);
  title_->setParent(this);
  btnAdd_ = KVDisplayUtils::createButton("Add", 70, 36);
  btnAdd_->setName("btnAdd");
  btnAdd_->setStyle("fontSize", 14);
  btnAdd_->setParent(this);
  search_ = new components::SearchBox(this);
  search_->setName("searchContacts");
  search_->setDefaultText(PROMPT);
  search_->resize(200, 36);
  listTitle_ = KVDisplayUtils::createLabel("This document is shared with...", white, LIST_WIDTH - 10, 18);
  listTitle_->setParent(this);
  list_ = new SharedListItemContainer(this);
  pickerScroll_ = new QScrollArea(this);
  pickerScroll_->setObjectName("pickerScroll");
  pickerScroll_->setFrameShape(QFrame::NoFrame);
  pickerScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pickerScroll_->setStyleSheet("QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }");
  picker_ = new platform::ui::UIComponent;
  picker_->setObjectName("pickerArea");
  // The scroll area takes ownership of the picker, which is why it is created without a parent.
  // Automatic resizing is off because placeCards sets its size.
  pickerScroll_->setWidget(picker_);
  pickerScroll_->setWidgetResizable(false);
  keyTitle_ = KVDisplayUtils::createLabel("Key:", white, 60, 18);
  keyTitle_->setParent(this);
  legend_ = KVDisplayUtils::createLabel(legendText(), white, 400, LEGEND_HEIGHT - 20);
  legend_->setParent(this);
  legend_->setWrap(true);
  legend_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (QWidget* w : std::initializer_list<QWidget*>{title_, btnAdd_, search_, listTitle_, list_, pickerScroll_, keyTitle_, legend_})
    w->show();
  search_->initialize();
  list_->initialize();
  btnAdd_->addEventListener(EVENT_CLICK, [this](platform::Event&) { openAddContacts(); }, this);
  search_->addEventListener(ShareConstants::EVENT_SEARCH_CONTACTS, [this](platform::Event&) { search(); }, this);
  updateContacts();
  // An id set before the children existed was only stored, so its users are loaded now that there
  // is a list to fill.
  if (!docId_.empty()) loadSharedUsers();
}

void ShareDocument::setDocId(const std::string& id) {
  // Before initialization the id is just kept; createChildren then does the loading.
  docId_ = id;
  if (!id.empty() && isInitialized()) loadSharedUsers();
}

void ShareDocument::setWorkspaceId(const std::string& id) {
  workspaceId_ = id;
  // A document id takes precedence: with one set, the workspace id is stored and no load starts.
  if (!id.empty() && docId_.empty() && isInitialized()) loadSharedUsers();
}

// ---- the picker -------------------------------------------------------------------------

void ShareDocument::updateContacts() {
  // Contacts the model already holds are used at once; otherwise the picker is built when the load
  // is answered.
  if (!ManageModel::instance().xmlContacts()) {
    reloadContacts();
    return;
  }
  freshCopy();
  buildPicker();
}

void ShareDocument::reloadContacts() {
  ManageModel& m = ManageModel::instance();
  // The flag keeps a single listener on the model when several reloads overlap, so one answer
  // builds the picker once.
  if (!waitingForContacts_) {
    waitingForContacts_ = true;
    m.addEventListener(
        ShareConstants::EVENT_CONTACTS_LOADED,
        [this](platform::Event&) {
          // The flag and the listener go before anything else, so the next reload can register
          // again even if this one failed.
          waitingForContacts_ = false;
          ManageModel::instance().removeEventListeners(ShareConstants::EVENT_CONTACTS_LOADED, this);
          // A failed load leaves the picker with the cards it shows.
          if (!ManageModel::instance().xmlContacts()) return;
          freshCopy();
          buildPicker();
        },
        this);
  }
  m.getAllContacts();
}

void ShareDocument::freshCopy() {
  // A private copy is needed because search writes "show" attributes into it, which must not end
  // up in the model's contacts. The model's several lists are flattened under one root, keeping
  // elements only.
  contacts_ = std::make_unique<pugi::xml_document>();
  pugi::xml_node root = contacts_->append_child("contacts");
  if (const auto& lists = ManageModel::instance().xmlContacts())
    for (const pugi::xml_node& list : *lists)
      for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) root.append_copy(c);
  auto group = [](pugi::xml_node n, const std::string& key) { n.text().set(key.c_str()); };
  // Both groups go ahead of the contacts. The public key is inserted last and so comes first:
  // public, registered, then the contacts.
  if (pugi::xml_node first = root.first_child()) {
    group(root.insert_child_before("contact", first), ShareConstants::STR_USER_REGISTERED_ID);
    group(root.insert_child_before("contact", root.first_child()), ShareConstants::STR_USER_PUBLIC_ID());
  } else {
    // With no contacts there is no node to insert before, so the groups are appended.
    group(root.append_child("contact"), ShareConstants::STR_USER_REGISTERED_ID);
    group(root.append_child("contact"), ShareConstants::STR_USER_PUBLIC_ID());
  }
}

void ShareDocument::removeCards() {
  // A card may already have been destroyed, so each pointer is tested. Detaching takes a card off
  // the picker at once, while deleteLater frees it only when control is back in the event loop,
  // past any handler still running.
  for (auto& c : cards_) {
    if (!c) continue;
    c->removeEventListeners(this);
    c->removeAllItems();
    c->hide();
    c->setParent(nullptr);
    c->deleteLater();
  }
  cards_.clear();
}

void ShareDocument::buildPicker() {
  if (!picker_ || !contacts_) return;
  removeCards();
  for (pugi::xml_node c = contacts_->first_child().first_child(); c; c = c.next_sibling()) {
    // A fresh copy has no "show" attribute, and a missing one counts as "true", so the whole list
    // appears until a search marks it.
    const std::string show = c.attribute("show").as_string("true");
    if (show != "true") continue;
    auto* card = new ShareContactItem;
    card->setContactMailID(c.text().get());
    // count is asked first because operator[] alone would insert an empty entry for each unshared
    // address.
    card->setSelected(shared_.count(card->contactMailID()) && shared_[card->contactMailID()]);
    card->addEventListener(ShareConstants::EVENT_SHARE_CONTACT, [this](platform::Event& e) { onShareContact(e); }, this);
    picker_->addChild(card);
    cards_.push_back(card);
  }
  placeCards();
}

void ShareDocument::placeCards() {
  if (!picker_ || !pickerScroll_) return;
  // Cards run down a column and then to the right, so the picker scrolls sideways only. With a
  // height of 300 cards sit at y 5, 95 and 185; after the third, 265 + 90 is over 300, so the next
  // goes to x 135, y 5.
  const int areaH = pickerScroll_->viewport()->height();
  int x = 5, y = 5, right = 0;
  for (auto& c : cards_) {
    if (!c) continue;
    c->setGeometry(x, y, CARD_W, CARD_H);
    right = x + CARD_W;
    if (c->y() + c->height() + CARD_H + 10 > areaH) {
      x += CARD_W + 10;
      y = 5;
    } else {
      y += CARD_H + 10;
    }
  }
  // At least as wide as the viewport, so the background is filled when there are few cards.
  picker_->resize(std::max(right + 5, pickerScroll_->viewport()->width()), std::max(areaH, 1));
}

void ShareDocument::markCards() {
  for (auto& c : cards_) {
    if (!c) continue;
    // An entry whose row was removed stays in the map with a null pointer, so both the key and the
    // row are tested.
    auto it = shared_.find(c->contactMailID());
    c->setSelected(it != shared_.end() && it->second);
  }
}

void ShareDocument::search() {
  std::string text = search_->searchText();
  // The box may hand back its own prompt as text, which counts as no search.
  if (text == PROMPT) text.clear();
  // An empty search makes a new copy, which drops the marks of the previous search and shows the
  // full list again.
  if (text.empty()) {
    freshCopy();
    buildPicker();
    return;
  }
  if (!contacts_) return;
  const std::string needle = lowerCase(text);
  bool any = false;
  for (pugi::xml_node c = contacts_->first_child().first_child(); c; c = c.next_sibling()) {
    const std::string address = lowerCase(c.text().get());
    // An address must start with the first letter of the search and contain the whole of it: "ma"
    // finds "mail" and "moma" but not "gamma". needle[0] is valid because empty text returned
    // above. Groups are matched by key, not by the name shown.
    const bool match = !address.empty() && address[0] == needle[0] && address.find(needle) != std::string::npos;
    any = any || match;
    if (!c.attribute("show")) c.append_attribute("show");
    // Each entry is marked anew, hidden ones included, so a shorter search brings back what a
    // longer one hid.
    c.attribute("show").set_value(match ? "true" : "false");
  }
  if (any)
    buildPicker();
  else
    removeCards();
}

// ---- the shared list --------------------------------------------------------------------

void ShareDocument::emptyList() {
  // Takes the rows out at once and clears the map and the public flag with them, since addRow
  // relies on all three agreeing. The cards are left alone; callers run markCards when the new
  // rows are in.
  for (auto& [mail, row] : shared_) {
    if (!row) continue;
    row->removeEventListeners(this);
    row->removeEvents();
    list_->removeElement(row);
  }
  shared_.clear();
  public_ = false;
}

// Adds a row and records it in shared_, replacing an earlier row for the same address. The public
// group goes to the top, the registered group right below it, and addresses to the end.
SharedListItem* ShareDocument::addRow(const std::string& mailId, bool write, bool clone) {
  if (auto it = shared_.find(mailId); it != shared_.end() && it->second) {
    // One row per address: the earlier one goes.
    it->second->removeEventListeners(this);
    list_->removeElement(it->second);
  }
  auto* row = new SharedListItem;
  row->resize(LIST_WIDTH - 15, SharedListItem::ROW_HEIGHT);
  // Taken after the old row was removed and before the new one goes in, so the positions found in
  // it are valid for the insertion.
  const std::vector<QWidget*> rows = list_->rows();
  auto indexOf = [&](const std::string& key) {
    auto it = shared_.find(key);
    if (it == shared_.end() || !it->second) return -1;
    auto pos = std::find(rows.begin(), rows.end(), it->second.data());
    return pos == rows.end() ? -1 : static_cast<int>(pos - rows.begin());
  };
  if (mailId == ShareConstants::STR_USER_PUBLIC_ID()) {
    list_->addElementAt(row, 0);
    public_ = true;
    // Groups may only view, so rights passed in for them are dropped here and again in getParams.
    write = clone = false;
  } else if (mailId == ShareConstants::STR_USER_REGISTERED_ID) {
    // Position 1 if the public row is really at the top, otherwise 0.
    list_->addElementAt(row, public_ && indexOf(ShareConstants::STR_USER_PUBLIC_ID()) == 0 ? 1 : 0);
    write = clone = false;
  } else {
    list_->addElement(row);
  }
  row->setContactMailID(mailId);
  row->setHasWriteAccess(write);
  row->setHasCloneAccess(clone);
  row->addEventListener(ShareConstants::EVENT_SHARE_CONTACT, [this](platform::Event& e) { onShareContact(e); }, this);
  shared_[mailId] = row;
  return row;
}

void ShareDocument::removeRow(const std::string& mailId) {
  auto it = shared_.find(mailId);
  if (it == shared_.end() || !it->second) return;
  SharedListItem* row = it->second;
  row->removeEventListeners(this);
  row->removeEvents();
  // The entry is cleared before the list starts to remove the row, so from here on lookups and
  // getParams treat the address as no longer shared, even if the list still holds the row for the
  // effect.
  it->second = nullptr;
  list_->removeWithEffect(row);
}

void ShareDocument::loadSharedUsers() {
  // Emptied before the request goes out, so the rows of the previous document are not shown or
  // edited under the new id.
  emptyList();
  // Read once, so that address, parameter name and id all belong to the same kind of target.
  const bool ws = useWorkspace();
  usersRequest_ = services::requestOnce(
      ManageModel::instance().appBaseURL +
          (ws ? ShareConstants::STR_URL_GET_WORKSPACE_SHARED_USERS : ShareConstants::STR_URL_GET_DOC_SHARED_USERS),
      {{ws ? "workSpaceId" : "docId", ws ? workspaceId_ : docId_}, {"v", std::to_string(model::TimeStamp::getTimeStamp())}},
      [this](const server::RequestResultPtr& result) { sharedUsersLoaded(result); });
}

void ShareDocument::sharedUsersLoaded(const server::RequestResultPtr& result) {
  // Emptied again because rows may have been added by taps while the answer was on its way. After
  // a failed load the list stays empty.
  emptyList();
  if (result && result->result == model::ManageConstants::STR_SUCCESS && result->xmlResult) {
    pugi::xml_node doc = result->xmlResult.child(useWorkspace() ? "workspace" : "document");
    // Public access is an attribute of the document, not a user entry. It gets a row of its own,
    // and a user entry with the public address is skipped below so that it can't replace it.
    if (std::string(doc.attribute("public").as_string()) == "true") addRow(ShareConstants::STR_USER_PUBLIC_ID());
    for (pugi::xml_node u = doc.first_child(); u; u = u.next_sibling()) {
      if (u.type() != pugi::node_element) continue;
      const std::string email = u.attribute("email").as_string();
      if (email.empty() || email == ShareConstants::STR_USER_PUBLIC_ID()) continue;
      // Without a "permissions" child pugixml gives a null node whose attributes read as empty, so
      // both rights become false. An entry with just edit="true" gets write access and no clone
      // access.
      pugi::xml_node p = u.child("permissions");
      addRow(email, std::string(p.attribute("edit").as_string()) == "true",
             std::string(p.attribute("clone").as_string()) == "true");
    }
  }
  // Runs after a failure too, so cards don't stay selected for rows that are gone.
  markCards();
}

bool ShareDocument::isLoadingSharedUsers() const { return usersRequest_.isBusy(); }

std::map<std::string, SharedListItem*> ShareDocument::arrSharedUsers() const {
  // Entries of removed rows are left out, so callers get no null pointers.
  std::map<std::string, SharedListItem*> out;
  for (const auto& [mail, row] : shared_)
    if (row) out[mail] = row;
  return out;
}

std::vector<SharedListItem*> ShareDocument::rowsInOrder() const {
  std::vector<SharedListItem*> out;
  if (!list_) return out;
  for (QWidget* w : list_->rows())
    if (auto* r = qobject_cast<SharedListItem*>(w)) out.push_back(r);
  return out;
}

SharedListItem* ShareDocument::rowFor(const std::string& mailId) const {
  auto it = shared_.find(mailId);
  return it == shared_.end() ? nullptr : it->second.data();
}

std::vector<ShareContactItem*> ShareDocument::cards() const {
  std::vector<ShareContactItem*> out;
  for (const auto& c : cards_)
    if (c) out.push_back(c);
  return out;
}

ShareContactItem* ShareDocument::cardFor(const std::string& mailId) const {
  for (const auto& c : cards_)
    if (c && c->contactMailID() == mailId) return c;
  return nullptr;
}

void ShareDocument::updateValues(const std::map<std::string, Rights>& values) {
  // Replaces the whole list. The map is walked in key order, and addRow still puts the groups on
  // top.
  emptyList();
  for (const auto& [mail, r] : values) addRow(mail, r.hasWriteAccess, r.hasCloneAccess);
  markCards();
}

// Builds the form fields of an update. Public access is sent as "publicDoc", other rows as
// numbered groups of four fields. With a public row, a registered row and one editor, the
// registered group gets index 0 with edit and clone "false", and the editor index 1 with edit[1]
// "true".
std::vector<std::pair<std::string, std::string>> ShareDocument::getParams() const {
  std::vector<std::pair<std::string, std::string>> form;
  if (useWorkspace())
    form.emplace_back("workSpaceId", workspaceId_);
  else
    form.emplace_back("docId", docId_);
  form.emplace_back("v", std::to_string(model::TimeStamp::getTimeStamp()));
  auto pub = shared_.find(ShareConstants::STR_USER_PUBLIC_ID());
  form.emplace_back("publicDoc", pub != shared_.end() && pub->second ? "true" : "false");
  const std::string& self = ManageModel::instance().strUserName;
  int n = 0;
  // Rows in the order shown, so that the numbering follows the list.
  for (SharedListItem* row : rowsInOrder()) {
    const std::string& mail = row->contactMailID();
    // The public row is already covered by "publicDoc", and the user's own address is not sent.
    // Both are skipped before the counter moves on, so the indexes have no gaps.
    if (mail == ShareConstants::STR_USER_PUBLIC_ID() || mail == self) continue;
    auto it = shared_.find(mail);
    // A row the list still holds but the map no longer points to has been removed or replaced, and
    // must not be sent.
    if (it == shared_.end() || it->second != row) continue;
    const std::string i = std::to_string(n++);
    const bool group = mail == ShareConstants::STR_USER_REGISTERED_ID;
    form.emplace_back("read[" + i + "]", "true");
    form.emplace_back("edit[" + i + "]", !group && row->hasWriteAccess() ? "true" : "false");
    form.emplace_back("clone[" + i + "]", !group && row->hasCloneAccess() ? "true" : "false");
    form.emplace_back("email[" + i + "]", mail);
  }
  return form;
}

void ShareDocument::applyPermission(const std::string& docId) {
  // An empty argument keeps the id already set.
  if (!docId.empty()) docId_ = docId;
  updateRequest_ = services::requestOnce(
      ManageModel::instance().appBaseURL +
          (useWorkspace() ? ShareConstants::STR_URL_UPDATE_WORKSPACE_PERMISSIONS : ShareConstants::STR_URL_UPDATE_DOC_PERMISSIONS),
      getParams(), [this](const server::RequestResultPtr& result) {
        // Dispatched on failure as well, with the result as its data, because
        // DocShareView::updated waits for it to take down the progress bar.
        dispatchEvent(
            model::UIEvent(ShareConstants::EVENT_UPDATE_PERMISSIONS_COMPLETE, false, false, server::toValue(result)));
      });
}

// ---- taps -------------------------------------------------------------------------------

void ShareDocument::onShareContact(platform::Event& e) {
  const std::string mail = e.data()["mailID"].toText();
  const std::string action = e.data()["action"].toText();
  const std::string& self = ManageModel::instance().strUserName;
  if (action == ShareConstants::ACTION_ADD) {
    // The user can't be added to their own list. The tapped card has already flipped, and the
    // markCards call below puts it back because no row was made.
    if (!self.empty() && mail == self) {
      sendUserAlert(*this, "Share", AlertMessageConstants::STR_SHARE_CONTACT_AUTHOR_ERROR);
    } else {
      addRow(mail);
    }
    markCards();
  } else if (action == ShareConstants::ACTION_REMOVE) {
    if (mail == ShareConstants::STR_USER_PUBLIC_ID()) public_ = false;
    // A row for the user's own address stays, and its card is marked again below.
    if (self.empty() || mail != self) removeRow(mail);
    markCards();
  } else if (action == ShareConstants::ACTION_DELETE) {
    // Deletes the contact itself; rows in the shared list are not touched. The contacts are loaded
    // again whatever the answer was, so the picker follows what the server holds.
    deleteRequest_ = services::requestOnce(
        ManageModel::instance().appBaseURL + ShareConstants::STR_URL_DELETE_CONTACTS +
            "?contactIds=" + platform::net::percentEncode(mail),
        {}, [this](const server::RequestResultPtr&) { reloadContacts(); });
  }
}

void ShareDocument::openAddContacts() {
  // One panel at a time: a further click leaves the open one and its input alone.
  if (addPanel_) return;
  addPanel_ = new AddContacts(this);
  addPanel_->resize(200, addPanel_->height());
  addPanel_->move(btnAdd_->x(), btnAdd_->y() + btnAdd_->height());
  addPanel_->addEventListener(ShareConstants::EVENT_ADD_CONTACTS_COMPLETE, [this](platform::Event& e) { closeAddContacts(e); },
                              this);
  addPanel_->show();
  addPanel_->initialize();
  addPanel_->raise();
}

void ShareDocument::closeAddContacts(platform::Event& e) {
  // Only a message of "addContact" means the contacts changed; other closings need no reload.
  if (e.data()["message"].toText() == "addContact") reloadContacts();
  if (!addPanel_) return;
  AddContacts* panel = addPanel_;
  // The member is cleared first, so a second completion event during the teardown returns above.
  // deleteLater is needed because the panel is still dispatching the event that led here.
  addPanel_ = nullptr;
  panel->removeEventListeners(this);
  panel->removeAllItems();
  panel->hide();
  panel->deleteLater();
}

void ShareDocument::removeAllItems() {
  if (btnAdd_) btnAdd_->removeEventListeners(this);
  if (search_) {
    search_->removeEventListeners(this);
    search_->removeEvents();
  }
  if (waitingForContacts_) ManageModel::instance().removeEventListeners(this);
  waitingForContacts_ = false;
  // The answers would otherwise reach a view whose list and picker are gone.
  for (services::RequestHandle* r : {&usersRequest_, &updateRequest_, &deleteRequest_}) r->cancel();
  removeCards();
  if (addPanel_) {
    addPanel_->removeEventListeners(this);
    addPanel_->removeAllItems();
    addPanel_->deleteLater();
    addPanel_ = nullptr;
  }
  // Listeners are taken off while the rows still exist; the base class clears the children next,
  // and only then are the pointers nulled.
  for (auto& [mail, row] : shared_)
    if (row) row->removeEventListeners(this);
  shared_.clear();
  UIComponent::removeAllItems();
  title_ = listTitle_ = keyTitle_ = legend_ = nullptr;
  btnAdd_ = nullptr;
  search_ = nullptr;
  pickerScroll_ = nullptr;
  picker_ = nullptr;
  list_ = nullptr;
}

void ShareDocument::updateDisplayList(double w, double h) {
  const auto& theme = ManageModel::instance().objTheme;
  graphics().clear();
  graphics().beginFill(theme.headerColor, 1);
  graphics().drawRect(0, 0, w, HEADER);
  graphics().endFill();
  graphics().lineStyle(1, theme.borderColor, 1);
  const int listX = static_cast<int>(w) - LIST_WIDTH;
  graphics().moveTo(listX - 1, HEADER);
  graphics().lineTo(listX - 1, h);
  update();
  // Background and divider need no children, so they are drawn even before these exist.
  if (!list_) return;
  title_->setGeometry(10, (HEADER - 20) / 2, 160, 20);
  // Laid out from the list's left edge toward the left. At a width of 1000 the list starts at 770,
  // the search box at 565 and the add button at 490.
  search_->setGeometry(listX - 205, 2, 200, 36);
  btnAdd_->setGeometry(search_->x() - 75, 2, 70, 36);
  if (addPanel_) addPanel_->move(btnAdd_->x(), btnAdd_->y() + btnAdd_->height());
  listTitle_->setGeometry(listX + 5, HEADER + 3, LIST_WIDTH - 10, 18);
  const int listTop = HEADER + LIST_TITLE_HEIGHT;
  // List and picker share the height between the titles and the legend: at 600 that is 600 - 64 -
  // 96 = 440, and never below 0.
  const int listH = std::max(0, static_cast<int>(h) - listTop - LEGEND_HEIGHT);
  list_->setGeometry(listX, listTop, LIST_WIDTH, listH);
  pickerScroll_->setGeometry(0, listTop, std::max(0, listX - 1), listH);
  keyTitle_->setGeometry(10, static_cast<int>(h) - LEGEND_HEIGHT + 4, 60, 18);
  legend_->setGeometry(10, keyTitle_->y() + 20, std::max(0, listX - 90), LEGEND_HEIGHT - 24);
  // Has to come last, since the number of cards in a column depends on the viewport height just
  // set.
  placeCards();
}

}  // namespace share
