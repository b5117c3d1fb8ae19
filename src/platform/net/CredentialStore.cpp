/*
 * Reads, writes and deletes passwords in the platform's keychain through QtKeychain, or in a map
 * in memory. credentialStore() hands out the installed store if there is one, and otherwise a
 * keychain store made when first needed. The operations return nothing themselves: the result goes
 * to the callback later, so whatever a callback captures must still exist then.
 */
#include "platform/net/CredentialStore.h"

#include "platform/Text.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

namespace platform::net {

namespace {

CredentialStore*& installed() {
  static CredentialStore* store = nullptr;
  return store;
}

}  // namespace

CredentialStore& credentialStore() {
  if (installed()) return *installed();
  static KeychainCredentialStore keychain;
  return keychain;
}

// Just the pointer is kept, so the store must outlive its use or be taken out with null before it
// is destroyed.
void setCredentialStore(CredentialStore* store) { installed() = store; }

KeychainCredentialStore::KeychainCredentialStore(std::string service) : service_(std::move(service)) {}

void KeychainCredentialStore::readPassword(const std::string& account, ReadCallback done) {
  auto* job = new QKeychain::ReadPasswordJob(toQString(service_));
  // Nothing here owns the job: it deletes itself after reporting its end, so no pointer to it may
  // be kept.
  job->setAutoDelete(true);
  // Never the library's plain-settings fallback: without a keychain nothing is remembered.
  job->setInsecureFallback(false);
  job->setKey(toQString(account));
  QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
    auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
    if (!done) return;
    if (read->error() == QKeychain::NoError)
      done(fromQString(read->textData()));
    else
      done(std::nullopt);
  });
  job->start();
}

void KeychainCredentialStore::writePassword(const std::string& account, const std::string& password,
                                            WriteCallback done) {
  auto* job = new QKeychain::WritePasswordJob(toQString(service_));
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(toQString(account));
  job->setTextData(toQString(password));
  QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
    if (done) done(j->error() == QKeychain::NoError);
  });
  job->start();
}

void KeychainCredentialStore::deletePassword(const std::string& account, WriteCallback done) {
  auto* job = new QKeychain::DeletePasswordJob(toQString(service_));
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(toQString(account));
  QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
    // A missing entry counts as success, since the account has no password afterwards either way.
    if (done) done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
  });
  job->start();
}

void MemoryCredentialStore::readPassword(const std::string& account, ReadCallback done) {
  // Looked up now and delivered later: a write made in between does not change this answer.
  std::optional<std::string> found;
  if (available) {
    auto it = entries.find(account);
    if (it != entries.end()) found = it->second;
  }
  // With context_ as the receiver, answers still pending are dropped when the store is destroyed.
  QTimer::singleShot(0, &context_, [done = std::move(done), found] {
    if (done) done(found);
  });
}

void MemoryCredentialStore::writePassword(const std::string& account, const std::string& password,
                                          WriteCallback done) {
  bool ok = available;
  if (ok) entries[account] = password;
  QTimer::singleShot(0, &context_, [done = std::move(done), ok] {
    if (done) done(ok);
  });
}

void MemoryCredentialStore::deletePassword(const std::string& account, WriteCallback done) {
  bool ok = available;
  // Erasing an unknown account does nothing and still reports true, as the keychain store does.
  if (ok) entries.erase(account);
  QTimer::singleShot(0, &context_, [done = std::move(done), ok] {
    if (done) done(ok);
  });
}

}  // namespace platform::net
