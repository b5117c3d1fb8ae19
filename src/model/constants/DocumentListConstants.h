#pragma once

// Vocabulary of the document list.

#include <string>

namespace model {

struct DocumentListConstants {
  static inline const std::string EVENT_FILE_SELECTED = "fileSelected";
  static inline const std::string STR_SORT_ASC = "ASC";
  static inline const std::string STR_SORT_DESC = "DESC";
};

}  // namespace model
