/*
 * Resolves three folders through Qt, letting a non-empty environment variable replace the
 * application folder.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform::paths {

QString applicationFolder() {
  QString env = qEnvironmentVariable("DIAGRAMS_APP_DIR");
  if (!env.isEmpty()) return env;
  return QCoreApplication::applicationDirPath();
}

QString storageFolder() {
  QString p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // writableLocation only names a folder, which may not exist yet, so it is created here.
  QDir().mkpath(p);
  return p;
}

QString deviceDocumentsFolder() {
  QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QDir().mkpath(p);
  return p;
}

}  // namespace platform::paths
