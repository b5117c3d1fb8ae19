#pragma once

// The program's server client, set up for a test that runs the shell or the document
// controller without the whole program: the request factory, the document files and the
// server bridge wired as the start-up wires them (link the `app` library), a credential store in memory, no
// login and no document rights held, and the server's address. remove() puts the offline
// bridge back.
//
//   void SetUp() override { ...; client.install(double_->baseUrl()); }
//   void TearDown() override { client.remove(); ... }

#include "app/Wiring.h"
#include "control/ServerBridge.h"
#include "model/ManageModel.h"
#include "platform/net/CredentialStore.h"
#include "server/DocPermissionEnforcer.h"
#include "server/ValidateLogin.h"

#include <memory>
#include <string>

namespace testsupport {

class ServerClientSetup {
 public:
  // `uploadWaitSeconds`: the request time limit, as the capabilities answer sets it (0 for
  // the default).
  void install(const std::string& baseUrl, int uploadWaitSeconds = 0) {
    platform::net::setCredentialStore(&store);
    app::wireServerIntoModel();
    app::wireControlIntoServer();
    app::wireServerIntoControl();
    server::ValidateLogin::instance().reset();
    server::DocPermissionEnforcer::instance().clear();
    model::ManageModel& m = model::ManageModel::instance();
    m.appBaseURL = baseUrl;
    m.intUploadWaitTime = uploadWaitSeconds;
  }
  void remove() {
    server::ValidateLogin::instance().reset();
    control::setServerBridge(std::make_shared<control::OfflineServerBridge>());
    platform::net::setCredentialStore(nullptr);
    model::ManageModel::instance().intUploadWaitTime = 0;
  }

  platform::net::MemoryCredentialStore store;
};

}  // namespace testsupport
