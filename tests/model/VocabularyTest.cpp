/*
 * Guards the event names that different constant classes share. Listeners and senders meet through
 * the text of a constant, so a change to one of a pair would silently cut the connection. The
 * first test checks each pair on a dispatcher of its own, the second sends a real event through
 * the session model.
 */
#include <gtest/gtest.h>

#include "model/ManageModel.h"
#include "model/constants/DocumentListConstants.h"
#include "model/constants/KVDiagramEventConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/OrinWebConstants.h"
#include "model/events/UIEvent.h"
#include "model/services/RequestServices.h"
#include "model/services/SharingServices.h"

using namespace model;

// Two constants with one text name one event: a handler registered under either hears an
// event sent under the other.
TEST(Vocabulary, ConstantsWithOneTextNameOneEvent) {
  // The members are references, so the rows read the constants themselves and copy no text.
  struct {
    const std::string& registeredAs;
    const std::string& sentAs;
  } pairs[] = {
      {KVEventConstants::EVENT_FILE_SELECTED, DocumentListConstants::EVENT_FILE_SELECTED},
      {services::ShareVocabulary::EVENT_CONTACTS_LOADED, KVEventConstants::EVENT_CONTACTS_LOADED},
      {OrinWebConstants::EVENT_DOC_XML_LOADED, KVDiagramEventConstants::EVENT_DOC_XML_LOADED},
      {OrinWebConstants::EVENT_PERMISSION_LOADED, KVDiagramEventConstants::EVENT_PERMISSION_LOADED},
      {OrinWebConstants::EVENT_SAVE_COMPLETE, KVDiagramEventConstants::EVENT_SAVE_COMPLETE},
      {OrinWebConstants::EVENT_SAVE_FAILED, KVDiagramEventConstants::EVENT_SAVE_FAILED},
      {OrinWebConstants::STR_NO_READ_PERMISSION, KVDiagramEventConstants::EVENT_NO_PERMISSION},
  };
  for (const auto& p : pairs) {
    // A fresh dispatcher for each pair keeps the handler of an earlier row from adding to the
    // count.
    platform::EventDispatcher list;
    int heard = 0;
    list.addEventListener(p.registeredAs, [&](platform::Event&) { ++heard; });
    list.dispatchEvent(UIEvent(p.sentAs, true));
    EXPECT_EQ(heard, 1) << p.registeredAs;
  }
}

TEST(Vocabulary, SessionModelSendsTheSharingNames) {
  // The share screen listens on the session model under its own constant.
  int heard = 0;
  auto id = ManageModel::instance().addEventListener(KVEventConstants::EVENT_CONTACTS_LOADED,
                                                     [&](platform::Event&) { ++heard; });
  // With no factory registered there is no request to wait for, yet the event still has to arrive
  // before getAllContacts returns, as the count is checked right after it.
  services::Requests::set(nullptr);
  ManageModel::instance().getAllContacts();
  EXPECT_EQ(heard, 1);
  // The session model outlives this test, and the handler refers to the local counter, so it must
  // be removed before the function returns.
  ManageModel::instance().removeEventListener(KVEventConstants::EVENT_CONTACTS_LOADED, id);
}
