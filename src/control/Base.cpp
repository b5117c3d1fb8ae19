/*
 * Starts the application and ties the root widget to the shell. initApp sets the session defaults,
 * registers the document parts, gives the shell this root and the controller, and only then lets
 * it register its services and draw. After that the root mostly forwards: the Back and Menu keys
 * and turns of the device go to CreateLayout, which changes the screens.
 */
#include "control/Base.h"

#include "control/CreateLayout.h"
#include "control/OrinWebController.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "platform/Clock.h"
#include "platform/device/HardwareKeys.h"
#include "platform/device/Orientation.h"

#include <QLabel>

namespace control {

using model::ManageConstants;

Base::Base(QWidget* parent) : UIComponent(parent), controller_(std::make_unique<OrinWebController>()) {
  setName("Base");
  setFocusPolicy(Qt::StrongFocus);
}

// Defined here, where OrinWebController is a complete type, as the unique_ptr member needs that to
// delete it.
Base::~Base() = default;

void Base::createChildren() {
  loading_ = new QLabel(this);
  loading_->setObjectName("loadingLabel");
  loading_->setTextFormat(Qt::PlainText);
  loading_->setText("Loading Diagrams.  Please wait...");
  loading_->setAlignment(Qt::AlignCenter);
  QFont f = loading_->font();
  f.setPixelSize(24);
  loading_->setFont(f);
  loading_->setStyleSheet("color: #5D5D5D; background: transparent;");
  addChild(loading_);
}

void Base::updateDisplayList(double width, double height) {
  UIComponent::updateDisplayList(width, height);
  // The label is 25 high and centred: a root 600 high puts it at y 287.
  if (loading_) loading_->setGeometry(0, static_cast<int>(height / 2 - 12.5), static_cast<int>(width), 25);
}

void Base::removeBG() {
  if (!loading_) return;
  loading_->hide();
  loading_->deleteLater();
  loading_ = nullptr;
}

void Base::initApp() {
  // The flag is set before any work, so a repeated call returns at once.
  if (initialised_) return;
  initialised_ = true;
  initialize();
  // The stage: top-left anchored, unscaled, 24 frames per second.
  platform::Clock::instance().setFrameRate(24);

  keys_ = new platform::device::HardwareKeys(this);
  keys_->onBack = [this] { onBackKey(); };
  keys_->onMenu = [this] { onMenuKey(); };
  orientation_ = new platform::device::OrientationWatcher(this);
  orientation_->onStageResize = [](int, int) {
    CreateLayout& shell = CreateLayout::instance();
    if (shell.appStage) shell.resize();
  };

  model::ManageModel& m = model::ManageModel::instance();
  m.isIOSVersion = false;
  m.arrDocFileExtensions = std::vector<std::string>{ManageConstants::APP_TYPE_DIAGRAMS};
  m.strAppType = ManageConstants::APP_TYPE_DIAGRAMS;
  m.appVersionType = ManageConstants::APP_VERSION_ORIN;
  m.strAndroidDocsDirectoryName = "Diagrams";

  // These two paths match the parts /content.xml and /META-INF/manifest.xml that the shell reads
  // when a document has loaded.
  controller_->setDocumentFile("content.xml", "");
  controller_->setDocumentFile("manifest.xml", "META-INF/");

  CreateLayout& shell = CreateLayout::instance();
  // The calls below depend on these pointers: registerServices makes the stage the root for
  // pop-ups, and drawLayout puts its listeners on the controller.
  shell.appStage = this;
  controller_->appStage = this;
  shell.orinWebController = controller_.get();
  shell.registerServices();
  shell.drawLayout();
  shell.resize();
}

void Base::onBackKey() {
  CreateLayout& shell = CreateLayout::instance();
  // The server documents lie over the document list: Back returns to it.
  if (shell.serverDocumentsView()) {
    shell.menu_SplashPage();
    return;
  }
  // With a document open, Back leads to the document list, after the save question if there are
  // changes; without one it asks whether to exit.
  if (model::KVDiagramModel::instance().isDocOpen) {
    shell.menu_Open();
  } else {
    shell.menu_Exit();
  }
}

void Base::onMenuKey() {
  if (model::KVDiagramModel::instance().isDocOpen) CreateLayout::instance().showViewMenu();
}

VexaDiagramsAndriod::VexaDiagramsAndriod(QWidget* parent) : Base(parent) { setName("VexaDiagramsAndriod"); }

void VexaDiagramsAndriod::updateDisplayList(double width, double height) {
  graphics().clear();
  graphics().beginFill(0xE4E4E4, 1.0);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
  Base::updateDisplayList(width, height);
}

}  // namespace control
