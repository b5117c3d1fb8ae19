/*
 * Names events by text, the form in which a UIEvent carries its type, so a sender and a listener
 * meet only when both use the same string. The constants hold no payload rules and no order of
 * events; they only keep the two sides spelled alike.
 */
#pragma once

// Event names of requests, loaders, uploads, login, pop-ups and colour pickers.

#include <string>

namespace model {

struct KVEventConstants {
  // Requests, loaders, uploads and login.
  static inline const std::string EVENT_REQ_RESULT = "result";
  static inline const std::string EVENT_XML_LOAD_COMPLETE = "xmlLoaded";
  static inline const std::string EVENT_REQ_FAULT = "fault";
  static inline const std::string EVENT_REQ_UPLOADING = "uploading";
  static inline const std::string EVENT_REQ_PROCESSING = "processing";
  static inline const std::string EVENT_REQ_TIMEOUT = "timeOut";
  // DocumentListConstants::EVENT_FILE_SELECTED holds the same text, so the two names cannot be
  // told apart by type; changing one alone would split senders from listeners that use the other.
  static inline const std::string EVENT_FILE_SELECTED = "fileSelected";
  static inline const std::string EVENT_SELECTED_FILE_LOAD_COMPLETE = "selectedFileLoadComplete";
  static inline const std::string EVENT_FILE_CANCELED = "fileCanceled";
  // Differs from ManageConstants::STR_SUCCESS, which is the result word "Success" and not an event
  // name.
  static inline const std::string EVENT_LOGIN_SUCCESS = "loginSuccess";
  static inline const std::string EVENT_LOGIN_FAILURE = "loginFailure";
  static inline const std::string EVENT_LOGOUT_SUCCESS = "logoutSuccess";
  static inline const std::string EVENT_CONTACTS_LOADED = "contactsLoaded";
  static inline const std::string EVENT_USER_NOTES_LOADED = "userNotesLoaded";
  static inline const std::string EVENT_APPS_INFO_COMPLETE = "appsInfoComplete";
  static inline const std::string EVENT_RENAME_DOC_COMPLETE = "renameComplete";

  // Pop-ups, panels and messages.
  static inline const std::string EVENT_CLOSE = "close";
  static inline const std::string EVENT_USER_ALERT = "userAlert";
  static inline const std::string EVENT_CLOSE_CONTACTS = "closeContacts";
  static inline const std::string EVENT_LIST_SELECT = "listSelect";
  static inline const std::string EVENT_NOTIFICATION_ITEM_CLICK = "notificationItemClick";

  // Colour pickers.
  static inline const std::string EVENT_STD_COLOR_ITEM_MOUSE_CLICK = "standardColorItemMouseClick";
  // Click, over and out are separate types, so a listener for one is not a listener for the
  // others.
  static inline const std::string EVENT_STD_COLOR_ITEM_MOUSE_OVER = "standardColorItemMouseOver";
  static inline const std::string EVENT_STD_COLOR_ITEM_MOUSE_OUT = "standardColorItemMouseOut";
  static inline const std::string EVENT_MORE_COLOR_ITEM_CHANGED = "moreColorItemChanged";
  static inline const std::string EVENT_COLOR_CHANGED = "colorChanged";
  static inline const std::string EVENT_ALPHA_CHANGED = "alphaChanged";
  static inline const std::string EVENT_COLOR_PICKER_CHANGED = "colorPickerChanged";
};

}  // namespace model
