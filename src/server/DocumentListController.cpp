/*
 * Turns the list's choices into form fields and posts them through the inherited send(). The three
 * public flags are the only state this class adds between calls; each remembers the last direction
 * used for its own key, so sorting by author leaves the date order as it was.
 */
#include "server/DocumentListController.h"

#include "model/constants/DocumentListConstants.h"
#include "model/constants/ManageConstants.h"
#include "server/ServerPaths.h"

namespace server {

using model::DocumentListConstants;
using model::ManageConstants;

void DocumentListController::getDocumentList(const std::string& context, const std::string& docType,
                                             const std::string& sortKey, const std::string& workspaceId,
                                             const std::string& favourite) {
  std::string sortBy = "doc.createdon";
  // Stays null for an unknown key, which then sorts by creation date, descending, and flips
  // nothing.
  bool* flag = nullptr;
  if (sortKey == ManageConstants::SORT_CREATE_DATE) {
    flag = &isDateDesc;
  } else if (sortKey == ManageConstants::SORT_AUTHOR) {
    sortBy = "doc.owner";
    flag = &isAuthorDesc;
  } else if (sortKey == ManageConstants::SORT_DOC_NAME) {
    sortBy = "doc.name";
    flag = &isNameDesc;
  }
  std::string order = DocumentListConstants::STR_SORT_DESC;
  if (flag) {
    *flag = !*flag;
    order = *flag ? DocumentListConstants::STR_SORT_ASC : DocumentListConstants::STR_SORT_DESC;
  }

  services::FormFields fields{{"context", context.empty() ? "sharedByMe" : context}, {"sortBy", sortBy},
                              {"sortOrder", order}};
  // Counts only the filters that are sent, so the numbering has no gaps: with an empty docType and
  // workspaceId "7", doc.workspace_id gets index 0.
  int index = 0;
  auto filter = [&](const char* name, const std::string& value) {
    if (value.empty()) return;
    fields.emplace_back("filterName[" + std::to_string(index) + "]", name);
    fields.emplace_back("filterValue[" + std::to_string(index) + "]", value);
    ++index;
  };
  filter("doc.type", docType);
  filter("doc.workspace_id", workspaceId);
  filter("doc.is_favourite", favourite);
  fields.emplace_back("timeStamp", paths::timeStamp());
  send(paths::endpoint(ManageConstants::STR_URL_DOCLIST), fields);
}

}  // namespace server
