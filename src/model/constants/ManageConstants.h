#pragma once

// Shared vocabulary of the session and of the server side: result and edition
// words, stored files, online-user keys, endpoint paths and sort words.

#include <string>

namespace model {

struct ManageConstants {
  // Result and edition words.
  static inline const std::string STR_SUCCESS = "Success";
  static inline const std::string STR_FAULT = "Fault";
  static inline const std::string EMPTY_STRING = "";
  static inline const std::string APP_TYPE_DIAGRAMS = "kvg";
  static inline const std::string APP_VERSION_ORIN = "orin";
  static inline const std::string APP_VERSION_WEB = "web";
  static inline const std::string LOCALIZATION_LANGUAGE_EN = "en";

  // Stored files in application storage and their elements.
  static inline const std::string FILE_USER_INFO = "userData.xml";
  static inline const std::string STR_USERINFO_NAME = "username";
  static inline const std::string STR_USERINFO_USERID = "userid";
  static inline const std::string STR_USERINFO_PWD = "password";
  static inline const std::string FILE_APP_INFO = "appInfo.xml";

  // Keys of an online-users record.
  static inline const std::string STR_CONTACT_ONLINE = "online";
  static inline const std::string STR_CONTACT_INVITATION_PENDING = "invitationPending";

  // Endpoint paths, appended directly to ManageModel::appBaseURL (which ends in "/").
  static inline const std::string STR_URL_AUTHKEY = "getAuthKeyX.do";
  static inline const std::string STR_URL_USER_LOGIN = "loginX.do";
  static inline const std::string STR_URL_REGISTER_REQUEST = "registerMobileUserX.do";
  static inline const std::string STR_URL_USER_LOGOUT = "logoutX.do";
  static inline const std::string STR_URL_REGISTER_USER = "showRegistrationPage.do";
  static inline const std::string STR_URL_FORGOT_PASSWORD = "jsp/RemindPassword.jsp";
  static inline const std::string STR_URL_APPS_INFO = "getAppsInfoX.do";
  static inline const std::string STR_URL_GET_DOC_UNIFIEDDETAILS = "getDocumentUnifiedDetailsX.do";
  static inline const std::string STR_URL_NEWDOC = "secureDocumentNewDocX.do";
  static inline const std::string STR_URL_UPLOADDOC = "secureDocumentUploadX.do";
  static inline const std::string STR_URL_OPEN_WEB_DOCUMENT = "openWebDoc.do";
  static inline const std::string STR_URL_ALL_CONTACTS = "getMyContactsX.do";
  static inline const std::string STR_URL_ADD_CONTACTS = "addMyContactsX.do";
  static inline const std::string STR_URL_DELETE_CONTACT = "deleteMyContactsX.do";
  static inline const std::string STR_URL_DOCUSERS = "getDocUsersX.do";
  static inline const std::string STR_URL_GET_PROFILE_IMAGE = "getProfileImage.do";
  static inline const std::string STR_URL_GET_USER_PROFILE = "viewUserProfileX.do";
  static inline const std::string STR_URL_GET_USER_PENDING_NOTES = "getUserPendingNotesX.do";
  static inline const std::string STR_URL_DOCLIST = "getDocumentsX.do";

  // Sort words of the server document list request.
  static inline const std::string SORT_CREATE_DATE = "createdate";
  static inline const std::string SORT_AUTHOR = "author";
  static inline const std::string SORT_DOC_NAME = "name";
};

}  // namespace model
