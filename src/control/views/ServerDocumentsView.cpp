/*
 * Lists the documents held on the server and opens one, either from its row or by a typed id.
 * loadDocuments() empties the list and sends the request; onResult() keeps the answer, fills
 * items_ and has showRows() build a row for each. A row's Open button sends a bubbling
 * "serverFileSelected" event that this view catches, so rows and typed ids both end in open(). The
 * entries in items_ and the rows point into the answer's XML, which answer_ must keep alive.
 */
#include "control/views/ServerDocumentsView.h"

#include "components/KVDisplayUtils.h"
#include "components/framework/Controls.h"
#include "control/CreateLayout.h"
#include "control/views/DocumentCard.h"
#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "server/DocumentListController.h"
#include "server/RequestResult.h"
#include "server/ValidateResponse.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace control {

using model::ManageConstants;
using model::ManageModel;
using platform::fromQString;
using platform::toQString;
using platform::Value;

// ---- Row -----------------------------------------------------------------------------------

ServerDocumentRow::ServerDocumentRow(pugi::xml_node data, ServerDocumentsView* list, QWidget* parent)
    : UIComponent(parent), data_(data), list_(list) {
  setName("ServerDocumentRow");
  setFixedHeight(card::ROW_HEIGHT);
}

// Accepts milliseconds since 1970 or a date text, and returns an invalid date for anything else.
// "1362441600000" is 5 Mar 2013 in UTC. Text made only of digits is taken as milliseconds, so
// "2013" is about two seconds after the start of 1970; zero and negative numbers count as no date.
QDateTime ServerDocumentRow::parseCreated(const std::string& text) {
  const QString t = toQString(text).trimmed();
  if (t.isEmpty()) return {};
  bool number = false;
  const qint64 ms = t.toLongLong(&number);
  if (number) return ms > 0 ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime();
  for (Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate, Qt::RFC2822Date}) {
    QDateTime d = QDateTime::fromString(t, f);
    if (d.isValid()) return d;
  }
  return {};
}

std::string ServerDocumentRow::dateLine() const {
  QDateTime t = parseCreated(data_.attribute("createdon").value());
  if (!t.isValid()) return {};
  // The day is the one in the device's time zone: 23:30 UTC on 5 Mar shows as 6 Mar at UTC+1.
  return "Created on: " + card::dateText(t.toLocalTime().date());
}

void ServerDocumentRow::createChildren() {
  name_ = card::nameLabel(title(), this);
  date_ = card::dateLabel(dateLine(), this);
  // Whose document it is, when it is someone else's.
  std::string owner = data_.attribute("owner").value();
  if (owner == ManageModel::instance().strUserName) owner.clear();
  owner_ = card::dateLabel(owner.empty() ? std::string() : "Shared by " + owner, this);
  owner_->setObjectName("owner");
  open_ = card::linkButton("Open", this);
  QObject::connect(open_, &QPushButton::clicked, this, [this] {
    // The row is selected before the event goes out, so the list already marks it when opening
    // starts.
    list_->selectRow(this);
    platform::Record r;
    r["docId"] = docId();
    r["fileName"] = title();
    dispatchEvent(model::UIEvent("serverFileSelected", true, false, Value(std::move(r))));
  });
}

void ServerDocumentRow::mousePressEvent(QMouseEvent* e) {
  list_->selectRow(this);
  UIComponent::mousePressEvent(e);
}

void ServerDocumentRow::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  invalidateDisplayList();
}

void ServerDocumentRow::updateDisplayList(double width, double height) {
  card::paint(graphics(), width, height, selected_);
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  name_->setGeometry(14, 10, std::max(0, w - 220), 26);
  // Without a date the width is 0 and the owner text moves to the left edge at 14. With a date 150
  // wide it starts at 180, leaving a gap of 16.
  const int dateW = date_->text().isEmpty() ? 0 : date_->sizeHint().width();
  date_->setGeometry(14, 38, dateW, 20);
  owner_->setGeometry(14 + dateW + (dateW ? 16 : 0), 38, std::max(0, w - 220 - dateW), 20);
  QSize ps = open_->sizeHint();
  open_->setGeometry(w - 30 - ps.width(), (h - ps.height()) / 2, ps.width(), ps.height());
  update();
}

// ---- List ----------------------------------------------------------------------------------

ServerDocumentsView::ServerDocumentsView(QWidget* parent) : UIComponent(parent) { setName("ServerDocumentsView"); }

ServerDocumentsView::~ServerDocumentsView() {
  // The listener's callback holds this view. request_ is null here when removeAllItems() has
  // already run.
  if (request_) request_->removeEventListeners(this);
}

void ServerDocumentsView::createChildren() {
  logo_ = new QLabel("Diagrams", this);
  logo_->setObjectName("logo");
  logo_->setTextFormat(Qt::PlainText);
  logo_->setStyleSheet("color:#88E40F;font-weight:bold;font-size:20px;background:transparent");
  title_ = new QLabel("Server Documents", this);
  title_->setObjectName("title");
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  title_->setStyleSheet("color:white;font-size:20px;font-weight:bold;background:transparent");

  // Builds a button whose label is also its name. setParent() hides a widget, which is why show()
  // comes after it.
  auto command = [this](const std::string& label, int width, std::function<void()> press) {
    components::Button* b = components::KVDisplayUtils::createButton(label, width, 30);
    b->setName(label);
    b->setParent(this);
    b->setFocusPolicy(Qt::NoFocus);
    b->addEventListener(EVENT_CLICK, [press](platform::Event&) { press(); }, this);
    b->show();
    return b;
  };
  backButton_ = command("Back", 100, [] {
    // Leaving is put off until the click handler has returned, and the deferred call captures
    // nothing from this view, so it does not need the view to exist still.
    platform::Clock::instance().callLater([] { CreateLayout::instance().menu_SplashPage(); });
  });
  sortButton_ = command(SORT_BY_NAME, 100, [this] {
    // The label names the order that the next press applies: the press takes it as the current
    // order, then puts the other one on the button.
    currentSort_ = sortButton_->label();
    sortButton_->setLabel(currentSort_ == SORT_BY_NAME ? SORT_BY_DATE : SORT_BY_NAME);
    loadDocuments();
  });

  idLabel_ = new QLabel("Open a document shared with you by its id:", this);
  idLabel_->setObjectName("idLabel");
  idLabel_->setTextFormat(Qt::PlainText);
  idLabel_->setStyleSheet("color:#222;font-size:13px;background:transparent");
  idInput_ = components::KVDisplayUtils::createTextInput(220, 30);
  idInput_->setName("docIdInput");
  idInput_->setParent(this);
  idInput_->setPrompt("Document id");
  idInput_->setTextColor(0x000000);
  // Ids are letters, digits, "-" and "_".
  idInput_->setRestrict("A-Za-z0-9\\-_");
  idInput_->show();
  QObject::connect(idInput_->textDisplay(), &QLineEdit::returnPressed, this, [this] { openTypedId(); });
  openIdButton_ = command("Open Id", 100, [this] { openTypedId(); });
  openIdButton_->setEnabled(false);
  QObject::connect(idInput_->textDisplay(), &QLineEdit::textChanged, this,
                   [this](const QString& t) { openIdButton_->setEnabled(!t.trimmed().isEmpty()); });

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("serverDocumentList");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setStyleSheet("QScrollArea{background:#E4E4E4}");
  rowsBox_ = new platform::ui::UIComponent();
  rowsBox_->setName("rows");
  auto* layout = new QVBoxLayout(rowsBox_);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  // The stretch stays last and keeps a short list at the top. The status line goes in at index 0
  // and the rows from index 1, all before it.
  layout->addStretch(1);
  scroll_->setWidget(rowsBox_);
  rowsBox_->setStyleSheet("background:#E4E4E4");
  status_ = new QLabel(rowsBox_);
  status_->setObjectName("status");
  status_->setTextFormat(Qt::PlainText);
  status_->setAlignment(Qt::AlignCenter);
  status_->setStyleSheet("color:#333;font-size:15px;background:transparent");
  layout->insertWidget(0, status_);

  addEventListener(
      "serverFileSelected",
      [this](platform::Event& e) { open(e.data().get("docId").toText(), e.data().get("fileName").toText()); }, this);
  // Loading comes last because showRows() and setStatus() do nothing while rowsBox_ and status_
  // are missing.
  loadDocuments();
}

void ServerDocumentsView::loadDocuments() {
  // The request object is kept between loads, so the result listener is added just once and one
  // answer does not run onResult() several times.
  if (!request_) {
    request_ = std::make_unique<server::DocumentListController>();
    request_->addEventListener("result", [this](platform::Event& e) { onResult(e); }, this);
  }
  // The old rows go before the request is sent, so nothing from the previous order can be opened
  // while the new list loads.
  items_.clear();
  showRows();
  loading_ = true;
  setStatus("Loading server documents...");
  // The same orders as the device's list: newest first, or names from A to Z. The request
  // flips its order flag on each call, so the flag is set to the other order first.
  std::string key = ManageConstants::SORT_CREATE_DATE;
  if (currentSort_ == SORT_BY_NAME) {
    key = ManageConstants::SORT_DOC_NAME;
    request_->isNameDesc = false;
  } else {
    request_->isDateDesc = true;
  }
  request_->getDocumentList("all", ManageModel::instance().appFileExtension(), key);
}

void ServerDocumentsView::onResult(platform::Event& e) {
  loading_ = false;
  server::RequestResultPtr r = server::resultOf(e);
  items_.clear();
  // A failed or missing result leaves the list empty and shows the server's message, or a general
  // one if it sent none. A timed-out session also brings up the login screen.
  if (!r || r->result != ManageConstants::STR_SUCCESS) {
    showRows();
    const std::string message = r && !r->message.empty() ? r->message : "The server documents could not be loaded";
    setStatus(message);
    if (r && r->type == server::ValidateResponse::STR_SESSION_TIME_OUT)
      CreateLayout::instance().showLoginScreen("Session Time Out!", {});
    return;
  }
  // pugi::xml_node is only a handle into its document. Without this reference the nodes in items_
  // and in the rows would dangle once the result is released.
  answer_ = r->document;
  // The entries may sit under a "documents" element or directly under the result node.
  pugi::xml_node list = r->xmlResult.child("documents");
  if (!list) list = r->xmlResult;
  // Entries without an id are left out, since open() ignores an empty id.
  for (pugi::xml_node d : list.children("document"))
    if (!std::string(d.attribute("id").value()).empty()) items_.push_back(d);
  showRows();
  setStatus(items_.empty() ? "No documents on the server yet" : "");
}

void ServerDocumentsView::setStatus(const std::string& text) {
  if (!status_) return;
  status_->setText(toQString(text));
  status_->setVisible(!text.empty());
}

std::string ServerDocumentsView::statusText() const {
  // Visibility is judged relative to rowsBox_, so the text can be read even while the whole screen
  // is hidden.
  return status_ && status_->isVisibleTo(rowsBox_) ? fromQString(status_->text()) : std::string();
}

void ServerDocumentsView::showRows() {
  if (!rowsBox_) return;
  // The selected row is about to be deleted, so the selection is dropped first.
  selected_ = nullptr;
  auto* layout = static_cast<QVBoxLayout*>(rowsBox_->layout());
  for (ServerDocumentRow* r : rows()) {
    // Rows leave the layout at once but are deleted later, because a rebuild may start while a row
    // is still handling an event. Out of the layout, they are no longer found by rows() and do not
    // shift the insert positions.
    layout->removeWidget(r);
    r->hide();
    r->deleteLater();
  }
  int index = 1;  // after the status line
  for (pugi::xml_node d : items_) {
    auto* row = new ServerDocumentRow(d, this, rowsBox_);
    row->initialize();
    layout->insertWidget(index++, row);
    row->show();
  }
}

// Reads the layout rather than the children of rowsBox_, where rows waiting for deletion still
// are. The status line and the stretch fail the cast and are skipped.
std::vector<ServerDocumentRow*> ServerDocumentsView::rows() const {
  std::vector<ServerDocumentRow*> out;
  if (!rowsBox_) return out;
  auto* layout = rowsBox_->layout();
  for (int i = 0; i < layout->count(); ++i)
    if (auto* row = dynamic_cast<ServerDocumentRow*>(layout->itemAt(i)->widget())) out.push_back(row);
  return out;
}

// When several documents share a name, the first in the current order is returned; null means no
// match.
ServerDocumentRow* ServerDocumentsView::rowNamed(const std::string& name) const {
  for (auto* r : rows())
    if (r->title() == name) return r;
  return nullptr;
}

// A null row clears the selection. The old row is unmarked first, so at most one is highlighted.
void ServerDocumentsView::selectRow(ServerDocumentRow* row) {
  if (selected_ && selected_ != row) selected_->setSelected(false);
  selected_ = row;
  if (row) row->setSelected(true);
}

void ServerDocumentsView::openTypedId() {
  if (!idInput_) return;
  const std::string id = fromQString(toQString(idInput_->text()).trimmed());
  if (id.empty()) return;
  // No name is known for a typed id, so the progress message shows the id instead.
  open(id, {});
}

void ServerDocumentsView::open(const std::string& docId, const std::string& name) {
  if (docId.empty()) return;
  CreateLayout& shell = CreateLayout::instance();
  shell.resetFocus();
  // The server's copy is what opens: a device file of the same name is not taken for it.
  ManageModel::instance().strDocName.clear();
  ManageModel::instance().strDocId = docId;
  // The callback captures a copy of the id, so it depends on neither this view nor the row that
  // was pressed.
  shell.showProgressBar("Loading diagram '" + (name.empty() ? docId : name) + "'...",
                        Value(platform::Function([docId](const platform::Array&) {
                          CreateLayout::instance().openWebFile(docId);
                        })));
}

void ServerDocumentsView::removeAllItems() {
  // The listener goes before the request is released, so an answer arriving during the teardown
  // cannot reach onResult().
  if (request_) request_->removeEventListeners(this);
  request_.reset();
  removeEventListeners(this);
  UIComponent::removeAllItems();
}

// Paints a title bar of 50, an id bar of 50 and the list area below. At width 800 Back starts at
// 690 and the sort button at 580, 10 apart.
void ServerDocumentsView::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().beginFill(0x363636, 1);
  graphics().drawRect(0, 0, width, 50);
  graphics().endFill();
  graphics().beginFill(0xD6D6D6, 1);
  graphics().drawRect(0, 50, width, 50);
  graphics().endFill();
  graphics().beginFill(0xE4E4E4, 1);
  graphics().drawRect(0, 100, width, std::max(0.0, height - 100));
  graphics().endFill();
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  logo_->setGeometry(12, 10, 160, 30);
  title_->setGeometry(w / 2 - 150, 10, 300, 30);
  backButton_->setGeometry(w - 10 - 100, 10, 100, 30);
  sortButton_->setGeometry(w - 2 * (10 + 100), 10, 100, 30);
  // The input and its button follow the label's measured width. With a label of 260 the input
  // starts at 284 and the button at 514.
  const int labelW = idLabel_->sizeHint().width();
  idLabel_->setGeometry(14, 60, labelW, 30);
  idInput_->setGeometry(14 + labelW + 10, 60, 220, 30);
  openIdButton_->setGeometry(14 + labelW + 10 + 220 + 10, 60, 100, 30);
  scroll_->setGeometry(0, 100, w, std::max(0, h - 100));
  update();
}

}  // namespace control
