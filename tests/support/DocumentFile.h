#pragma once

// Writes a document file as the editor stores one: its content part and an empty meta part,
// zipped, in place at once (written beside it and moved over).

#include "control/OrinWebUtils.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

inline void writeDocumentFile(const QString& path, const QByteArray& content) {
  QTemporaryDir pack;
  control::OrinWebUtils::writeFileToDisk(pack.path(), "content.xml", content);
  control::OrinWebUtils::writeFileToDisk(pack.path(), "meta.xml", QByteArray("<metadocument/>"));
  control::OrinWebUtils::writeFileAtomically(path, control::OrinWebUtils::doFileZip(pack.path()));
}

}  // namespace testsupport
