/*
 * Reads both folders from the running process at each call, caching nothing.
 */
#include "TestEnv.h"

#include <QCoreApplication>

namespace testenv {

QString homeFolder() { return qEnvironmentVariable("HOME"); }

QString applicationFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace testenv
