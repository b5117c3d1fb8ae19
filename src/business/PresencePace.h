#pragma once

// Keeps what another user's presence messages cost here bounded, however fast they come:
// a tip about a sender shows at most once in kTipGapMs for each kind of tip, and the "info"
// answer to a sender goes out at most once in kAnswerGapMs. A presence that comes inside
// the gap is not lost: its answer goes out once, when the gap ends.

#include "platform/Clock.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

namespace business {

class PresencePace {
 public:
  ~PresencePace();

  // True when the tip of this kind about the sender may show now.
  bool tipDue(const std::string& sender, const std::string& kind);
  // Sends the answer now (`send` runs at once) or, inside the gap, once at its end.
  void answer(const std::string& sender, const std::function<void(const std::string&)>& send);
  // Forgets every sender and every answer still due.
  void reset();

  size_t senders() const { return senders_.size(); }

  static constexpr double kTipGapMs = 10000;
  static constexpr double kAnswerGapMs = 1000;
  // The senders are the document's users (bounded there); past this many the oldest
  // records are dropped all at once rather than grown.
  static constexpr size_t kMaxSenders = 20000;

 private:
  struct Sender {
    double answeredAt = -1e300;
    platform::Clock::TimerId dueAnswer = 0;
    std::map<std::string, double> tipAt;
  };
  Sender& sender(const std::string& name);

  std::unordered_map<std::string, Sender> senders_;
};

}  // namespace business
