/*
 * Rate-limits tips and answers with one record per sender, created on first use by sender().
 * answer() either sends at once or arms a single timer, and reset() must clear those timers
 * because their callbacks hold a bare this.
 */
#include "business/PresencePace.h"

namespace business {

PresencePace::~PresencePace() { reset(); }

void PresencePace::reset() {
  for (auto& [name, s] : senders_)
    if (s.dueAnswer) platform::Clock::instance().clear(s.dueAnswer);
  senders_.clear();
}

PresencePace::Sender& PresencePace::sender(const std::string& name) {
  if (senders_.size() >= kMaxSenders && !senders_.count(name)) reset();
  return senders_[name];
}

bool PresencePace::tipDue(const std::string& name, const std::string& kind) {
  const double now = platform::Clock::instance().now();
  auto [it, fresh] = sender(name).tipAt.try_emplace(kind, now);
  if (!fresh && now - it->second < kTipGapMs) return false;
  it->second = now;
  return true;
}

void PresencePace::answer(const std::string& name, const std::function<void(const std::string&)>& send) {
  platform::Clock& clock = platform::Clock::instance();
  Sender& s = sender(name);
  if (s.dueAnswer) return;  // already due at the end of the gap
  const double now = clock.now();
  // answeredAt starts at -1e300, so a sender's first answer goes out at once.
  if (now - s.answeredAt >= kAnswerGapMs) {
    s.answeredAt = now;
    send(name);
    return;
  }
  // Answered at 5000 and asked again at 5300, the timer runs 700 ms.
  s.dueAnswer = clock.setTimeout(s.answeredAt + kAnswerGapMs - now, [this, name, send] {
    auto it = senders_.find(name);
    if (it == senders_.end()) return;
    it->second.dueAnswer = 0;
    it->second.answeredAt = platform::Clock::instance().now();
    send(name);
  });
}

}  // namespace business
