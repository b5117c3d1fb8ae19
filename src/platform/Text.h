#pragma once

// Strings are UTF-8 std::string below the widgets; this is the one place they cross over.

#include <QString>

#include <string>

namespace platform {

inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string fromQString(const QString& s) {
  QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace platform
