#pragma once

// Percent-encoding of query and form values. Every value placed in a request is encoded
// here, so that a "+" or "&" typed by the user reaches the server as typed: the text's
// UTF-8 bytes are kept only when they are unreserved (letters, digits, "-", "_", ".",
// "~"); every other byte, the blank and "+" included, becomes "%" and two upper-case
// hexadecimal digits.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

using NamedValues = std::vector<std::pair<std::string, std::string>>;

std::string percentEncode(std::string_view text);
// Reverses percentEncode; "+" reads as a blank, as form bodies may carry it. Malformed
// escapes are kept as they stand.
std::string percentDecode(std::string_view text);

// "a=1&b=2" with every name and value encoded.
std::string encodeForm(const NamedValues& values);
// Splits "a=1&b=2" and decodes the names and values.
NamedValues decodeForm(std::string_view text);

}  // namespace platform::net
