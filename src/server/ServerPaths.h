#pragma once

// Where the server client keeps its files in application storage, and the URLs it builds.

#include <string>

namespace server::paths {

// Application storage, with a closing "/".
std::string storage();
// The working folder of the open document ("vexaTemp/"), with a closing "/".
std::string workingFolder();
// The offline store ("OfflineData/"), with a closing "/".
std::string offlineStore();
// The stored account data file.
std::string userDataFile();

// ManageModel::appBaseURL followed by the path.
std::string endpoint(const std::string& path);
// The current time in milliseconds, as decimal digits (the cache-breaking value).
std::string timeStamp();

}  // namespace server::paths
