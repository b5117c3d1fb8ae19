/*
 * Groups the texts used while the application starts and a document is loaded or saved: event
 * names, the words that go with two of those events, and server paths. An event name says what
 * happened, and the `type` or `msg` word that accompanies it says which case applies.
 */
#pragma once

// Vocabulary of the document controller and of start-up.

#include <string>

namespace model {

struct OrinWebConstants {
  // Events.
  static inline const std::string EVENT_XML_LANGUAGE_LOADED = "xmlLanguageLoaded";
  static inline const std::string EVENT_NET_STATUS_CHANGE = "netStatusChange";
  static inline const std::string EVENT_APPLICATION_INIT_COMPLETE = "applicationInitComplete";
  static inline const std::string EVENT_DOC_LOAD_INIT = "docLoadInit";
  // This text and the next three are repeated in KVDiagramEventConstants, so a change has to be
  // made in both places to keep the names equal.
  static inline const std::string EVENT_PERMISSION_LOADED = "permissionLoaded";
  static inline const std::string EVENT_DOC_XML_LOADED = "docXMLLoaded";
  static inline const std::string EVENT_SAVE_COMPLETE = "saveComplete";
  static inline const std::string EVENT_SAVE_FAILED = "saveFailed";
  static inline const std::string EVENT_DOCS_LIST_LOADED = "docsListLoaded";
  static inline const std::string EVENT_LOCAL_IMPORT_LOADED = "localImportLoaded";

  // Start-up types, the `type` of "applicationInitComplete" (the empty type is
  // ManageConstants::EMPTY_STRING).
  static inline const std::string STR_SHOW_SPLASH_SCREEN = "showSplashScreen";
  static inline const std::string STR_INIT_FILE_PARAM = "initFileParam";
  static inline const std::string STR_OPEN_DOCUMENT = "openDocument";
  static inline const std::string STR_SHOW_LOGIN = "showLogin";

  // Failure words, the `msg` of a failed "docXMLLoaded".
  static inline const std::string STR_NO_READ_PERMISSION = "noPermission";
  // Compare the whole word to tell a missing document from a refused one, "noPermission".
  static inline const std::string STR_DOC_NOT_AVAILABLE = "docNotAvailable";

  // Endpoint paths.
  static inline const std::string URL_DOWNLOAD_DOCUMENT_RESOURCEZIP = "downloadDocumentResourceZip.do";
  // The "X" before ".do" is part of some paths and absent from others, so it cannot be added or
  // dropped by rule.
  static inline const std::string URL_FIRST_UPLOAD_ORIN_DOC = "secureDocumentNewDocOrinX.do";
  static inline const std::string URL_UPDATE_DOC_XML_RESOURCES = "updateDocXMLResources.do";
  static inline const std::string URL_COPY_COMMON_DOC_RESOURCES = "copyCommonDocResources.do";
  static inline const std::string URL_UPDATE_SERVICEDOC = "updateServiceDocX.do";
  static inline const std::string URL_SAVE_DOCUMENT_RESOURCE_ZIP = "saveDocResourceZip.do";
  static inline const std::string URL_DOCALERT = "docAlertX.do";
};

}  // namespace model
