// A target that goes wrong on purpose, a couple of seconds into its run, the way FUZZ_TRIP
// says, so that scripts/fuzz-check can see scripts/fuzz end in time on every kind of finding:
//   none    never: the run ends at its time
//   crash   reads past the end of a block
//   hang    an input that never ends
//   huge    one allocation of 3 GB
//   grow    keeps what every input allocates, small blocks from tens of thousands of call
//           paths, as a target that holds on to each input's leftovers does, until the
//           memory limit

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string trip;
std::chrono::steady_clock::time_point begun;
std::vector<void*> kept;
volatile std::uint64_t sink = 0;

// Each bit of `path` picks one of two callers, so every path has a call stack of its own.
void* viaLeft(unsigned path, int depth);
void* viaRight(unsigned path, int depth);

__attribute__((noinline)) void* allocate(unsigned path, int depth) {
  void* p = depth == 0 ? std::malloc(48) : (path & 1) ? viaLeft(path >> 1, depth - 1) : viaRight(path >> 1, depth - 1);
  sink = sink + 1;
  return p;
}

__attribute__((noinline)) void* viaLeft(unsigned path, int depth) {
  void* p = allocate(path, depth);
  sink = sink + 2;
  return p;
}

__attribute__((noinline)) void* viaRight(unsigned path, int depth) {
  void* p = allocate(path, depth);
  sink = sink + 3;
  return p;
}

bool due() { return std::chrono::steady_clock::now() - begun > std::chrono::seconds(2); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* t = std::getenv("FUZZ_TRIP");
  trip = t ? t : "none";
  begun = std::chrono::steady_clock::now();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) sink = sink + data[i];
  if (trip == "grow") {
    for (unsigned i = 0; i < 20000; ++i) kept.push_back(allocate(static_cast<unsigned>(kept.size()) & 0xffff, 16));
    return 0;
  }
  if (trip == "none" || !due()) return 0;
  if (trip == "crash") {
    char* block = static_cast<char*>(std::malloc(size + 1));
    std::memset(block, 0, size + 1);
    sink = sink + static_cast<unsigned char>(block[size + 8]);
    std::free(block);
  } else if (trip == "hang") {
    for (;;) sink = sink + 1;
  } else if (trip == "huge") {
    void* p = std::malloc(std::size_t{3} << 30);
    sink = sink + reinterpret_cast<std::uintptr_t>(p);
    std::free(p);
  }
  return 0;
}
