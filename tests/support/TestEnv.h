#pragma once

#include <QString>

namespace testenv {

// The temporary folder that stands in for the user's home during this test run.
QString homeFolder();

// The application folder (assets/ and config/ beside the test executable).
QString applicationFolder();

}  // namespace testenv
