/*
 * Fills a panel with one row per other user of the current document and filters those rows by
 * address. Creating the children attaches the listeners and sends the request; its result arrives
 * later in usersLoaded, which builds the rows. Searching then only hides and collapses existing
 * rows, without asking the server again. The row list, the mode and the child pointers are shared
 * by all these steps, and removeAllItems resets the pointers that the others test before working.
 */
#include "contacts/Contacts.h"

#include "components/CustomIcon.h"
#include "components/KVDisplayUtils.h"
#include "components/KVStyleFactory.h"
#include "components/SearchBox.h"
#include "components/framework/Icons.h"
#include "components/framework/Lists.h"
#include "contacts/ContactItems.h"
#include "contacts/DocumentUsersController.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/events/UIEvent.h"
#include "server/RequestResult.h"
#include "share/ShareAssets.h"
#include "share/ShareConstants.h"

#include <algorithm>

namespace contacts {

using model::ManageModel;

namespace {
// Converts byte by byte; the unsigned char parameter matters because tolower is undefined for
// negative char values.
std::string lowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

Contacts::Contacts(QWidget* parent) : UIComponent(parent) { setName("Contacts"); }

Contacts::~Contacts() {
  // The listener captures this panel, so a result arriving after its destruction must find no
  // listener.
  if (request_) request_->removeEventListeners(this);
}

void Contacts::createChildren() {
  title_ = components::KVDisplayUtils::createLabel("Shared Contacts", components::KVStyleFactory::STYLE_NORMAL_TITLE, 180, 17);
  title_->setParent(this);
  title_->move(10, 5);
  close_ = new components::CustomIcon(this);
  close_->setName("closeContacts");
  QImage pic = share::uiPicture("close", 12, 12);
  // Falls back to the built-in close icon when the picture asset cannot be had.
  close_->setIcon(pic.isNull() ? components::Icons::get(components::Icons::CLOSE) : pic);
  search_ = new components::SearchBox(this);
  search_->setName("searchContact");
  search_->setDefaultText("Search Contact");
  list_ = new components::SkinnableContainer(this);
  list_->setName("contactRows");
  list_->setStyleName("VContainer");
  list_->setStyle("horizontalScrollPolicy", "off");
  list_->setStyle("backgroundAlpha", 0.0);
  // The rows lie on the panel's own dark ground; the scroller fills the group it scrolls with
  // the window's light colour unless told otherwise.
  list_->content()->setAutoFillBackground(false);
  for (QWidget* w : std::initializer_list<QWidget*>{title_, close_, search_, list_}) w->show();
  search_->initialize();
  list_->initialize();
  // Both calls need the children above: addEvents does nothing without the search field, and
  // results are dropped without the list.
  addEvents();
  loadDocSharedUsers();
}

void Contacts::addEvents() {
  // The flag keeps a repeated call from registering the listeners twice; removeEvents resets it,
  // so they can be attached again.
  if (listening_ || !search_) return;
  listening_ = true;
  search_->addEventListener(share::ShareConstants::EVENT_SEARCH_CONTACTS, [this](platform::Event&) { search(); }, this);
  close_->addEventListener(
      EVENT_CLICK, [this](platform::Event&) { dispatchEvent(model::UIEvent(model::KVEventConstants::EVENT_CLOSE_CONTACTS)); },
      this);
}

void Contacts::removeEvents() {
  if (!listening_) return;
  listening_ = false;
  if (search_) search_->removeEventListeners(this);
  if (close_) close_->removeEventListeners(this);
}

void Contacts::setMode(const std::string& mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // Rows made later take the mode from the stored value in usersLoaded.
  for (auto* r : rows_) r->setMode(mode);
}

void Contacts::loadDocSharedUsers() {
  // Detaches the previous request, so only the newest one can deliver rows.
  if (request_) request_->removeEventListeners(this);
  request_ = std::make_shared<DocumentUsersController>();
  request_->addEventListener(model::KVEventConstants::EVENT_REQ_RESULT, [this](platform::Event& e) { usersLoaded(e); }, this);
  request_->getDocumentUsers(ManageModel::instance().strDocId);
}

// Adds a row for each element child of the result, in server order, skipping blank addresses and
// the user's own. For users A, B and C with B signed in, rows A and C appear. If the own name is
// empty, no rows are made, as the own entry could not be told apart.
void Contacts::usersLoaded(platform::Event& e) {
  request_->removeEventListeners(this);
  server::RequestResultPtr result = server::resultOf(e);
  if (!result || !result->xmlResult || !list_) return;
  const std::string& self = ManageModel::instance().strUserName;
  for (pugi::xml_node u = result->xmlResult.first_child(); u; u = u.next_sibling()) {
    if (u.type() != pugi::node_element) continue;
    const std::string mail = u.text().get();
    if (self.empty() || mail == self || mail.empty()) continue;
    auto* row = new ContactItems;
    row->setMode(mode_);
    row->setContactMail(mail);
    row->resize(list_->width(), ContactItems::ROW_HEIGHT);
    list_->addElement(row);
    rows_.push_back(row);
  }
  invalidateDisplayList();
}

void Contacts::search() {
  std::string text = search_->searchText();
  // The field's prompt text counts as no search, which shows every row.
  if (text == search_->defaultText()) text.clear();
  const std::string needle = lowerCase(text);
  for (auto* r : rows_) {
    // Matches anywhere in the address, ignoring case: "ANN" finds an address containing "Joanna".
    const bool shown = needle.empty() || lowerCase(r->contactMail()).find(needle) != std::string::npos;
    r->setVisible(shown);
    // A hidden row is also collapsed to height 0, and updateDisplayList keeps each row's height,
    // so resizing the panel does not undo the filter.
    r->resize(r->width(), shown ? ContactItems::ROW_HEIGHT : 0);
  }
  list_->invalidateDisplayList();
}

std::vector<ContactItems*> Contacts::rows() const { return rows_; }

// Rows drop their listeners and close any open profile while their pointers are still valid; only
// then are the list and the children cleared. The null pointers make later calls to addEvents,
// usersLoaded and updateDisplayList stop early.
void Contacts::removeAllItems() {
  removeEvents();
  if (request_) request_->removeEventListeners(this);
  if (search_) search_->removeEvents();
  for (auto* r : rows_) r->removeEvents();
  rows_.clear();
  UIComponent::removeAllItems();
  title_ = nullptr;
  close_ = nullptr;
  search_ = nullptr;
  list_ = nullptr;
}

void Contacts::updateDisplayList(double w, double h) {
  const auto& theme = ManageModel::instance().objTheme;
  graphics().clear();
  graphics().beginFill(theme.bgColor, 1);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  platform::GradientStyle g;
  g.colors = {0x4D4D4D, theme.headerColor};
  g.alphas = {1, 1};
  g.ratios = {0, 255};
  // The angle is a quarter turn, so the gradient runs down the header from grey to the theme's
  // header colour.
  g.matrix = platform::Matrix::gradientBox(w, HEADER_HEIGHT, 1.5707963267948966);
  graphics().beginGradientFill(g);
  graphics().drawRect(0, 0, w, HEADER_HEIGHT);
  graphics().endFill();
  graphics().lineStyle(1, theme.borderColor, 1);
  graphics().moveTo(0, 0);
  graphics().lineTo(w, 0);
  graphics().moveTo(0, HEADER_HEIGHT);
  graphics().lineTo(w, HEADER_HEIGHT);
  update();
  if (!search_) return;
  const int W = static_cast<int>(w), H = static_cast<int>(h);
  // In a panel 300 by 400 the icon sits at x 278, 10 pixels from the right edge. With the search
  // field 20 high, the list starts at 56 and is 339 high, leaving 5 pixels below.
  close_->setGeometry(W - 10 - 12, 8, 12, 12);
  search_->setGeometry(5, 31, std::max(0, W - 9), 20);
  const int top = search_->y() + search_->height() + 5;
  list_->setGeometry(0, top, W, std::max(0, H - top - 5));
  for (auto* r : rows_) r->resize(W, r->height());
}

}  // namespace contacts
