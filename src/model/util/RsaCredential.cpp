/*
 * Turns a text into hexadecimal RSA blocks with OpenSSL. encryptToHex() parses both key numbers,
 * checks their ranges, has publicKey() build a key object from them and then encrypts the text
 * chunk by chunk with one context. Each OpenSSL object sits in a unique_ptr with its own deleter,
 * so every early return releases what was made so far.
 */
#include "model/util/RsaCredential.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace model::rsa {

namespace {

struct BnFree {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct BldFree {
  void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Hexadecimal digits only (surrounding blanks and line ends ignored); nothing else.
Bn parseHex(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return nullptr;
  std::string digits = text.substr(b, e - b + 1);
  // 16384 digits are 65536 bits; longer numbers are refused before any big-number work.
  if (digits.size() > 16384) return nullptr;
  for (char c : digits)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return nullptr;
  BIGNUM* bn = nullptr;
  // BN_hex2bn allocates the number and returns how many digits it read; a smaller count means that
  // the text was not taken whole.
  if (BN_hex2bn(&bn, digits.c_str()) != static_cast<int>(digits.size())) {
    BN_free(bn);
    return nullptr;
  }
  return Bn(bn);
}

std::unique_ptr<EVP_PKEY, PkeyFree> publicKey(const BIGNUM* n, const BIGNUM* e) {
  std::unique_ptr<OSSL_PARAM_BLD, BldFree> bld(OSSL_PARAM_BLD_new());
  if (!bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n) ||
      !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e))
    return nullptr;
  // The builder only refers to n and e until this call, so both must stay alive up to here.
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
  std::unique_ptr<EVP_PKEY_CTX, CtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0) return nullptr;
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) return nullptr;
  return std::unique_ptr<EVP_PKEY, PkeyFree>(key);
}

}  // namespace

std::optional<std::string> encryptToHex(const std::string& text, const std::string& modulusHex,
                                        const std::string& exponentHex) {
  Bn n = parseHex(modulusHex);
  Bn e = parseHex(exponentHex);
  if (!n || !e) return std::nullopt;
  if (BN_num_bits(n.get()) < MIN_MODULUS_BITS || !BN_is_odd(n.get())) return std::nullopt;
  if (BN_num_bits(e.get()) < 2 || BN_cmp(e.get(), BN_value_one()) <= 0) return std::nullopt;  // e < 2
  // With 2 and even numbers gone, 3 is the smallest exponent that passes; the usual 65537
  // (hexadecimal 10001) does too.
  if (BN_is_word(e.get(), 2) || !BN_is_odd(e.get()) || BN_cmp(e.get(), n.get()) >= 0) return std::nullopt;

  std::unique_ptr<EVP_PKEY, PkeyFree> key = publicKey(n.get(), e.get());
  if (!key) return std::nullopt;
  std::unique_ptr<EVP_PKEY_CTX, CtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    return std::nullopt;

  const size_t k = static_cast<size_t>(BN_num_bytes(n.get()));
  // The padding takes at least 11 bytes of each block. A 1024-bit key has k = 128 and chunk = 117,
  // so 200 bytes go out as 117 + 83, in two blocks or 512 digits.
  const size_t chunk = k - 11;
  static const char* hex = "0123456789abcdef";
  std::string out;
  std::vector<unsigned char> block(k);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // An empty text still yields one block, so that the server has something to decrypt.
  size_t offset = 0;
  do {
    size_t len = std::min(chunk, text.size() - offset);
    // outLen carries the buffer size in and the written length out, so it is set anew for each
    // block.
    size_t outLen = block.size();
    if (EVP_PKEY_encrypt(ctx.get(), block.data(), &outLen, bytes + offset, len) <= 0 || outLen != k)
      return std::nullopt;
    for (size_t i = 0; i < outLen; ++i) {
      out.push_back(hex[block[i] >> 4]);
      out.push_back(hex[block[i] & 0x0F]);
    }
    offset += len;
  } while (offset < text.size());
  return out;
}

}  // namespace model::rsa
