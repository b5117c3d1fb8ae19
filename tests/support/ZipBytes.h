#pragma once

// Archive bytes made with libzip directly, so that tests can try entries, names and file modes
// that the program's own packer never writes.

#include <QByteArray>

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
  std::string name;
  QByteArray data;
  zip_uint32_t unixMode = 0;  // 0: the archive's default
};

// Every entry deflated; names marked as UTF-8 (ZIP_FL_ENC_UTF_8) or stored byte for byte
// (ZIP_FL_ENC_RAW).
inline QByteArray zipBytes(const std::vector<ZipEntry>& entries, zip_flags_t nameFlags = ZIP_FL_ENC_UTF_8) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  zip_source_keep(out);
  for (const ZipEntry& e : entries) {
    zip_source_t* s = zip_source_buffer(zip, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
    zip_int64_t i = zip_file_add(zip, e.name.c_str(), s, nameFlags);
    EXPECT_GE(i, 0) << e.name;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
    if (e.unixMode) zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
  }
  EXPECT_EQ(zip_close(zip), 0);
  zip_stat_t st;
  zip_source_stat(out, &st);
  QByteArray result(static_cast<qsizetype>(st.size), '\0');
  zip_source_open(out);
  zip_source_read(out, result.data(), st.size);
  zip_source_close(out);
  zip_source_free(out);
  return result;
}

}  // namespace testsupport
