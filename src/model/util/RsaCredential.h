#pragma once

// RSA public-key encryption of a text for the application server: PKCS#1 v1.5 padding;
// the UTF-8 bytes are split into chunks of at most k - 11 bytes (k the modulus length in
// bytes), each chunk encrypted into exactly k bytes, the blocks joined and written as
// lower-case hexadecimal. Keys under 1024 bits, exponents under 3 (or even, or not below
// the modulus) and malformed hexadecimal are refused.

#include <optional>
#include <string>

namespace model::rsa {

inline constexpr int MIN_MODULUS_BITS = 1024;

// The encrypted text as hexadecimal digits, or nothing when the key is refused or the
// encryption fails.
std::optional<std::string> encryptToHex(const std::string& text, const std::string& modulusHex,
                                        const std::string& exponentHex);

}  // namespace model::rsa
