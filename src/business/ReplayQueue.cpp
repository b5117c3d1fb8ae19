#include "business/ReplayQueue.h"

#include "business/CollabConstants.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimer>

namespace business {

namespace {

// The key of a move: its target ids, each with its length so that no two lists share one.
// Empty for a message that is no well-formed move (its replay drops it).
bool moveKey(const QJsonObject& data, std::string& key, std::string& placed) {
  const QJsonValue ids = data.value("arrShapesID");
  const QJsonValue coords = data.value("arrCurrMoveCoords");
  if (!ids.isArray() || !coords.isArray()) return false;
  const QJsonArray idList = ids.toArray(), coordList = coords.toArray();
  if (idList.isEmpty() || idList.size() != coordList.size()) return false;
  for (qsizetype i = 0; i < idList.size(); ++i) {
    if (!idList[i].isString()) return false;
    const QByteArray id = idList[i].toString().toUtf8();
    key += std::to_string(id.size());
    key += ':';
    key.append(id.constData(), static_cast<size_t>(id.size()));
    const QJsonValue c = coordList[i];
    placed += c.isObject() && !c.toObject().isEmpty() ? '1' : '0';
  }
  return true;
}

// True when the later move places every target the earlier one places.
bool covers(const std::string& later, const std::string& earlier) {
  for (size_t i = 0; i < earlier.size(); ++i)
    if (earlier[i] == '1' && later[i] != '1') return false;
  return true;
}

}  // namespace

ReplayQueue::~ReplayQueue() { clear(); }

void ReplayQueue::clear() {
  waiting_.clear();
  moves_.clear();
  merged_ = 0;
  ++generation_;
  scheduled_ = false;
}

void ReplayQueue::push(const std::string& action, QJsonObject data) {
  Entry entry{action, std::move(data), {}, {}};
  if (action == CollabConstants::OPERATION_MOVE && moveKey(entry.data, entry.moveKey, entry.placed)) {
    auto found = moves_.find(entry.moveKey);
    if (found != moves_.end()) {
      // Whatever lies between the two waits as it was: the later move lands after it, as
      // it would have.
      if (covers(entry.placed, found->second->placed)) {
        QJsonObject gone = std::move(found->second->data);
        waiting_.erase(found->second);
        moves_.erase(found);
        ++merged_;
        if (onMerged) onMerged(gone);
      }
    }
  } else {
    entry.moveKey.clear();
  }
  if (waiting_.size() >= kMaxWaiting) {
    if (onDropped) onDropped("backlog");
    return;
  }
  waiting_.push_back(std::move(entry));
  if (!waiting_.back().moveKey.empty()) moves_[waiting_.back().moveKey] = std::prev(waiting_.end());
  schedule();
}

void ReplayQueue::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  const unsigned generation = generation_;
  QTimer::singleShot(0, [this, generation] {
    if (generation != generation_) return;
    scheduled_ = false;
    drain();
  });
}

void ReplayQueue::drain() {
  QElapsedTimer slice;
  slice.start();
  const unsigned generation = generation_;
  while (!waiting_.empty() && generation == generation_) {
    if (!waiting_.front().moveKey.empty()) {
      auto indexed = moves_.find(waiting_.front().moveKey);
      if (indexed != moves_.end() && indexed->second == waiting_.begin()) moves_.erase(indexed);
    }
    Entry entry = std::move(waiting_.front());
    waiting_.pop_front();
    if (apply) apply(entry.action, entry.data);
    if (slice.elapsed() >= kSliceMs) break;
  }
  if (!waiting_.empty()) schedule();
}

}  // namespace business
