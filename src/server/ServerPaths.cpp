/*
 * Builds storage paths and server URLs from ManageModel's values, read anew on each call.
 */
#include "server/ServerPaths.h"

#include "model/ManageModel.h"
#include "model/constants/ManageConstants.h"
#include "model/util/StringUtils.h"

namespace server::paths {

std::string storage() {
  std::string s = model::ManageModel::instance().appStorageDirectory();
  // The other paths append their names directly, so exactly one slash is ensured: "/data" and
  // "/data/" both give "/data/".
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::string workingFolder() { return storage() + "vexaTemp/"; }
std::string offlineStore() { return storage() + "OfflineData/"; }
std::string userDataFile() { return storage() + model::ManageConstants::FILE_USER_INFO; }

std::string endpoint(const std::string& path) { return model::ManageModel::instance().appBaseURL + path; }

std::string timeStamp() { return std::to_string(model::TimeStamp::getTimeStamp()); }

}  // namespace server::paths
