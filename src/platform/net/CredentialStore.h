#pragma once

// The secure credential store for passwords. The real store is the platform's keychain;
// where no keychain is available a read finds nothing and a write reports false, so the
// password is simply not remembered: it is never written to a plain file. Tests install
// MemoryCredentialStore in its place.
//
// Both stores answer later, on the event loop, as the keychain does.

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform::net {

class CredentialStore {
 public:
  using ReadCallback = std::function<void(std::optional<std::string>)>;
  using WriteCallback = std::function<void(bool)>;

  virtual ~CredentialStore() = default;
  // The password stored for the account, or nothing (no entry, or no keychain).
  virtual void readPassword(const std::string& account, ReadCallback done) = 0;
  virtual void writePassword(const std::string& account, const std::string& password, WriteCallback done = {}) = 0;
  virtual void deletePassword(const std::string& account, WriteCallback done = {}) = 0;
};

// The store in use: the one installed with setCredentialStore, else the keychain.
CredentialStore& credentialStore();
// Installs a store (null goes back to the keychain); the caller keeps ownership.
void setCredentialStore(CredentialStore* store);

class KeychainCredentialStore : public CredentialStore {
 public:
  explicit KeychainCredentialStore(std::string service = "Diagrams");
  void readPassword(const std::string& account, ReadCallback done) override;
  void writePassword(const std::string& account, const std::string& password, WriteCallback done = {}) override;
  void deletePassword(const std::string& account, WriteCallback done = {}) override;

 private:
  std::string service_;
};

// A store held in memory for the run, for tests. `available` false behaves as a device
// without a keychain.
class MemoryCredentialStore : public CredentialStore {
 public:
  bool available = true;
  std::map<std::string, std::string> entries;

  void readPassword(const std::string& account, ReadCallback done) override;
  void writePassword(const std::string& account, const std::string& password, WriteCallback done = {}) override;
  void deletePassword(const std::string& account, WriteCallback done = {}) override;

 private:
  QObject context_;
};

}  // namespace platform::net
