#pragma once

// Object ids: "_ZRWP_" followed by the first 26 lower-case hexadecimal digits of a SHA-1
// over the current time, the device description, a random number and a running counter,
// 32 characters in all. They start with an underscore and hold only letters, digits and
// underscores, so they are valid XML names and gradient ids.

#include <cstdint>
#include <functional>
#include <string>

namespace model {

class GUID {
 public:
  // A new object id; never fails.
  static std::string create();

  // The shared instance; no operation needs it.
  static GUID& getInstance();

  // Where the inputs come from. Tests replace them; an empty function restores the default.
  struct Sources {
    std::function<double()> clockMs;          // milliseconds since the epoch
    std::function<std::string()> deviceText;  // the device description
    std::function<double()> random;           // uniform in [0, 1)
  };
  static void setSources(Sources sources);

  // The running counter: the value the next create() hashes.
  static std::uint64_t counter();

  // The four inputs joined as create() hashes them.
  static std::string joinInputs(double timeMs, const std::string& device, double random,
                                std::uint64_t counter);
  // "_ZRWP_" and the first 26 hexadecimal digits of the SHA-1 of the text, taken one byte
  // per character (the low 8 bits of each UTF-16 code unit of the UTF-8 text).
  static std::string idFromText(const std::string& text);
  // The message bytes that idFromText hashes.
  static std::string hashedBytes(const std::string& text);
  // The SHA-1 of the bytes as 40 lower-case hexadecimal digits.
  static std::string sha1Hex(const std::string& bytes);
  // The default device description: a URL-encoded list of runtime and device properties.
  static std::string deviceDescription();

 private:
  GUID() = default;
};

}  // namespace model
