/*
 * Encrypts login credentials with ManageModel and reads them back through OpenSSL. KeyPair
 * generates an RSA key and hands its modulus and exponent as hexadecimal text to the code under
 * test, then decrypts the result with the private half. The tests thereby check the plain text,
 * the block layout and the refusal of bad keys without fixed cipher text, which the random bytes
 * of PKCS #1 padding would change on each run. The clock is shared state, pinned only while the
 * credential with a timestamp is made.
 */
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ManageModel.h"
#include "platform/Clock.h"

using model::ManageModel;

namespace {

// A key pair made for the test; decrypts what the client encrypts, block by block.
class KeyPair {
 public:
  explicit KeyPair(unsigned bits) : key_(EVP_RSA_gen(bits)) {}
  ~KeyPair() { EVP_PKEY_free(key_); }

  // With bn null on entry, OpenSSL allocates the number, so both it and the text must be released
  // here. BN_bn2hex writes upper-case digits in pairs, so an exponent of 65537 comes out as
  // "010001".
  std::string hex(const char* param) const {
    BIGNUM* bn = nullptr;
    EVP_PKEY_get_bn_param(key_, param, &bn);
    char* text = BN_bn2hex(bn);
    std::string out(text);
    OPENSSL_free(text);
    BN_free(bn);
    return out;
  }
  std::string modulus() const { return hex(OSSL_PKEY_PARAM_RSA_N); }
  std::string exponent() const { return hex(OSSL_PKEY_PARAM_RSA_E); }
  size_t blockSize() const { return static_cast<size_t>(EVP_PKEY_get_size(key_)); }

  // Splits the hexadecimal text into k-byte blocks, decrypts each and joins the plain bytes.
  std::string decrypt(const std::string& hexText) const {
    std::vector<unsigned char> bytes;
    // Two digits make one byte, so "0a" becomes 10; the bound i + 1 keeps substr from taking half
    // a pair.
    for (size_t i = 0; i + 1 < hexText.size(); i += 2)
      bytes.push_back(static_cast<unsigned char>(std::stoi(hexText.substr(i, 2), nullptr, 16)));
    const size_t k = blockSize();
    EXPECT_EQ(bytes.size() % k, 0u);
    std::string plain;
    for (size_t off = 0; off + k <= bytes.size(); off += k) {
      EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key_, nullptr);
      EVP_PKEY_decrypt_init(ctx);
      EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
      std::vector<unsigned char> out(k);
      // On entry len is the room in the buffer, on return the length of the plain text. Padding
      // takes at least 11 bytes, so append must use len and not k.
      size_t len = out.size();
      int ok = EVP_PKEY_decrypt(ctx, out.data(), &len, bytes.data() + off, k);
      EVP_PKEY_CTX_free(ctx);
      EXPECT_GT(ok, 0);
      // One bad block discards the text joined so far, so the caller's comparison fails as well.
      if (ok <= 0) return {};
      plain.append(reinterpret_cast<char*>(out.data()), len);
    }
    return plain;
  }

 private:
  EVP_PKEY* key_;
};

// An empty string counts as a failure, so a blank result cannot pass as hexadecimal.
bool isLowerHex(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return !s.empty();
}

}  // namespace

TEST(Credential, SevenLinesDecryptWithTheMatchingPrivateKey) {
  platform::Clock::instance().setManual(true, 1712345678901.0);
  KeyPair keys(2048);
  std::optional<std::string> credential =
      ManageModel::encPass("N0NCE", "s3cret pässword", "jane@example.com", keys.modulus(), keys.exponent());
  // The clock is released before the first ASSERT, which returns from the test on failure and
  // would leave the fixed time in place for later tests.
  platform::Clock::instance().setManual(false);
  ASSERT_TRUE(credential.has_value());
  EXPECT_TRUE(isLowerHex(*credential));
  EXPECT_EQ(credential->size(), 2 * keys.blockSize());  // one block of k bytes
  // The third, fourth and sixth lines are blank. The text is 56 bytes in UTF-8, below the 245 that
  // a 256-byte block can carry, so one block of 512 digits is enough.
  EXPECT_EQ(keys.decrypt(*credential), "N0NCE\ns3cret pässword\n\n\n1712345678901\n\njane@example.com");
}

TEST(Credential, EmptyPasswordKeepsAllSevenLines) {
  EXPECT_EQ(ManageModel::credentialText("n", "", "u@x.com", 5), "n\n\n\n\n5\n\nu@x.com");
}

TEST(Credential, TextLongerThanOneBlockIsSplitIntoWholeBlocks) {
  KeyPair keys(1024);
  // For 1024 bits k is 128 and a block carries 117 bytes. The loop stops at 364 bytes, the first
  // multiple of the 26-byte phrase to reach 358, which needs four blocks.
  const size_t k = keys.blockSize();
  // Multi-byte characters make the text longer in bytes than in characters.
  std::string text;
  while (text.size() < 3 * (k - 11) + 7) text += "Grüße aus dem Büro — ";
  std::optional<std::string> hex = ManageModel::encryptKey(text, keys.modulus(), keys.exponent());
  ASSERT_TRUE(hex.has_value());
  // Division rounded up: (364 + 116) / 117 gives 4, hence 4 * 128 * 2 = 1024 digits.
  const size_t chunks = (text.size() + (k - 12)) / (k - 11);
  EXPECT_EQ(hex->size(), chunks * k * 2);
  EXPECT_EQ(keys.decrypt(*hex), text);
  // Lower-case exponent and modulus digits read the same.
  std::string lowerN = keys.modulus();
  for (char& c : lowerN) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::optional<std::string> again = ManageModel::encryptKey("x", lowerN, "10001");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(keys.decrypt(*again), "x");
}

TEST(Credential, WeakOrMalformedKeysAreRefused) {
  KeyPair strong(1024);
  KeyPair weak(512);
  const std::string n = strong.modulus();
  // Apart from the weak key, each case spoils one value beside an otherwise usable one, so the
  // refusal can be traced to it. Exponents are hexadecimal: "10000" is 65536 and even, while
  // "10001" is the usual 65537.
  struct {
    const char* what;
    std::string modulus, exponent;
  } cases[] = {
      {"512-bit modulus", weak.modulus(), weak.exponent()},
      {"exponent 1", n, "1"},
      {"exponent 2", n, "2"},
      {"exponent 0", n, "0"},
      {"even exponent", n, "10000"},
      {"exponent not below the modulus", n, n},
      {"even modulus", n.substr(0, n.size() - 1) + "0", "10001"},
      {"modulus with a non-hex digit", n.substr(0, n.size() - 2) + "zz", "10001"},
      {"negative modulus", "-" + n, "10001"},
      {"empty modulus", "", "10001"},
      {"empty exponent", n, ""},
      {"0x prefix", "0x" + n, "10001"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(ManageModel::encryptKey("secret", c.modulus, c.exponent).has_value()) << c.what;
  EXPECT_FALSE(ManageModel::encPass("n", "p", "u", weak.modulus(), weak.exponent()).has_value());
}
