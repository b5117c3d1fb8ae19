#pragma once

// The application-server double: every endpoint the client sends, over in-memory state.
//
// Control endpoints (all under "/__control/", POST, form fields):
//   account      email, password, contacts (comma list) -> <account id=".."/>
//   document     name, owner, stamp, public, users (comma list), read, edit, clone,
//                content (the text of content.xml), manifest -> <doc id=".."/>
//   fault        endpoint, kind, code, msg, delay (ms), times (-1 for always)
//                kinds: failure (status 1 with code and msg), constraint (status 2 with
//                code and msg), nonxml, text, empty, http (status 500 with a page),
//                body (msg is the whole answer), drop (connection closed mid-answer), slow (answer after delay),
//                noanswer (held until the double stops), drip (the answer, or msg, one byte
//                every delay ms), huge (a success answer of code MB, default 300; msg
//                "chunked" leaves its length unannounced), picture (a PNG of code "WxH"
//                pixels, default 5000x5000), redirect (status code, default 302, to msg)
//   appsinfo     body: the capabilities answer to serve from now on
//   broker       uri: the capabilities answer names this broker as its messaging channel
//   docstate     docId -> <doc id name stamp archives serviceWrites> with its parts and records
//   log          -> every request so far, as XML; clearlog empties it
//   reset        forgets every account, document, fault and the log
//   shutdown     stops the double

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace appserver {

using Params = std::vector<std::pair<std::string, std::string>>;

struct Rights {
  bool read = false, edit = false, clone = false;
};

struct Document {
  std::string id, name, owner, stamp, createdOn;
  bool isPublic = false;
  std::map<std::string, Rights> users;     // shared users by e-mail address
  std::map<std::string, std::string> parts;  // part path ("content.xml") to bytes
  std::vector<std::string> changeRecords;
  std::vector<std::string> copyRecords;
  int archivesReceived = 0;
  int serviceWrites = 0;
};

struct Account {
  std::string id, email, password;
  std::map<std::string, std::string> profile;
  std::vector<std::string> contacts;
  std::string picture;  // the bytes of the last uploaded profile picture
};

struct Fault {
  std::string kind, code, msg;
  int delayMs = 0;
  int times = -1;
};

struct LogEntry {
  std::string method, endpoint, target, contentType, session;
  size_t bodySize = 0;
  Params query, form;
  std::vector<std::string> files;    // "field|filename|size"
  std::vector<std::string> entries;  // entries of an uploaded archive
};

class AppServer {
 public:
  // `tls`: serve https with a self-signed certificate made at start (clients that verify
  // certificates refuse it).
  explicit AppServer(bool tls = false);
  ~AppServer();
  // Binds to the loopback port (0: a free one) and returns the port, or -1.
  int bind(int port);
  void run();
  void stop();

 private:
  using Files = std::multimap<std::string, httplib::MultipartFormData>;
  void handle(const httplib::Request& req, httplib::Response& res, const std::string& body, const Files& files);
  bool control(const std::string& name, const Params& form, const std::string& body, httplib::Response& res);
  std::string answer(const std::string& endpoint, const Params& query, const Params& form,
                     const Files& files, std::string& sessionUser, httplib::Response& res, bool& raw);
  std::string login(const Params& query, bool registration, httplib::Response& res);
  std::string decryptCredential(const std::string& hex, bool& ok);
  std::string newId(const char* prefix);
  std::string docDetails(const Document& doc, const std::string& user);
  std::string logXml();
  void resetState();
  bool mayRead(const Document& doc, const std::string& user) const;
  bool mayEdit(const Document& doc, const std::string& user) const;

  std::unique_ptr<httplib::Server> server_;
  EVP_PKEY* tlsKey_ = nullptr;
  X509* tlsCert_ = nullptr;
  std::mutex mutex_;
  std::atomic<bool> stopping_{false};
  EVP_PKEY* key_ = nullptr;
  std::string modulusHex_, exponentHex_;
  std::set<std::string> issuedValues_;
  std::map<std::string, Account> accounts_;          // by e-mail address
  std::map<std::string, std::string> sessions_;      // session id to e-mail address
  std::map<std::string, Document> documents_;
  std::map<std::string, Fault> faults_;
  std::vector<LogEntry> log_;
  std::string appsInfo_;
  std::uint64_t counter_ = 1;
};

}  // namespace appserver
