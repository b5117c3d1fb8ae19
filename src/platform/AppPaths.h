#pragma once

// Where the application's files live.

#include <QString>

namespace platform::paths {

// The read-only application folder (assets/ and config/ beside the executable);
// DIAGRAMS_APP_DIR overrides it.
QString applicationFolder();
// Application storage: QStandardPaths::AppDataLocation, created when missing.
QString storageFolder();
// The device's documents folder (QStandardPaths::DocumentsLocation), created when missing.
QString deviceDocumentsFolder();

}  // namespace platform::paths
