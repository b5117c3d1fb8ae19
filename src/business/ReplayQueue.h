#pragma once

// Other users' operations wait here for their replay. The replay runs in slices of a few
// milliseconds from the event loop, so that input and painting go on between them however
// many operations arrive, and a move that is still waiting gives way to a later move of the
// same objects that places all of them too: replay keeps up with a stream of drag moves,
// and what comes after the stream waits only for what is left of it.

#include <QJsonObject>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace business {

class ReplayQueue {
 public:
  ~ReplayQueue();

  // Queues an operation message's action and data; the replay starts at the next turn of
  // the event loop.
  void push(const std::string& action, QJsonObject data);
  // Drops everything waiting.
  void clear();

  size_t waiting() const { return waiting_.size(); }
  // Moves dropped because a later one took their place (since the last clear).
  size_t merged() const { return merged_; }

  // Replays one operation.
  std::function<void(const std::string& action, const QJsonObject& data)> apply;
  // Called for an operation refused because too many wait already.
  std::function<void(const std::string& reason)> onDropped;
  // Called with the data of a waiting move that gave way to a later one.
  std::function<void(const QJsonObject& data)> onMerged;

  static constexpr size_t kMaxWaiting = 100000;
  static constexpr int kSliceMs = 8;

 private:
  struct Entry {
    std::string action;
    QJsonObject data;
    std::string moveKey;  // empty: not a move that others can take the place of
    std::string placed;   // per target: '1' when the move gives it a position
  };
  using Entries = std::list<Entry>;

  void schedule();
  void drain();

  Entries waiting_;
  // The waiting moves by the objects they move.
  std::unordered_map<std::string, Entries::iterator> moves_;
  size_t merged_ = 0;
  bool scheduled_ = false;
  unsigned generation_ = 0;
};

}  // namespace business
