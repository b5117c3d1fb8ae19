#pragma once

// The users of the started document as the server lists them (the same answer the contacts
// panel reads): only their messages are handled. The broker lets a client publish only
// under its own user name, so the topic a message came on names its sender; this list says
// whether that sender may speak on the document at all.
//
// The answer may come after the first messages (the others answer a presence at once) or
// name a user who was given the document later: a message from a sender the list does not
// hold waits for an answer under way, or for one asked for now. Asking again is spaced out,
// and what waits is bounded, so a stream of unknown names costs little and holds nothing.

#include "model/services/RequestOnce.h"

#include <QJsonObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace business {

class DocumentUsers {
 public:
  DocumentUsers();
  ~DocumentUsers();

  // Forgets the users and whatever waits, and asks the server for the users of the document.
  void start(const std::string& docId);
  // Forgets everything; no answer is taken afterwards.
  void stop();
  // Replaces the users (the server's answer, or a caller that knows them another way) and
  // lets through what waited of theirs.
  void set(const std::vector<std::string>& users);

  bool contains(const std::string& user) const { return users_.count(user) > 0; }
  size_t size() const { return users_.size(); }
  size_t waiting() const { return waiting_.size(); }

  enum class Verdict { Pass, Wait, Drop };
  // Pass: the sender is a user. Wait: the message is kept until the next answer, then
  // passed to onReleased or dropped. Drop: an unknown sender and no answer to wait for.
  Verdict admit(const std::string& sender, QJsonObject body, size_t bytes);

  std::function<void(const QJsonObject& body)> onReleased;
  std::function<void(const std::string& reason)> onDropped;

  static constexpr size_t kMaxUsers = 10000;
  static constexpr size_t kMaxWaiting = 256;
  static constexpr size_t kMaxWaitingBytes = 2u << 20;
  // The least time between two requests for the users.
  static constexpr double kAskGapMs = 10000;

 private:
  bool ask();
  void answered(const services::RequestResultPtr& result);
  void release();

  struct Waiting {
    std::string sender;
    QJsonObject body;
    size_t bytes;
  };
  std::string docId_;
  std::unordered_set<std::string> users_;
  std::deque<Waiting> waiting_;
  size_t waitingBytes_ = 0;
  services::RequestHandle request_;
  double askedAt_ = 0;
  bool asked_ = false;
};

}  // namespace business
