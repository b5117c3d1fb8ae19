#include "control/views/DocListView.h"

#include "control/views/DocumentCard.h"

#include "components/KVDisplayUtils.h"
#include "components/framework/Controls.h"
#include "control/CreateLayout.h"
#include "control/Notices.h"
#include "control/OrinWebController.h"
#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "model/events/UIEvent.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/PopUpManager.h"
#include "server/services/FilePicker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace control {

using model::ManageModel;
using platform::fromQString;
using platform::toQString;
using platform::Value;

using card::linkButton;

// ---- Row -----------------------------------------------------------------------------------

DocumentListItemRender::DocumentListItemRender(pugi::xml_node data, DocListView* list, QWidget* parent)
    : UIComponent(parent), data_(data), list_(list) {
  setName("DocumentListItemRender");
  setFixedHeight(card::ROW_HEIGHT);
}

DocumentListItemRender::~DocumentListItemRender() { removeListPopup(); }

std::string DocumentListItemRender::dateLine() const {
  std::string text = data_.child("properties").attribute("lastmodified").value();
  if (text.empty()) return {};
  QDateTime t = OrinWebController::parseDateText(text);
  if (!t.isValid()) return {};
  return "Modified on: " + card::dateText(t.toLocalTime().date());
}

void DocumentListItemRender::createChildren() {
  name_ = card::nameLabel(title(), this);
  date_ = card::dateLabel(dateLine(), this);
  open_ = linkButton("Open", this);
  optionsButton_ = linkButton("Options", this);
  QObject::connect(open_, &QPushButton::clicked, this, [this] {
    list_->selectRow(this);
    platform::Record r;
    r["docId"] = std::string(data_.attribute("id").value());
    r["action"] = "OPEN";
    r["author"] = std::string(data_.attribute("author").value());
    r["fileName"] = title();
    r["type"] = std::string(data_.attribute("type").value());
    dispatchEvent(model::UIEvent("fileSelected", true, false, Value(std::move(r))));
  });
  QObject::connect(optionsButton_, &QPushButton::clicked, this, [this] {
    list_->selectRow(this);
    openOptions();
  });
}

void DocumentListItemRender::mousePressEvent(QMouseEvent* e) {
  list_->selectRow(this);
  UIComponent::mousePressEvent(e);
}

void DocumentListItemRender::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  invalidateDisplayList();
}

void DocumentListItemRender::updateDisplayList(double width, double height) {
  card::paint(graphics(), width, height, selected_);
  int w = static_cast<int>(width);
  name_->setGeometry(14, 10, std::max(0, w - 220), 26);
  date_->setGeometry(14, 38, std::max(0, w - 220), 20);
  QSize os = optionsButton_->sizeHint(), ps = open_->sizeHint();
  int ox = w - 30 - os.width();
  optionsButton_->setGeometry(ox, (static_cast<int>(height) - os.height()) / 2, os.width(), os.height());
  open_->setGeometry(ox - 20 - ps.width(), (static_cast<int>(height) - ps.height()) / 2, ps.width(), ps.height());
  placeOptions();
  update();
}

void DocumentListItemRender::openOptions() {
  removeListPopup();
  auto* popup = new PopupFileOptions();
  popup->resize(105, 115);
  options_ = popup;
  platform::ui::PopUpManager::addPopUp(popup, this, false);
  placeOptions();
  popup->addEvents();
  popup->addEventListener("close", [this](platform::Event&) { removeListPopup(); }, this);
  popup->addEventListener(
      "deleteDocument",
      [this](platform::Event&) {
        removeListPopup();
        dispatchEvent(model::UIEvent("deleteDocument", true));
      },
      this);
  platform::ui::PopUpManager::setOutsidePressHandler(popup, [this](QWidget*) {
    platform::Clock::instance().callLater([p = QPointer<DocumentListItemRender>(this)] {
      if (p) p->removeListPopup();
    });
  });
}

void DocumentListItemRender::placeOptions() {
  if (!options_ || !optionsButton_) return;
  QWidget* root = options_->parentWidget();
  if (!root) return;
  QPoint below = optionsButton_->mapTo(root, QPoint(-30, optionsButton_->height()));
  options_->move(below);
}

void DocumentListItemRender::removeListPopup() {
  if (!options_) return;
  PopupFileOptions* p = options_;
  options_ = nullptr;
  p->removeEventListeners(this);
  p->removeAllItems();
  platform::ui::PopUpManager::removePopUp(p);
}

// ---- Row options ---------------------------------------------------------------------------

PopupFileOptions::PopupFileOptions(QWidget* parent) : UIComponent(parent) { setName("PopupFileOptions"); }

void PopupFileOptions::createChildren() {
  for (const char* label : {"Rename", "Duplicate", "Delete"}) {
    auto* b = new QPushButton(label, this);
    b->setObjectName(label);
    b->setFlat(true);
    b->setStyleSheet("QPushButton{color:white;background:#292929;border:none;font-size:13px}"
                     "QPushButton:pressed{background:#3E3E3E}");
    buttons_.push_back(b);
  }
}

void PopupFileOptions::addEvents() {
  initialize();
  if (attached_) return;
  attached_ = true;
  for (auto& b : buttons_) {
    std::string key = fromQString(b->text()).substr(0, 1) == "R" ? "rename" : fromQString(b->text()).substr(0, 2) == "Du" ? "duplicate" : "delete";
    QObject::connect(b, &QPushButton::clicked, this, [this, key] { pick(key); });
  }
}

void PopupFileOptions::removeEvents() {
  attached_ = false;
  for (auto& b : buttons_)
    if (b) QObject::disconnect(b, &QPushButton::clicked, this, nullptr);
}

void PopupFileOptions::removeAllItems() {
  removeEvents();
  for (auto& b : buttons_)
    if (b) b->deleteLater();
  buttons_.clear();
}

QPushButton* PopupFileOptions::option(const std::string& label) const {
  for (auto& b : buttons_)
    if (b && fromQString(b->text()) == label) return b;
  return nullptr;
}

void PopupFileOptions::pick(const std::string& key) {
  if (key == "rename") {
    CreateLayout::instance().renameDiagram();
    dispatchEvent(model::UIEvent("close"));
  } else if (key == "duplicate") {
    CreateLayout::instance().duplicateDiagram();
    dispatchEvent(model::UIEvent("close"));
  } else {
    dispatchEvent(model::UIEvent("deleteDocument"));
  }
}

void PopupFileOptions::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().lineStyle(2, 0xFFFFFF, 1);
  graphics().beginFill(0x292929, 1);
  graphics().drawRoundRect(0, 0, width, height, 16, 16);
  graphics().endFill();
  int y = 5;
  for (auto& b : buttons_) {
    if (!b) continue;
    b->setGeometry(4, y, static_cast<int>(width) - 8, 35);
    y += 35;
  }
  update();
}

// ---- List ----------------------------------------------------------------------------------

DocListView::DocListView(QWidget* parent) : UIComponent(parent) {
  setName("DocListView");
  // Making the list closes whatever document is still open.
  CreateLayout::instance().resetDocument();
}

DocListView::~DocListView() {
  if (CreateLayout::instance().orinWebController)
    CreateLayout::instance().orinWebController->removeEventListeners(this);
}

void DocListView::createChildren() {
  logo_ = new QLabel(this);
  logo_->setObjectName("logo");
  logo_->setTextFormat(Qt::PlainText);
  logo_->setText("Diagrams");
  logo_->setStyleSheet("color:#88E40F;font-weight:bold;font-size:20px;background:transparent");
  title_ = new QLabel("Document List", this);
  title_->setObjectName("title");
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  title_->setStyleSheet("color:white;font-size:20px;font-weight:bold;background:transparent");
  sortButton_ = new QPushButton(toQString(SORT_BY_NAME), this);
  sortButton_->setObjectName("sortButton");
  createButton_ = new QPushButton("Create New", this);
  createButton_->setObjectName("createButton");
  // The way to the online side: the login panel, or logging out.
  accountButton_ = new QPushButton(this);
  accountButton_->setObjectName("accountButton");
  QObject::connect(accountButton_, &QPushButton::clicked, this, [] {
    CreateLayout& shell = CreateLayout::instance();
    if (shell.isLoggedIn()) {
      shell.logoutUser();
    } else {
      shell.showLoginScreen();
    }
  });
  auto command = [this](const std::string& label, std::function<void()> press) {
    components::Button* b = components::KVDisplayUtils::createButton(label, 100, 30);
    b->setName(label);
    b->setParent(this);
    // A tap on a command leaves the keyboard where it was: Back must still reach the shell.
    b->setFocusPolicy(Qt::NoFocus);
    b->addEventListener(EVENT_CLICK, [press](platform::Event&) { press(); }, this);
    b->show();
    return b;
  };
  signUpButton_ = command("Sign Up", [] { CreateLayout::instance().createRegisterView(); });
  serverDocsButton_ = command("Server Docs", [] { CreateLayout::instance().showServerDocuments(); });
  profileButton_ = command("My Profile", [] { CreateLayout::instance().showUserProfile(); });
  importButton_ = command("Open File", [this] { importFile(); });
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("documentList");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setStyleSheet("QScrollArea{background:#E4E4E4}");
  rowsBox_ = new platform::ui::UIComponent();
  rowsBox_->setName("rows");
  auto* layout = new QVBoxLayout(rowsBox_);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  layout->addStretch(1);
  scroll_->setWidget(rowsBox_);
  rowsBox_->setStyleSheet("background:#E4E4E4");

  QObject::connect(sortButton_, &QPushButton::clicked, this, [this] {
    currentSort_ = fromQString(sortButton_->text());
    sortButton_->setText(toQString(currentSort_ == SORT_BY_NAME ? SORT_BY_DATE : SORT_BY_NAME));
    sortDocs();
  });
  QObject::connect(createButton_, &QPushButton::clicked, this, [] { CreateLayout::instance().createNewDiagram(); });
  addEventListener("fileSelected", [this](platform::Event& e) { onFileSelected(e); }, this);
  addEventListener("listOpened", [this](platform::Event& e) { onListOpened(e); }, this);
  addEventListener("deleteDocument", [this](platform::Event& e) { onDelete(e); }, this);

  copySample();
  openRecentDocsList();
}

void DocListView::copySample() {
  QString docs = toQString(ManageModel::instance().docsStorageDirectory());
  QString target = QDir(docs).filePath("Sample Diagram.kvg");
  QString source = OrinWebController::applicationPath("assets/sampledoc/Sample Diagram.kvg");
  if (QFileInfo::exists(target) || !QFileInfo::exists(source)) return;
  // A failed copy (full storage) only means no sample; the list still loads.
  QFile::copy(source, target);
}

void DocListView::refreshAccountButtons() {
  const bool loggedIn = CreateLayout::instance().isLoggedIn();
  if (accountButton_) accountButton_->setText(loggedIn ? "Logout" : "Login");
  if (serverDocsButton_) serverDocsButton_->setEnabled(loggedIn);
  if (profileButton_) profileButton_->setEnabled(loggedIn);
}

void DocListView::importFile() {
  const std::vector<server::host::FileFilter> filters{{"Diagrams", "*.kvg"}, {"All files", "*"}};
  QPointer<DocListView> self(this);
  server::host::filePicker().browse(filters, [self](std::optional<std::string> path) {
    // The list may have gone while the dialog was up (a document opened by launch).
    if (!self || !path || path->empty()) return;
    const QString file = toQString(*path);
    CreateLayout::instance().showProgressBar(
        "Loading diagram '" + fromQString(QFileInfo(file).fileName()) + "'...",
        Value(platform::Function([](const platform::Array& a) {
          CreateLayout::instance().importLocalFile(toQString(a.at(0).toText()));
        })),
        platform::Array{Value(*path)});
  });
}

void DocListView::openRecentDocsList() {
  CreateLayout& shell = CreateLayout::instance();
  refreshAccountButtons();
  shell.showProgressBar("Loading local documents...");
  items_.clear();
  showRows();
  ManageModel::instance().strDocId.clear();
  ManageModel::instance().strDocName.clear();
  OrinWebController* c = shell.orinWebController;
  if (!c) return;
  c->removeEventListeners(model::OrinWebConstants::EVENT_DOCS_LIST_LOADED, this);
  c->addEventListener(
      model::OrinWebConstants::EVENT_DOCS_LIST_LOADED,
      [this](platform::Event& e) {
        CreateLayout::instance().hideProgressBar();
        CreateLayout::instance().orinWebController->removeEventListeners(model::OrinWebConstants::EVENT_DOCS_LIST_LOADED,
                                                                         this);
        listDoc_ = e.data().get("owner").as<std::shared_ptr<pugi::xml_document>>();
        items_.clear();
        for (pugi::xml_node d : e.data().get("xml").toXml().child("documents").children("document")) items_.push_back(d);
        sortDocs();
      },
      this);
  c->getRecentDocumentsList();
}

void DocListView::refreshDocsList() { openRecentDocsList(); }

void DocListView::sortDocs() {
  if (currentSort_ == SORT_BY_NAME) {
    std::stable_sort(items_.begin(), items_.end(), [](pugi::xml_node a, pugi::xml_node b) {
      return std::string(a.attribute("name").value()) < std::string(b.attribute("name").value());
    });
  } else {
    std::stable_sort(items_.begin(), items_.end(), [](pugi::xml_node a, pugi::xml_node b) {
      return OrinWebController::parseDateText(a.child("properties").attribute("lastmodified").value()) >
             OrinWebController::parseDateText(b.child("properties").attribute("lastmodified").value());
    });
  }
  showRows();
}

void DocListView::showRows() {
  if (!rowsBox_) return;
  selected_ = nullptr;
  auto* layout = static_cast<QVBoxLayout*>(rowsBox_->layout());
  for (DocumentListItemRender* r : rows()) {
    layout->removeWidget(r);
    r->removeListPopup();
    r->hide();
    r->deleteLater();
  }
  int index = 0;
  for (pugi::xml_node d : items_) {
    auto* row = new DocumentListItemRender(d, this, rowsBox_);
    row->initialize();
    layout->insertWidget(index++, row);
    row->show();
  }
}

std::vector<DocumentListItemRender*> DocListView::rows() const {
  std::vector<DocumentListItemRender*> out;
  if (!rowsBox_) return out;
  auto* layout = rowsBox_->layout();
  for (int i = 0; i < layout->count(); ++i) {
    if (auto* r = qobject_cast<QWidget*>(layout->itemAt(i)->widget())) {
      if (auto* row = dynamic_cast<DocumentListItemRender*>(r)) out.push_back(row);
    }
  }
  return out;
}

DocumentListItemRender* DocListView::rowNamed(const std::string& name) const {
  for (auto* r : rows())
    if (r->title() == name) return r;
  return nullptr;
}

void DocListView::selectRow(DocumentListItemRender* row) {
  if (selected_ && selected_ != row) selected_->setSelected(false);
  selected_ = row;
  if (row) {
    row->setSelected(true);
    row->dispatchEvent(model::UIEvent("listOpened", true, false, Value(row->data())));
  }
}

void DocListView::onListOpened(platform::Event& e) {
  pugi::xml_node d = e.data().toXml();
  std::string id = d.attribute("id").value();
  ManageModel::instance().strDocId = (id.empty() || id == "null") ? std::string() : id;
  ManageModel::instance().strDocName = d.attribute("name").value();
}

void DocListView::onFileSelected(platform::Event& e) {
  const Value& p = e.data();
  if (p.get("action").toText() != "OPEN") return;
  std::string fileName = p.get("fileName").toText();
  ManageModel::instance().strDocName = fileName;
  platform::Array args{Value(fileName), p.get("type")};
  CreateLayout::instance().showProgressBar(
      "Loading diagram '" + fileName + "'...", Value(platform::Function([](const platform::Array& a) {
        CreateLayout::instance().openLocalFile(a.at(0).toText(), a.at(1).toText());
      })),
      args);
}

void DocListView::onDelete(platform::Event&) {
  if (!selected_) return;
  QString path = QUrl(toQString(selected_->data().attribute("path").value())).toLocalFile();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  notices().addNewTip(QFile::remove(path) ? "deletesuccess" : "deletefailed");
  openRecentDocsList();
}

void DocListView::renameDoc(const std::string& newName) {
  OrinWebController* c = CreateLayout::instance().orinWebController;
  if (!c) return;
  c->removeEventListeners(model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE, this);
  c->addEventListener(
      model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE,
      [this](platform::Event& e) {
        CreateLayout::instance().orinWebController->removeEventListeners(model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE,
                                                                         this);
        notices().addNewTip(e.data().toText() == "Success" ? "renamesuccess" : "renamefailure");
        openRecentDocsList();
      },
      this);
  c->renameLocalFile(newName);
  // Nothing happened (no current document, no such file): keep the list as it is.
  if (c->hasEventListener(model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE))
    c->removeEventListeners(model::KVEventConstants::EVENT_RENAME_DOC_COMPLETE, this);
}

void DocListView::removeAllItems() {
  if (CreateLayout::instance().orinWebController) CreateLayout::instance().orinWebController->removeEventListeners(this);
  for (auto* r : rows()) r->removeListPopup();
  removeEventListeners(this);
  UIComponent::removeAllItems();
}

void DocListView::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().beginFill(0x363636, 1);
  graphics().drawRect(0, 0, width, 50);
  graphics().endFill();
  graphics().beginFill(0xE4E4E4, 1);
  graphics().drawRect(0, 50, width, std::max(0.0, height - 50));
  graphics().endFill();
  int w = static_cast<int>(width), h = static_cast<int>(height);
  logo_->setGeometry(12, 10, 160, 30);
  createButton_->setGeometry(w - 10 - 100, 10, 100, 30);
  sortButton_->setGeometry(w - 10 - 100 - 10 - 100, 10, 100, 30);
  // Right to left: the local commands, then the account's; narrower on a narrow screen, so
  // that the title keeps its room.
  const int bw = w >= 1200 ? 100 : 88, gap = w >= 1200 ? 10 : 6;
  int x = w - 2 * (10 + 100);
  for (QWidget* b : {static_cast<QWidget*>(importButton_.data()), static_cast<QWidget*>(profileButton_.data()),
                     static_cast<QWidget*>(serverDocsButton_.data()), static_cast<QWidget*>(signUpButton_.data()),
                     static_cast<QWidget*>(accountButton_.data())}) {
    if (!b) continue;
    x -= (x == w - 2 * (10 + 100) ? 10 : gap) + bw;
    b->setGeometry(x, 10, bw, 30);
  }
  // The title stands in the middle of the band between the logo and the commands.
  const int left = 12 + std::min(160, logo_->sizeHint().width()) + 10;
  const int title = std::min(300, std::max(0, x - 10 - left));
  title_->setGeometry(left + (x - left - title) / 2, 10, title, 30);
  scroll_->setGeometry(0, 50, w, std::max(0, h - 50));
  update();
}

}  // namespace control
