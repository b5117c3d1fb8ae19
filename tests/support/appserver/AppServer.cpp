/*
 * Plays the program's server over HTTP or HTTPS on the loopback address, keeping accounts,
 * sessions and documents in memory. Both routes lead to handle(), which works out the endpoint and
 * session, logs the request, applies a planned fault if there is one, and otherwise lets answer()
 * produce the reply. Requests under __control/ go to control() instead, through which a test fills
 * the state, plans faults and reads the log. One mutex guards the shared state, and the helpers
 * that touch it expect handle() to hold it. Call bind() before run(), which blocks until stop().
 */
#include "AppServer.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/rand.h>
#include <pugixml.hpp>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace appserver {

namespace {

// Gives -1 for a character that is no hex digit, so callers must test the result before combining
// two digits into a byte.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes form encoding: "a+b%26" becomes "a b&". A '%' without two hex digits after it is kept as
// it stands, so "100%" comes through unchanged.
std::string decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Splits before decoding, so an encoded '&' or '=' inside a value does not break the pair. Order
// and repeated names are kept, empty pairs are dropped, and only the first '=' separates: "a=b=c"
// gives the name "a" and the value "b=c". A name without '=' gets an empty value.
Params parsePairs(const std::string& text) {
  Params out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      if (eq == std::string::npos)
        out.emplace_back(decode(pair), "");
      else
        out.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
    }
    start = end + 1;
  }
  return out;
}

// The first match wins, and an absent name looks the same as one with an empty value. Callers rely
// on this to end indexed lists and to apply defaults.
std::string get(const Params& p, const std::string& name) {
  for (const auto& [k, v] : p)
    if (k == name) return v;
  return {};
}

std::vector<std::string> all(const Params& p, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& [k, v] : p)
    if (k == name) out.push_back(v);
  return out;
}

// Serves both element text and attribute values. The apostrophe is left alone, so attributes built
// with it must be in double quotes.
std::string esc(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r')
          out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        else
          out += c;
    }
  }
  return out;
}

// `inner` is markup and goes in as it is, so callers must pass each value through esc() first.
// failure() below escapes its own arguments.
std::string ok(const std::string& inner = {}) { return "<response status=\"0\">" + inner + "</response>"; }
std::string failure(const std::string& code, const std::string& msg) {
  return "<response status=\"1\" code=\"" + esc(code) + "\" msg=\"" + esc(msg) + "\"/>";
}

// Wall-clock milliseconds as decimal text, used for document stamps and creation times. Two calls
// within one millisecond give equal values.
std::string nowMs() {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::string toHex(const unsigned char* data, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

// Refuses an odd length or a character that is no hex digit, possibly leaving `out` partly filled,
// so use it only after a true result. Empty text succeeds with no bytes, which is why
// decryptCredential() checks for that itself.
bool fromHex(const std::string& hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

// Whitespace is removed first so that wrapped text decodes too. Bad input gives an empty string,
// the same result as empty input; readZip() then refuses it as no archive.
std::string fromBase64(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (!isspace(static_cast<unsigned char>(c))) clean += c;
  std::string out((clean.size() / 4 + 1) * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock counts padding as zero bytes, so these must be cut off. "QQ==" decodes to 3
  // bytes, has 2 padding characters and leaves the single byte "A".
  size_t pad = 0;
  if (!clean.empty() && clean.back() == '=') ++pad;
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// The entries of a ZIP archive; false when it is not one.
bool readZip(const std::string& bytes, std::map<std::string, std::string>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The source reads `bytes` in place, without a copy, so the string must outlive the open
  // archive.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!src) return false;
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (!za) {
    // The archive takes over the source only when opening succeeds; after a failure it still
    // belongs to this function.
    zip_source_free(src);
    return false;
  }
  zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    // An entry that cannot be examined, opened or read is passed over, so a true result means the
    // archive opened, not that each entry is in the map.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (!f) continue;
    std::string data(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got < 0) continue;
    data.resize(static_cast<size_t>(got));
    // Adds to what the map already holds; of two entries with the same name the later one stays.
    entries[st.name] = data;
  }
  // Closes without writing anything back and releases the source with it.
  zip_discard(za);
  return true;
}

std::string writeZip(const std::map<std::string, std::string>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close() drops the archive's own reference to the source. This extra one keeps the finished
  // bytes alive until they are read back below, and the zip_source_free() at the end releases it.
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  for (const auto& [name, data] : entries) {
    // The entry data is not copied here but read when zip_close() compresses it, so the map must
    // stay unchanged until then.
    zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  }
  zip_close(za);
  std::string out;
  zip_stat_t st;
  if (zip_source_stat(src, &st) == 0 && zip_source_open(src) == 0) {
    out.resize(static_cast<size_t>(st.size));
    zip_int64_t got = zip_source_read(src, out.data(), st.size);
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    zip_source_close(src);
  }
  zip_source_free(src);
  // libzip produces no bytes for an archive without entries. The end-of-directory record alone, 4
  // signature bytes and 18 zero bytes, is a valid empty ZIP, so a download that matches nothing
  // still yields an archive the client can open.
  if (out.empty()) out = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  return out;
}

// A PNG of the given size, every pixel transparent black: a few kilobytes that decode to
// width × height × 4 bytes. Rows are compressed one at a time, so the double never holds
// the picture itself.
std::string makePng(unsigned width, unsigned height) {
  // PNG stores integers with the highest byte first: 5000 is 0x1388 and is written as 00 00 13 88.
  auto be32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  // The length field counts the data only, while the checksum covers the type and the data
  // together, hence the joined `body`. `type` must have four characters.
  auto chunk = [&be32](std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  std::string ihdr;
  be32(ihdr, width);
  be32(ihdr, height);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string idat;
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const std::string row(static_cast<size_t>(width) * 4 + 1, '\0');  // filter byte 0 and the pixels
  std::string buffer(1 << 16, '\0');
  // One turn more than there are rows: the turn at y == height has no input and tells deflate to
  // finish, without which the stream would lack its end.
  for (unsigned y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // A completely filled buffer means deflate may hold more output for the same input, so it is
    // called again until some room is left over.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer.data());
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      idat.append(buffer.data(), buffer.size() - z.avail_out);
    } while (z.avail_out == 0 || (last && z.avail_in > 0));
  }
  deflateEnd(&z);
  std::string out("\x89PNG\r\n\x1a\n", 8);
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", idat);
  chunk(out, "IEND", "");
  return out;
}

// Returns upper-case hex, or an empty string when the conversion fails. OpenSSL allocates the
// text, so it must be released with OPENSSL_free.
std::string bnHex(const BIGNUM* bn) {
  char* h = BN_bn2hex(bn);
  std::string s = h ? h : "";
  OPENSSL_free(h);
  return s;
}

// The capabilities answer at the start and after a reset. The "broker" control request looks for
// the first `supported="` in the current text and replaces that attribute's value, so an edit here
// must keep the attribute written in that way.
const char* DEFAULT_APPS_INFO =
    "<response status=\"0\"><appsinfo>"
    "<apps><app name=\"PRESENTATION\" imports=\"ppt,pptx\" exports=\"pdf\" max-doc-size-kb=\"10240\" support=\"TRUE\"/>"
    "<app name=\"SPREADSHEET\" imports=\"xls\" exports=\"pdf\" max-doc-size-kb=\"5120\" support=\"FALSE\"/>"
    "<app name=\"WRITER\" imports=\"doc,docx\" exports=\"pdf\" max-doc-size-kb=\"2048\" support=\"TRUE\"/></apps>"
    "<general-info><max-profile-image-size-kb>300</max-profile-image-size-kb>"
    "<doc-upload-wait-time-seconds>30</doc-upload-wait-time-seconds>"
    "<ecaptcha enabled=\"false\"><public-key>site-key</public-key></ecaptcha></general-info>"
    "<messaging><channels supported=\"stream|mqtt://127.0.0.1:1883,poll|mqtt://127.0.0.1:1884\"/></messaging>"
    "<versions><list><file filePath=\"projectResources/shapes.xml\" v=\"3\"/></list></versions>"
    "</appsinfo></response>";

}  // namespace

// Makes a fresh RSA key for credentials each time and, with `tls`, a second key with its own
// certificate. It only registers the routes; nothing listens until bind() and run().
AppServer::AppServer(bool tls) {
  if (tls) {
    tlsKey_ = EVP_RSA_gen(2048);
    tlsCert_ = X509_new();
    // Version numbers count from zero, so 2 means X.509 version 3.
    X509_set_version(tlsCert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(tlsCert_), 1);
    X509_gmtime_adj(X509_getm_notBefore(tlsCert_), 0);
    // Valid for one day from now, so a server left running longer would present an expired
    // certificate.
    X509_gmtime_adj(X509_getm_notAfter(tlsCert_), 24 * 3600);
    X509_set_pubkey(tlsCert_, tlsKey_);
    X509_NAME* name = X509_get_subject_name(tlsCert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Naming the subject as issuer and signing with its own key makes the certificate self-signed,
    // so a client must be told to accept it. Signing comes last because the signature covers the
    // fields set before.
    X509_set_issuer_name(tlsCert_, name);
    X509_sign(tlsCert_, tlsKey_, EVP_sha256());
    server_ = std::make_unique<httplib::SSLServer>(tlsCert_, tlsKey_);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // A 1024-bit key makes each encrypted block 128 bytes, or 256 hex digits. Clients get its
  // modulus and exponent from getAuthKeyX.do, and decryptCredential() uses the private half.
  key_ = EVP_RSA_gen(1024);
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  // Starting from null, the call allocates the number itself, so both must be freed after the
  // conversion to hex.
  EVP_PKEY_get_bn_param(key_, OSSL_PKEY_PARAM_RSA_N, &n);
  EVP_PKEY_get_bn_param(key_, OSSL_PKEY_PARAM_RSA_E, &e);
  modulusHex_ = bnHex(n);
  exponentHex_ = bnHex(e);
  BN_free(n);
  BN_free(e);
  appsInfo_ = DEFAULT_APPS_INFO;

  // The body is read here, whole: the library's own form reading refuses large forms.
  server_->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) {
    std::string body;
    Files files;
    if (req.is_multipart_form_data()) {
      // The first callback opens a new part and the second appends data to the part opened last,
      // since one part may arrive in several pieces. `body` stays empty for such requests, so the
      // log shows a body size of 0, and parameters sent as parts do not reach the form pairs: they
      // must be in the query.
      std::vector<httplib::MultipartFormData> items;
      reader(
          [&items](const httplib::MultipartFormData& item) {
            items.push_back(item);
            return true;
          },
          [&items](const char* data, size_t length) {
            if (!items.empty()) items.back().content.append(data, length);
            return true;
          });
      for (auto& item : items) files.emplace(item.name, item);
    } else {
      reader([&body](const char* data, size_t length) {
        body.append(data, length);
        return true;
      });
    }
    handle(req, res, body, files);
  });
  server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    Files files(req.files.begin(), req.files.end());
    handle(req, res, req.body, files);
  });
}

// The server goes first, while the key and certificate it was given still exist. Without TLS the
// last two pointers are null, which the OpenSSL free functions accept.
AppServer::~AppServer() {
  server_.reset();
  EVP_PKEY_free(key_);
  EVP_PKEY_free(tlsKey_);
  X509_free(tlsCert_);
}

// Port 0 lets the system choose a free port, and the result is the port in use; -1 means the
// binding failed.
int AppServer::bind(int port) {
  if (port == 0) return server_->bind_to_any_port("127.0.0.1");
  return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

void AppServer::run() { server_->listen_after_bind(); }

// The flag is set before the server is stopped so that handlers kept waiting by a fault notice it
// and return instead of holding up the shutdown.
void AppServer::stop() {
  stopping_ = true;
  server_->stop();
}

// Takes no lock itself; the "reset" control request calls it with the mutex held. The id counter
// is left alone, so ids handed out after a reset do not repeat earlier generated ones, and the RSA
// key stays the same too.
void AppServer::resetState() {
  issuedValues_.clear();
  accounts_.clear();
  sessions_.clear();
  documents_.clear();
  faults_.clear();
  log_.clear();
  appsInfo_ = DEFAULT_APPS_INFO;
}

// Accounts and documents share one counter, so the numbers within one kind can have gaps.
std::string AppServer::newId(const char* prefix) { return prefix + std::to_string(counter_++); }

// A public document can be read by each logged-in user, but being public gives no edit right. The
// two rights are looked up separately: a user listed with edit and without read passes mayEdit()
// and fails here.
bool AppServer::mayRead(const Document& doc, const std::string& user) const {
  if (doc.owner == user || doc.isPublic) return true;
  auto it = doc.users.find(user);
  return it != doc.users.end() && it->second.read;
}

bool AppServer::mayEdit(const Document& doc, const std::string& user) const {
  if (doc.owner == user) return true;
  auto it = doc.users.find(user);
  return it != doc.users.end() && it->second.edit;
}

// The credential arrives as hex of one or more RSA blocks, each decrypted by itself and joined in
// order. With 128-byte blocks, 512 hex digits are two blocks. `okOut` turns true only after the
// last block, so a caller can tell a failure from an empty text.
std::string AppServer::decryptCredential(const std::string& hex, bool& okOut) {
  okOut = false;
  std::vector<unsigned char> bytes;
  if (!fromHex(hex, bytes)) return {};
  const size_t k = static_cast<size_t>(EVP_PKEY_get_size(key_));
  // The text must be a whole number of blocks; otherwise the last read in the loop below would run
  // past the end of `bytes`.
  if (bytes.empty() || bytes.size() % k) return {};
  std::string plain;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
  if (!ctx || EVP_PKEY_decrypt_init(ctx) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) <= 0) {
    EVP_PKEY_CTX_free(ctx);
    return {};
  }
  for (size_t off = 0; off < bytes.size(); off += k) {
    std::vector<unsigned char> out(k);
    size_t outLen = out.size();
    if (EVP_PKEY_decrypt(ctx, out.data(), &outLen, bytes.data() + off, k) <= 0) {
      EVP_PKEY_CTX_free(ctx);
      return {};
    }
    plain.append(reinterpret_cast<char*>(out.data()), outLen);
  }
  EVP_PKEY_CTX_free(ctx);
  okOut = true;
  return plain;
}

// Handles both login and registration, as both send the same encrypted credential. The checks run
// in a fixed order, each with its own code: decryption, line layout, one-time value, application,
// then the account.
std::string AppServer::login(const Params& query, bool registration, httplib::Response& res) {
  bool decrypted = false;
  const std::string plain = decryptCredential(get(query, "pass"), decrypted);
  if (!decrypted) return failure("UVK002", "The credential could not be read");
  std::vector<std::string> lines;
  size_t start = 0;
  // Keeps empty lines, including one after a final newline, because the layout check below goes by
  // position: "a\n\nb" gives three lines.
  while (true) {
    size_t end = plain.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(plain.substr(start));
      break;
    }
    lines.push_back(plain.substr(start, end - start));
    start = end + 1;
  }
  // Exactly seven lines are expected: the one-time value, the password, two empty lines, a line of
  // decimal digits, another empty line and the user id.
  if (lines.size() != 7 || !lines[2].empty() || !lines[3].empty() || !lines[5].empty() || lines[4].empty() ||
      lines[4].find_first_not_of("0123456789") != std::string::npos)
    return failure("UVK003", "Malformed credential");
  const std::string& oneTime = lines[0];
  if (oneTime != get(query, "n") || !issuedValues_.count(oneTime))
    return failure("UVK004", "The one-time value is not valid");
  // Used up before the password is looked at, so a failed attempt costs the value as well and the
  // client must ask getAuthKeyX.do for a new one before it tries again.
  issuedValues_.erase(oneTime);
  const std::string& password = lines[1];
  const std::string& user = lines[6];
  if (get(query, "mobileApp") != "true" || get(query, "loginApp").empty())
    return failure("UVK005", "Unknown application");

  if (registration) {
    if (get(query, "email") != user) return failure("UVK006", "The address does not match the credential");
    // A repeated registration is still a success answer with status 0 and leaves the account
    // unchanged; only the message tells the two outcomes apart.
    if (accounts_.count(user)) return ok("<message>User already exists.</message>");
    Account a;
    a.id = newId("U");
    a.email = user;
    a.password = password;
    accounts_[user] = a;
    return ok("<message>User added successfully.</message>");
  }
  auto it = accounts_.find(user);
  // An unknown user and a wrong password give the same answer.
  if (it == accounts_.end() || it->second.password != password)
    return failure("UVK001", "Invalid user id or password");
  // Sixteen random bytes become a 32-digit session id. It is sent both as a cookie and as authKey,
  // because handle() accepts it from the Cookie header or from the path. Earlier sessions of the
  // user stay valid.
  unsigned char sid[16];
  RAND_bytes(sid, sizeof sid);
  const std::string session = toHex(sid, sizeof sid);
  sessions_[session] = user;
  res.set_header("Set-Cookie", "JSESSIONID=" + session + "; Path=/; HttpOnly");
  return ok("<user id=\"" + esc(it->second.id) + "\" name=\"" + esc(user) + "\"/><authKey>" + session + "</authKey>");
}

// The owner has each right without being listed, and a public document adds only read. <timestamp>
// is the time of this answer, whereas <tsRef> is the document's stamp, which moves when an archive
// is saved. The caller has already checked that the user may read.
std::string AppServer::docDetails(const Document& doc, const std::string& user) {
  const bool owner = doc.owner == user;
  Rights r;
  if (auto it = doc.users.find(user); it != doc.users.end()) r = it->second;
  auto flag = [](bool b) { return b ? "true" : "false"; };
  std::ostringstream s;
  s << "<document id=\"" << esc(doc.id) << "\" name=\"" << esc(doc.name) << "\" owner=\"" << esc(doc.owner)
    << "\"/><timestamp>" << nowMs() << "</timestamp><docinfo><info><tsRef>" << esc(doc.stamp)
    << "</tsRef></info></docinfo><permissions read=\"" << flag(owner || r.read || doc.isPublic) << "\" edit=\""
    << flag(owner || r.edit) << "\" clone=\"" << flag(owner || r.clone) << "\" public=\"" << flag(doc.isPublic)
    << "\" owner=\"" << flag(owner) << "\"/>";
  return ok(s.str());
}

void AppServer::handle(const httplib::Request& req, httplib::Response& res, const std::string& reqBody,
                       const Files& files) {
  std::string target = req.target;
  std::string pathPart = target.substr(0, target.find('?'));
  const std::string queryText = target.find('?') == std::string::npos ? "" : target.substr(target.find('?') + 1);
  std::string sessionFromPath;
  // The session id can travel in the path: "/app/loginX.do;jsessionid=ab12?x=1" gives the session
  // "ab12" and, after the folder is cut below, the endpoint "loginX.do". The marker is 12
  // characters long.
  if (size_t semi = pathPart.find(";jsessionid="); semi != std::string::npos) {
    sessionFromPath = pathPart.substr(semi + 12);
    pathPart = pathPart.substr(0, semi);
  }
  std::string endpoint = pathPart.empty() ? "" : pathPart.substr(1);
  // The client's base URL may carry a folder; the endpoint is the last part (or jsp/...).
  if (size_t jsp = endpoint.find("jsp/"); jsp != std::string::npos)
    endpoint = endpoint.substr(jsp);
  else if (size_t slash = endpoint.rfind('/'); slash != std::string::npos && endpoint.rfind("__control/", 0) != 0)
    endpoint = endpoint.substr(slash + 1);

  const Params query = parsePairs(queryText);
  const std::string contentType = req.get_header_value("Content-Type");
  Params form;
  if (contentType.rfind("application/x-www-form-urlencoded", 0) == 0) form = parsePairs(reqBody);

  // Control requests are answered before logging and faults, so they neither appear in the log nor
  // use up a planned fault. They must be sent at the root: below a folder, the prefix is cut off
  // above and the request counts as an ordinary one.
  if (endpoint.rfind("__control/", 0) == 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    Params params = query;
    // Query pairs come first, so get() prefers them over form fields of the same name.
    params.insert(params.end(), form.begin(), form.end());
    control(endpoint.substr(10), params, reqBody, res);
    return;
  }

  Fault fault;
  bool faulted = false;
  std::string sessionUser;
  bool raw = false;
  std::string body;
  {
    // Shared state is touched only inside this block. The fault is copied out, so the delays and
    // slow replies further down run without the lock and do not hold up other requests.
    std::lock_guard<std::mutex> lock(mutex_);
    LogEntry entry;
    entry.method = req.method;
    entry.endpoint = endpoint;
    entry.target = target;
    entry.contentType = contentType;
    entry.bodySize = reqBody.size();
    entry.query = query;
    entry.form = form;
    for (const auto& [field, file] : files)
      entry.files.push_back(field + "|" + file.filename + "|" + std::to_string(file.content.size()));
    std::string cookie = req.get_header_value("Cookie");
    std::string sid;
    if (size_t at = cookie.find("JSESSIONID="); at != std::string::npos) {
      sid = cookie.substr(at + 11);
      sid = sid.substr(0, sid.find(';'));
    }
    // A known session in the path wins over the cookie, and an unknown one falls back to it. The
    // log notes which was used, so a test can check how the client sent its session.
    if (!sessionFromPath.empty() && sessions_.count(sessionFromPath)) {
      sessionUser = sessions_[sessionFromPath];
      entry.session = "path";
    } else if (!sid.empty() && sessions_.count(sid)) {
      sessionUser = sessions_[sid];
      entry.session = "cookie";
    } else {
      entry.session = "none";
    }
    if (endpoint == "saveDocResourceZip.do") {
      std::map<std::string, std::string> entries;
      // The names are logged even if answer() later refuses the document or the user, so a test
      // can see what the client packed.
      if (readZip(fromBase64(get(form, "fileContent")), entries))
        for (const auto& [name, data] : entries) entry.entries.push_back(name);
    }
    // Logged before a fault is applied, so a request that gets no proper answer can still be found
    // in the log.
    log_.push_back(std::move(entry));

    auto it = faults_.find(endpoint);
    // A fault planned for this endpoint goes before the one for all endpoints.
    if (it == faults_.end()) it = faults_.find("*");
    if (it != faults_.end()) {
      fault = it->second;
      faulted = true;
      // With times=2 the fault strikes two requests and is then erased. A count of zero or below
      // is not counted down, so the fault stays until it is removed.
      if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    }
    // Only an undisturbed request, a slow one or a drip without its own text really carries out
    // the operation. The other faults leave accounts and documents as they were. For "slow" the
    // change is made before the delay, so it holds even when the client gives up waiting.
    if (!faulted || fault.kind == "slow" || (fault.kind == "drip" && fault.msg.empty()))
      body = answer(endpoint, query, form, files, sessionUser, res, raw);
  }

  if (faulted) {
    const std::string& k = fault.kind;
    if (k == "slow") {
      std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    } else if (k == "noanswer") {
      // Waits up to 30 seconds, 600 times 50 ms, in short slices so that stop() can end it early.
      for (int i = 0; i < 600 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return;
    } else if (k == "drop") {
      // Announces 1000 bytes and then fails on the first request for data, so the client sees the
      // body break off.
      res.set_content_provider(
          1000, "text/xml", [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    } else if (k == "drip") {
      // The answer one byte at a time, `delay` ms apart, under its true length.
      auto text = std::make_shared<std::string>(fault.msg.empty() ? body : fault.msg);
      // At least 1 ms a byte. An answer of 40 bytes at 100 ms takes about 4 seconds.
      const int pause = std::max(1, fault.delayMs);
      res.status = 200;
      // The provider runs after handle() has returned, which is why the text is shared with the
      // lambda rather than referred to on the stack.
      res.set_content_provider(text->size(), "text/xml; charset=utf-8",
                               [this, text, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                                 return !stopping_ && sink.write(text->data() + offset, 1);
                               });
      return;
    } else if (k == "huge") {
      // A well-formed success answer of `code` megabytes (300 when not given), made as it is
      // sent; its length is announced unless msg is "chunked".
      const size_t megabytes = fault.code.empty() ? 300 : static_cast<size_t>(std::atol(fault.code.c_str()));
      const std::string head = "<response status=\"0\"><pad>", tail = "</pad></response>";
      // Head and tail must both fit, so a size of zero still gives a complete answer of 43 bytes.
      const size_t total = std::max(megabytes * 1024 * 1024, head.size() + tail.size());
      res.status = 200;
      // The bytes from offset on, at most 64 KB of them.
      auto piece = [head, tail, total](size_t offset, size_t length, httplib::DataSink& sink) {
        // Each byte follows from its offset alone, so the large body is never held whole. At 1 MB
        // the total is 1048576 and the 17-byte tail begins at 1048559; what lies between head and
        // tail is 'x'.
        std::string out(std::min<size_t>(length, 1 << 16), 'x');
        for (size_t i = 0; i < out.size(); ++i) {
          const size_t at = offset + i;
          if (at < head.size()) out[i] = head[at];
          else if (at >= total - tail.size()) out[i] = tail[at - (total - tail.size())];
        }
        return sink.write(out.data(), out.size());
      };
      if (fault.msg == "chunked") {
        // Counts the bytes already handed out. It is shared because the lambda may be copied and
        // could not change a counter captured by value.
        auto sent = std::make_shared<size_t>(0);
        res.set_chunked_content_provider("text/xml; charset=utf-8",
                                         [this, piece, total, sent](size_t, httplib::DataSink& sink) {
                                           if (stopping_) return false;
                                           if (*sent >= total) {
                                             // No length was announced, so this call is what tells
                                             // the client that the body is complete.
                                             sink.done();
                                             return true;
                                           }
                                           const size_t before = *sent;
                                           const size_t length = std::min<size_t>(1 << 16, total - before);
                                           *sent += length;
                                           return piece(before, length, sink);
                                         });
      } else {
        res.set_content_provider(total, "text/xml; charset=utf-8",
                                 [this, piece, total](size_t offset, size_t length, httplib::DataSink& sink) {
                                   return !stopping_ && piece(offset, length, sink);
                                 });
      }
      return;
    } else if (k == "picture") {
      // A PNG of the size in `code` ("5000x5000"): small to send, large to decode.
      unsigned width = 0, height = 0;
      // A size that cannot be read, or one with a zero side, falls back to 5000x5000, which takes
      // 100 million bytes once decoded.
      if (std::sscanf(fault.code.c_str(), "%ux%u", &width, &height) != 2 || !width || !height) width = height = 5000;
      res.status = 200;
      res.set_content(makePng(width, height), "image/png");
      return;
    } else if (k == "redirect") {
      // Sends the request on to msg, with the status in `code` (302 when not given).
      const int status = fault.code.empty() ? 302 : std::atoi(fault.code.c_str());
      res.set_redirect(fault.msg, status);
      return;
    } else if (k == "http") {
      res.status = 500;
      res.set_content("<html><body><h1>Internal Server Error</h1></body></html>", "text/html");
      return;
    } else {
      // The remaining kinds replace the answer's text and may delay it first. They go out with the
      // XML content type whatever they contain, so the client has to notice bad content by
      // parsing. "failure" and "constraint" differ in the status attribute, 1 or 2, and a kind not
      // listed here gives an empty body.
      if (fault.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
      if (k == "failure")
        body = "<response status=\"1\"" + (fault.code.empty() ? std::string() : " code=\"" + esc(fault.code) + "\"") +
               " msg=\"" + esc(fault.msg) + "\"/>";
      else if (k == "constraint")
        body = "<response status=\"2\"" + (fault.code.empty() ? std::string() : " code=\"" + esc(fault.code) + "\"") +
               " msg=\"" + esc(fault.msg) + "\"/>";
      else if (k == "nonxml")
        body = "<html><body><p>Proxy error<br></body>";
      else if (k == "text")
        body = "plain characters without markup";
      else if (k == "empty")
        body = "";
      else if (k == "body")
        body = fault.msg;
      res.set_content(body, "text/xml; charset=utf-8");
      return;
    }
  }
  res.set_content(body, raw ? "application/octet-stream" : "text/xml; charset=utf-8");
}

// Runs with the mutex held. Endpoints handled above the session check work without a login; those
// below it need one. `raw` is set for replies that are not XML, and handle() then sends them as
// plain bytes.
std::string AppServer::answer(const std::string& endpoint, const Params& query, const Params& form,
                              const Files& files, std::string& user, httplib::Response& res, bool& raw) {
  auto fileOf = [&files](const char* name) -> const httplib::MultipartFormData* {
    auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
  };
  // The query is tried first, and an empty value there falls back to the form, so clients may send
  // a parameter either way.
  auto param = [&](const std::string& name) {
    std::string v = get(query, name);
    return v.empty() ? get(form, name) : v;
  };
  const std::string sessionTimeOut = failure("UVK019", "Your session has timed out. Please login again");

  if (endpoint == "getAuthKeyX.do") {
    unsigned char value[12];
    RAND_bytes(value, sizeof value);
    const std::string n = toHex(value, sizeof value);
    // Remembered until a login or registration uses it up or the state is reset.
    issuedValues_.insert(n);
    return ok("<n>" + n + "</n><pm>" + modulusHex_ + "</pm><pe>" + exponentHex_ + "</pe>");
  }
  if (endpoint == "loginX.do") return login(query, false, res);
  if (endpoint == "registerMobileUserX.do") return login(query, true, res);
  if (endpoint == "logoutX.do") {
    // Ends each session of this user, not just the one the request came with. Without a session it
    // still answers success.
    for (auto it = sessions_.begin(); it != sessions_.end();)
      it = it->second == user ? sessions_.erase(it) : std::next(it);
    return ok();
  }
  if (endpoint == "getAppsInfoX.do") return appsInfo_;
  if (endpoint == "showRegistrationPage.do" || endpoint == "jsp/RemindPassword.jsp" || endpoint == "openWebDoc.do") {
    raw = true;
    return "<html><body>page</body></html>";
  }

  if (user.empty()) return sessionTimeOut;
  // Sessions are created only for existing accounts, and a reset clears both together, so this
  // finds the account and does not create a blank one.
  Account& me = accounts_[user];

  auto findDoc = [&](const std::string& id) -> Document* {
    auto it = documents_.find(id);
    return it == documents_.end() ? nullptr : &it->second;
  };
  const std::string notFound = failure("UVK021", "Document not found");
  const std::string noPermission = failure("UVK028", "You do not have permission for this document");

  if (endpoint == "getDocumentUnifiedDetailsX.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    if (!mayRead(*d, user)) return noPermission;
    return docDetails(*d, user);
  }
  if (endpoint == "updateDocXMLResources.do" || endpoint == "copyCommonDocResources.do" ||
      endpoint == "saveDocResourceZip.do" || endpoint == "updateServiceDocX.do" || endpoint == "docAlertX.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    // Answered before the edit check: an alert needs the document to exist but no right to change
    // it.
    if (endpoint == "docAlertX.do") return ok();
    if (!mayEdit(*d, user)) return noPermission;
    if (endpoint == "updateDocXMLResources.do") {
      // This record and the copy record are only stored as received, for "docstate" to show; they
      // do not alter the document's parts.
      d->changeRecords.push_back(get(form, "resourceInfo"));
    } else if (endpoint == "copyCommonDocResources.do") {
      d->copyRecords.push_back(get(form, "xmlContent"));
    } else if (endpoint == "saveDocResourceZip.do") {
      std::map<std::string, std::string> entries;
      if (!readZip(fromBase64(get(form, "fileContent")), entries))
        return failure("UVK030", "The archive could not be read");
      // Merges the archive into the document: parts of the same name are replaced and the others
      // stay. This is the one write here that moves the stamp, from which a client can tell that
      // the content changed.
      for (auto& [name, data] : entries) d->parts[name] = data;
      ++d->archivesReceived;
      d->stamp = nowMs();
    } else {
      ++d->serviceWrites;
    }
    return ok();
  }
  if (endpoint == "downloadDocumentResourceZip.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    if (!mayRead(*d, user)) return noPermission;
    std::map<std::string, std::string> out;
    // Reads resourcePath[0], resourcePath[1] and so on up to the first absent index, so a gap
    // hides the paths after it. Paths the document lacks are left out without an error, and the
    // entries found get a leading "/" in the archive. An export, in contrast, uses the part names
    // as they are.
    for (int i = 0;; ++i) {
      std::string path = get(form, "resourcePath[" + std::to_string(i) + "]");
      if (path.empty()) break;
      if (auto it = d->parts.find(path); it != d->parts.end()) out["/" + path] = it->second;
    }
    raw = true;
    return writeZip(out);
  }
  if (endpoint == "exportDoc.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    if (!mayRead(*d, user)) return noPermission;
    raw = true;
    return writeZip(d->parts);
  }
  if (endpoint == "secureDocumentNewDocOrinX.do" || endpoint == "secureDocumentUploadX.do" ||
      endpoint == "secureDocumentNewDocX.do" || endpoint == "secureDocumentCloneDocX.do") {
    // Built as a local value and stored only once the checks have passed, so a refused request
    // leaves no document behind, though its id number is used up.
    Document d;
    d.id = newId("D");
    d.name = param("docName");
    d.owner = user;
    d.stamp = nowMs();
    d.createdOn = d.stamp;
    // The two endpoints expect the file under different part names. Only
    // secureDocumentNewDocOrinX.do unpacks it into parts; a plain upload just has to contain a
    // file.
    const char* field = endpoint == "secureDocumentNewDocOrinX.do" ? "WEXNFile" : "theFile";
    if (endpoint == "secureDocumentNewDocOrinX.do" || endpoint == "secureDocumentUploadX.do") {
      const httplib::MultipartFormData* file = fileOf(field);
      if (!file) return failure("UVK031", "No file was sent");
      const std::string& content = file->content;
      if (endpoint == "secureDocumentNewDocOrinX.do" && !readZip(content, d.parts))
        return failure("UVK030", "The archive could not be read");
    } else if (endpoint == "secureDocumentCloneDocX.do") {
      // Names are compared exactly, and this endpoint takes "docID" where the others take "docId".
      Document* source = findDoc(param("docID"));
      if (!source) return notFound;
      if (!mayRead(*source, user)) return noPermission;
      d.parts = source->parts;
    }
    documents_[d.id] = d;
    return ok("<doc id=\"" + esc(d.id) + "\" name=\"" + esc(d.name) + "\"/>");
  }
  if (endpoint == "getDocumentsX.do") {
    std::vector<const Document*> listed;
    for (const auto& [id, d] : documents_)
      if (mayRead(d, user)) listed.push_back(&d);
    // In the order asked for: by creation time (the default), owner or name.
    const std::string sortBy = param("sortBy");
    auto key = [&](const Document* d) {
      if (sortBy == "doc.name") return d->name;
      if (sortBy == "doc.owner") return d->owner;
      std::string t = d->createdOn;  // milliseconds: equal widths compare as numbers
      // Padding to 20 digits makes text order equal number order: without it "1000" would sort
      // before "999".
      return std::string(20 - std::min<size_t>(20, t.size()), '0') + t;
    };
    const bool desc = param("sortOrder") == "DESC";
    std::stable_sort(listed.begin(), listed.end(), [&](const Document* a, const Document* b) {
      // Descending order swaps the operands instead of negating the result, since a negated "less"
      // would hold for equal keys and break the sort's rules. Documents with equal keys keep the
      // same relative order in both directions.
      return desc ? key(b) < key(a) : key(a) < key(b);
    });
    std::string out = "<documents>";
    for (const Document* d : listed)
      out += "<document id=\"" + esc(d->id) + "\" name=\"" + esc(d->name) + "\" owner=\"" + esc(d->owner) +
             "\" createdon=\"" + esc(d->createdOn) + "\"/>";
    return ok(out + "</documents>");
  }
  if (endpoint == "getMyContactsX.do") {
    std::string out = "<contact-list>";
    for (const std::string& c : me.contacts) out += "<contact>" + esc(c) + "</contact>";
    return ok(out + "</contact-list>");
  }
  if (endpoint == "addMyContactsX.do") {
    // The user's own id and contacts already listed are skipped, so repeating a request changes
    // nothing.
    for (const std::string& c : all(query, "contactIds"))
      if (c != user && std::find(me.contacts.begin(), me.contacts.end(), c) == me.contacts.end()) me.contacts.push_back(c);
    return ok();
  }
  if (endpoint == "deleteMyContactsX.do") {
    for (const std::string& c : all(query, "contactIds")) std::erase(me.contacts, c);
    return ok();
  }
  if (endpoint == "getDocUsersX.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    std::string out = "<user>" + esc(d->owner) + "</user>";
    for (const auto& [email, r] : d->users) out += "<user>" + esc(email) + "</user>";
    return ok(out);
  }
  if (endpoint == "getDocSharedUsersX.do" || endpoint == "getWorkSpaceSharedUsersX.do") {
    // Documents and workspaces share one store; only the parameter name and the element in the
    // answer differ.
    bool workspace = endpoint == "getWorkSpaceSharedUsersX.do";
    Document* d = findDoc(param(workspace ? "workSpaceId" : "docId"));
    if (!d) return notFound;
    const char* el = workspace ? "workspace" : "document";
    std::string out = std::string("<") + el + " public=\"" + (d->isPublic ? "true" : "false") + "\">";
    for (const auto& [email, r] : d->users)
      out += "<user email=\"" + esc(email) + "\"><permissions read=\"" + (r.read ? "true" : "false") + "\" edit=\"" +
             (r.edit ? "true" : "false") + "\" clone=\"" + (r.clone ? "true" : "false") + "\"/></user>";
    return ok(out + "</" + el + ">");
  }
  if (endpoint == "updateDocSharedUsersX.do" || endpoint == "updateWorkSpaceSharedUsersX.do") {
    bool workspace = endpoint == "updateWorkSpaceSharedUsersX.do";
    Document* d = findDoc(param(workspace ? "workSpaceId" : "docId"));
    if (!d) return notFound;
    if (d->owner != user) return noPermission;
    // Replaces the whole sharing state: without publicDoc=true the document becomes private, and a
    // request with no email[0] leaves it shared with nobody.
    d->isPublic = param("publicDoc") == "true";
    d->users.clear();
    for (int i = 0;; ++i) {
      const std::string n = std::to_string(i);
      std::string email = param("email[" + n + "]");
      if (email.empty()) break;
      Rights r;
      // Read is granted unless it is refused with "false", while edit and clone must be asked for
      // with "true".
      r.read = param("read[" + n + "]") != "false";
      r.edit = param("edit[" + n + "]") == "true";
      r.clone = param("clone[" + n + "]") == "true";
      d->users[email] = r;
    }
    return ok();
  }
  if (endpoint == "addDocSharedUsersX.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    if (d->owner != user) return noPermission;
    // Takes one user, at index 0, and always grants read. Rights the user already had are
    // replaced, and the other users keep theirs.
    d->users[param("email[0]")] = Rights{true, param("edit[0]") == "true", param("clone[0]") == "true"};
    return ok();
  }
  if (endpoint == "deleteDocSharedUsersX.do") {
    Document* d = findDoc(param("docId"));
    if (!d) return notFound;
    if (d->owner != user) return noPermission;
    for (const std::string& e : all(form, "emailIds")) d->users.erase(e);
    for (const std::string& e : all(query, "emailIds")) d->users.erase(e);
    return ok();
  }
  if (endpoint == "viewUserProfileX.do") {
    auto it = accounts_.find(param("email"));
    if (it == accounts_.end()) return failure("UVK040", "No such user");
    std::string out = "<myprofile>";
    // An empty field is written as the word NULL, so a client must treat that text as no value.
    for (const auto& [k, v] : it->second.profile) out += "<" + k + ">" + esc(v.empty() ? "NULL" : v) + "</" + k + ">";
    return ok(out + "</myprofile>");
  }
  if (endpoint == "submitProfileX.do") {
    for (const auto& [k, v] : query) {
      std::string name;
      for (char c : k) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (name == "v") continue;
      if (name == "filename") name = "profileimagename";
      // Field names are later written as element names without escaping, so those with anything
      // but letters and digits are ignored.
      bool safe = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
      if (safe) me.profile[name] = v;
    }
    if (const httplib::MultipartFormData* file = fileOf("theFile")) {
      // Comes after the query fields so that the name of the file really sent overrides a
      // "filename" parameter.
      me.profile["profileimagename"] = file->filename;
      me.picture = file->content;
    }
    std::string out = "<myprofile>";
    for (const auto& [k, v] : me.profile) out += "<" + k + ">" + esc(v.empty() ? "NULL" : v) + "</" + k + ">";
    return ok(out + "</myprofile>");
  }
  if (endpoint == "getProfileImage.do") {
    raw = true;
    auto it = accounts_.find(param("email"));
    // An unknown user and one without a picture both give a 404 with an empty body.
    if (it == accounts_.end() || it->second.picture.empty()) {
      res.status = 404;
      return "";
    }
    return it->second.picture;
  }
  if (endpoint == "sendInviteToViewDocX.do" || endpoint == "getUserPendingNotesX.do") return ok();
  return failure("UVK099", "Unknown endpoint " + endpoint);
}

// Carries out one command from a test while handle() holds the mutex. An unknown command sets 404
// and returns false; a known one returns true even when its own reply reports a problem.
bool AppServer::control(const std::string& name, const Params& p, const std::string& body, httplib::Response& res) {
  auto reply = [&res](const std::string& text) { res.set_content(text, "text/xml; charset=utf-8"); };
  if (name == "account") {
    Account a;
    a.id = newId("U");
    a.email = get(p, "email");
    a.password = get(p, "password");
    std::string list = get(p, "contacts");
    for (size_t start = 0; start < list.size();) {
      size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) a.contacts.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    // An account with the same address is replaced entirely, including its id, contacts, profile
    // and picture.
    accounts_[a.email] = a;
    reply("<account id=\"" + esc(a.id) + "\"/>");
  } else if (name == "document") {
    Document d;
    // Giving an id lets a test know it beforehand; an existing document with that id is replaced.
    d.id = get(p, "id").empty() ? newId("D") : get(p, "id");
    d.name = get(p, "name");
    d.owner = get(p, "owner");
    d.stamp = get(p, "stamp").empty() ? nowMs() : get(p, "stamp");
    d.createdOn = nowMs();
    d.isPublic = get(p, "public") == "true";
    std::string users = get(p, "users");
    size_t start = 0;
    while (start < users.size()) {
      size_t end = users.find(',', start);
      if (end == std::string::npos) end = users.size();
      // One set of rights applies to each user in the list. Unlike the sharing endpoints, read is
      // off here unless it is "true".
      d.users[users.substr(start, end - start)] =
          Rights{get(p, "read") == "true", get(p, "edit") == "true", get(p, "clone") == "true"};
      start = end + 1;
    }
    if (!get(p, "content").empty()) d.parts["content.xml"] = get(p, "content");
    if (!get(p, "manifest").empty()) d.parts["META-INF/manifest.xml"] = get(p, "manifest");
    documents_[d.id] = d;
    reply("<doc id=\"" + esc(d.id) + "\"/>");
  } else if (name == "docstate") {
    auto it = documents_.find(get(p, "docId"));
    if (it == documents_.end()) {
      reply("<missing/>");
      return true;
    }
    const Document& d = it->second;
    std::string out = "<doc id=\"" + esc(d.id) + "\" name=\"" + esc(d.name) + "\" stamp=\"" + esc(d.stamp) + "\" archives=\"" +
                      std::to_string(d.archivesReceived) + "\" serviceWrites=\"" + std::to_string(d.serviceWrites) + "\">";
    for (const auto& [n, data] : d.parts) out += "<part name=\"" + esc(n) + "\" size=\"" + std::to_string(data.size()) + "\"/>";
    for (const auto& c : d.changeRecords) out += "<change>" + esc(c) + "</change>";
    for (const auto& c : d.copyRecords) out += "<copy>" + esc(c) + "</copy>";
    reply(out + "</doc>");
  } else if (name == "fault") {
    Fault f;
    f.kind = get(p, "kind");
    f.code = get(p, "code");
    f.msg = get(p, "msg");
    f.delayMs = std::atoi(get(p, "delay").c_str());
    // Without a count the fault lasts until it is removed. To remove it, send kind "none" or no
    // kind with the same endpoint it was planned for.
    f.times = get(p, "times").empty() ? -1 : std::atoi(get(p, "times").c_str());
    const std::string endpoint = get(p, "endpoint").empty() ? "*" : get(p, "endpoint");
    if (f.kind.empty() || f.kind == "none")
      faults_.erase(endpoint);
    else
      faults_[endpoint] = f;
    reply("<ok/>");
  } else if (name == "appsinfo") {
    appsInfo_ = body;
    reply("<ok/>");
  } else if (name == "broker") {
    // The capabilities answer names this broker as its one messaging channel.
    const std::string marker = "supported=\"";
    size_t at = appsInfo_.find(marker);
    // Finds the closing quote of the attribute, so that the replacement below covers just the
    // value between the quotes. If either search fails, the text stays as it was and the reply is
    // a 400.
    size_t end = at == std::string::npos ? at : appsInfo_.find('"', at + marker.size());
    if (end == std::string::npos) {
      res.status = 400;
      reply("<error/>");
    } else {
      appsInfo_.replace(at + marker.size(), end - at - marker.size(), "stream|" + get(p, "uri"));
      reply("<ok/>");
    }
  } else if (name == "log") {
    reply(logXml());
  } else if (name == "clearlog") {
    log_.clear();
    reply("<ok/>");
  } else if (name == "reset") {
    resetState();
    reply("<ok/>");
  } else if (name == "shutdown") {
    reply("<ok/>");
    // The short delay gives the reply time to leave before the process ends. _exit() skips
    // destructors and ends the whole process, so use this only where the server runs in a process
    // of its own.
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      _exit(0);
    }).detach();
  } else {
    res.status = 404;
    return false;
  }
  return true;
}

// Values are cut to 4096 bytes to keep the log small, while `size` still gives the full length, so
// a test can check large uploads by size. The caller must hold the mutex.
std::string AppServer::logXml() {
  auto clip = [](const std::string& v) { return v.size() > 4096 ? v.substr(0, 4096) : v; };
  std::string out = "<log>";
  for (const LogEntry& e : log_) {
    out += "<request method=\"" + esc(e.method) + "\" endpoint=\"" + esc(e.endpoint) + "\" target=\"" + esc(clip(e.target)) +
           "\" contentType=\"" + esc(e.contentType) + "\" bodySize=\"" + std::to_string(e.bodySize) + "\" session=\"" +
           e.session + "\">";
    for (const auto& [k, v] : e.query)
      out += "<query name=\"" + esc(k) + "\" value=\"" + esc(clip(v)) + "\" size=\"" + std::to_string(v.size()) + "\"/>";
    for (const auto& [k, v] : e.form)
      out += "<form name=\"" + esc(k) + "\" value=\"" + esc(clip(v)) + "\" size=\"" + std::to_string(v.size()) + "\"/>";
    for (const std::string& f : e.files) out += "<file spec=\"" + esc(f) + "\"/>";
    for (const std::string& n : e.entries) out += "<entry name=\"" + esc(n) + "\"/>";
    out += "</request>";
  }
  return out + "</log>";
}

}  // namespace appserver
