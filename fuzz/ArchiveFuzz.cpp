// Arbitrary bytes as a document archive (see FuzzBodies.h).
#include "FuzzBodies.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzbody::archive(data, size);
  return 0;
}
