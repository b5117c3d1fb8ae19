#pragma once

// Event names of the canvas, the document list, dialogs and export.

#include <string>

namespace model {

struct KVDiagramEventConstants {
  // Texts that OrinWebConstants holds too; senders and hearers use the OrinWebConstants names.
  static inline const std::string EVENT_PERMISSION_LOADED = "permissionLoaded";
  static inline const std::string EVENT_DOC_XML_LOADED = "docXMLLoaded";
  static inline const std::string EVENT_SAVE_COMPLETE = "saveComplete";
  static inline const std::string EVENT_SAVE_FAILED = "saveFailed";
  static inline const std::string EVENT_NO_PERMISSION = "noPermission";

  // Canvas and page.
  static inline const std::string EVENT_SHAPE_CREATED = "shapeCreated";
  static inline const std::string EVENT_LABEL_UPDATED = "labelUpdated";
  static inline const std::string EVENT_MENU_ITEM_SELECTED = "menuItemSelected";

  // Document list, names, dialogs and export.
  static inline const std::string EVENT_LIST_OPEN = "listOpened";
  static inline const std::string EVENT_DELETE_DOC = "deleteDocument";
  static inline const std::string EVENT_OPEN_RECENT_DOCS = "openRecentDocs";
  static inline const std::string EVENT_CREATE_NEW = "createNew";
  static inline const std::string EVENT_DIALOG_MENU_SELECTED = "CustomDialogMenuSelected";
  static inline const std::string EVENT_FILE_EXPORT_COMPLETE = "fileExportComplete";
  static inline const std::string EVENT_EDIT_OPTIONS = "optionEdit";

  // Colour pickers.
  static inline const std::string EVENT_APPLY_GRADIENT = "applyGradient";
};

}  // namespace model
