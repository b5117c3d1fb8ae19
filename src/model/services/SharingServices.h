#pragma once

// The names of the sharing vocabulary that the session model sends and posts. The sharing
// screens' own constants class holds the same texts; an event is identified by its text,
// so a handler registered under either name hears the other.

#include <string>

namespace services {

struct ShareVocabulary {
  static inline const std::string EVENT_CONTACTS_LOADED = "contactsLoaded";
  static inline const std::string STR_URL_ADD_SHARED_USERS = "addDocSharedUsersX.do";
  static inline const std::string STR_URL_DELETE_SHARED_USERS = "deleteDocSharedUsersX.do";
  static inline const std::string EVENT_ADD_CONTACTS_COMPLETE = "addContactsComplete";
  static inline const std::string EVENT_DELETE_CONTACTS_COMPLETE = "deleteContactsComplete";
  static inline const std::string EVENT_SEARCH_CONTACTS = "searchContacts";
};

}  // namespace services
