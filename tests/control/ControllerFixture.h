/*
 * Gives each controller test an empty documents folder, an empty storage folder and a clock in
 * manual mode, then records what the controller dispatches. Setup fills the shared session model,
 * wipes both folders, installs the fake monitors, and only then constructs the controller,
 * registers two document parts and attaches the log. A test drives the controller and reads the
 * log in order; teardown destroys the controller first and then takes the clock out of manual
 * mode.
 */
#pragma once

// A document controller over a fresh documents folder and application storage, with a
// reachability monitor that the test drives.

#include "control/OrinWebController.h"
#include "model/ManageModel.h"
#include "platform/Clock.h"
#include "support/FakeReachability.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace testsupport {

// Records the controller's events by name, in order.
struct EventLog {
  // Entry i here belongs to entry i of `payloads`; lastOf() relies on that, so a test that clears
  // one must clear both.
  std::vector<std::string> names;
  std::vector<platform::Value> payloads;
  void watch(platform::EventDispatcher& d, const std::vector<std::string>& types) {
    for (const std::string& t : types)
      d.addEventListener(t, [this, t](platform::Event& e) {
        names.push_back(t);
        payloads.push_back(e.data());
      }, this);
  }
  platform::Value lastOf(const std::string& name) const {
    for (size_t i = names.size(); i-- > 0;)
      if (names[i] == name) return payloads[i];
    return {};
  }
  int count(const std::string& name) const {
    int n = 0;
    for (auto& s : names) n += s == name;
    return n;
  }
};

inline QString docsFolder() { return QString::fromStdString(model::ManageModel::instance().docsStorageDirectory()); }

// The session model as the configuration sets it, and empty documents and storage folders.
inline void freshDevice() {
  model::ManageModel& m = model::ManageModel::instance();
  m.arrDocFileExtensions = std::vector<std::string>{"kvg"};
  m.strAppType = "kvg";
  m.appVersionType = "orin";
  m.strAndroidDocsDirectoryName = "Diagrams";
  m.isIOSVersion = false;
  m.isNetStatus = false;
  m.strDocId.clear();
  m.strDocName.clear();
  m.resetAccount();
  QDir(docsFolder()).removeRecursively();
  QDir(QString::fromStdString(m.appStorageDirectory())).removeRecursively();
}

inline QString sampleSource() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("assets/sampledoc/Sample Diagram.kvg");
}

// QFile::copy does not overwrite, so copying to a name already in the folder leaves the earlier
// file as it was.
inline void copySample(const QString& name = "Sample Diagram.kvg") {
  QFile::copy(sampleSource(), QDir(docsFolder()).filePath(name));
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(true);
    freshDevice();
    useFakeMonitors();
    controller = std::make_unique<control::OrinWebController>();
    controller->exitApplication = [this] { exited = true; };
    controller->setDocumentFile("content.xml", "");
    controller->setDocumentFile("manifest.xml", "META-INF/");
    log.watch(*controller, {"xmlLanguageLoaded", "netStatusChange", "applicationInitComplete", "docLoadInit", "docXMLLoaded",
                            "docsListLoaded", "saveComplete", "saveFailed", "renameComplete"});
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so `log` would go before `controller`. Resetting
    // here ends the controller while the log and flag its callbacks write to still exist.
    controller.reset();
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(false);
  }
  std::unique_ptr<control::OrinWebController> controller;
  EventLog log;
  bool exited = false;
};

}  // namespace testsupport
