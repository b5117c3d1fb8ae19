/*
 * Connects collaboration to the shell through two hooks: the start hook runs startFerrow before it
 * sends the open message, the close hook sends the close message.
 */
#include "business/DocCollabrations.h"
#include "control/CreateLayout.h"
#include "control/Services.h"

namespace control {

void registerCollaboration() {
  business::DocCollabrations::registerPublisher();
  CreateLayout& shell = CreateLayout::instance();
  shell.collaborationStart = [] {
    business::DocCollabrations& c = business::DocCollabrations::instance();
    c.startFerrow();
    c.sendDocOpen();
  };
  shell.collaborationClose = [] { business::DocCollabrations::instance().sendDocClose(); };
}

}  // namespace control
