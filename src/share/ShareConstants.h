#pragma once

// The sharing vocabulary: event names, endpoints, the two group entries of a share list,
// sizes of the share screen's parts and the texts it shows.

#include "model/services/SharingServices.h"

#include <string>

namespace share {

struct ShareConstants {
  static inline const std::string EVENT_UPDATE_PERMISSIONS_COMPLETE = "updatePermissionsComplete";
  static inline const std::string EVENT_SHARE_CONTACT = "shareContact";
  static inline const std::string EVENT_SEARCH_CONTACTS = services::ShareVocabulary::EVENT_SEARCH_CONTACTS;
  static inline const std::string EVENT_CONTACTS_LOADED = services::ShareVocabulary::EVENT_CONTACTS_LOADED;
  static inline const std::string EVENT_ADD_CONTACTS_COMPLETE = services::ShareVocabulary::EVENT_ADD_CONTACTS_COMPLETE;
  static inline const std::string EVENT_CLOSE_MAIL_PANEL = "closeMailPanel";
  static inline const std::string EVENT_DELETE_CONTACTS_COMPLETE = services::ShareVocabulary::EVENT_DELETE_CONTACTS_COMPLETE;
  static inline const std::string EVENT_ROW_ADDED = "rowAdded";
  static inline const std::string EVENT_ROW_DELETED = "rowDeleted";
  static inline const std::string EVENT_SHOW_CHAT_WINDOW = "showChatWindow";

  static inline const std::string STR_URL_GET_DOC_SHARED_USERS = "getDocSharedUsersX.do";
  static inline const std::string STR_URL_UPDATE_DOC_PERMISSIONS = "updateDocSharedUsersX.do";
  static inline const std::string STR_URL_GET_WORKSPACE_SHARED_USERS = "getWorkSpaceSharedUsersX.do";
  static inline const std::string STR_URL_UPDATE_WORKSPACE_PERMISSIONS = "updateWorkSpaceSharedUsersX.do";
  static inline const std::string STR_URL_ADD_SHARED_USERS = services::ShareVocabulary::STR_URL_ADD_SHARED_USERS;
  static inline const std::string STR_URL_DELETE_SHARED_USERS = services::ShareVocabulary::STR_URL_DELETE_SHARED_USERS;
  static inline const std::string STR_URL_DELETE_CONTACTS = "deleteMyContactsX.do";

  static inline const std::string STR_USER_PUBLIC = "Internet (Anyone)";
  // The address under which the application server lists the public user; a deployment
  // setting ("publicuser" in config/config.xml), agreed with the server.
  static const std::string& STR_USER_PUBLIC_ID();
  static inline const std::string STR_USER_REGISTERED = "Registered Users";
  static inline const std::string STR_USER_REGISTERED_ID = "*@*";
  static constexpr int INT_SHARE_CONTACTS_HEADER_HEIGHT = 40;
  static inline const std::string STR_ENTER_EMAIL_TEXT = "<enter e-mail id>";
  static inline const std::string PERMSET_LIST_INVALID_USERS = "Invalid email address present in the list";

  static inline const std::string ACTION_ADD = "add";
  static inline const std::string ACTION_REMOVE = "remove";
  static inline const std::string ACTION_DELETE = "delete";

  // The name shown for an address or group key.
  static std::string displayName(const std::string& mailId);
  static bool isGroupKey(const std::string& mailId);
};

struct ShareOptionsConstants {
  // Scheme and host of the two networks' share pages: settings ("statusposthost" and
  // "sharerhost" in config/config.xml); the paths, keys and texts are fixed.
  static std::string STR_URL_TWITTER_SHARE();
  static std::string STR_URL_FACEBOOK_SHARE();
  static inline const std::string STR_URL_INVITE = "sendInviteToViewDocX.do";
  static inline const std::string STR_CHECK_THIS_OUT = "Check this out ";
  static inline const std::string STR_DOCUMENTS_TITLE = "Vexa Documents";
  static constexpr int INT_SHARE_MORE_OPTIONS_WIDTH = 230;
  static constexpr int INT_SHARE_MORE_OPTIONS_HEIGHT = 210;
  static constexpr int INT_SHARE_ADDED_CONTCATS_LIST_WIDTH = 230;
  static constexpr int INT_SHARE_CONTACTITEMS_WIDTH = 120;
  static constexpr int INT_SHARE_CONTACTITEMS_HEIGHT = 80;
};

struct AlertMessageConstants {
  static inline const std::string STR_PROFILE_UPDATE_SUCCESS = "Profile updated successfully";
  static inline const std::string STR_UPLOAD_SMALL_IMAGE =
      "File size exceeds the limit of 300KB. Please upload a smaller image";
  static inline const std::string STR_SHARE_CONTACT_AUTHOR_ERROR = "You cannot add yourself to the contact list";
  static inline const std::string STR_INVALID_EMAIL = "Invalid Email ID";
  static inline const std::string STR_MESSAGE_TOO_LONG = "Message length is too long !";
  static inline const std::string STR_MESSAGE_DELIVERED = "Message Delivered";
};

}  // namespace share
