// Arbitrary bytes as a server answer (see FuzzBodies.h).
#include "FuzzBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzbody::envelope(data, size);
  return 0;
}
