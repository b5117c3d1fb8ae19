/*
 * Fetches the list of a document's users and decides by it what becomes of an incoming message.
 * admit() passes a listed sender; for another it calls ask() and, while an answer is expected,
 * queues the message. answered() and set() both finish in release(), which empties the queue and
 * judges what was in it against the list of that moment. start() has to run first, as ask() sends
 * nothing without a document id.
 */
#include "business/DocumentUsers.h"

#include "model/ManageModel.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/util/StringUtils.h"
#include "platform/Clock.h"
#include "platform/net/UrlEncoding.h"

namespace business {

using model::ManageModel;

DocumentUsers::DocumentUsers() = default;

DocumentUsers::~DocumentUsers() { stop(); }

void DocumentUsers::stop() {
  // The answer's callback holds a bare this, so the request must be cancelled before the object
  // goes.
  request_.cancel();
  users_.clear();
  waiting_.clear();
  waitingBytes_ = 0;
  asked_ = false;
  docId_.clear();
}

void DocumentUsers::start(const std::string& docId) {
  stop();
  docId_ = docId;
  ask();
}

bool DocumentUsers::ask() {
  if (request_.isBusy()) return true;  // one under way
  services::RequestFactory* requests = services::Requests::get();
  const ManageModel& m = ManageModel::instance();
  if (!requests || docId_.empty() || m.appBaseURL.empty()) return false;
  const double now = platform::Clock::instance().now();
  // Until the first request asked_ is false, so no gap applies. With an answer at 5000, a new
  // request is refused at 14999 and sent at 15000.
  if (asked_ && now - askedAt_ < kAskGapMs) return false;
  asked_ = true;
  askedAt_ = now;
  request_ = services::requestOnce(m.appBaseURL + model::ManageConstants::STR_URL_DOCUSERS + "?docId=" +
                                       platform::net::percentEncode(docId_) + "&v=" +
                                       std::to_string(model::TimeStamp::getTimeStamp()),
                                   {}, [this](const services::RequestResultPtr& result) { answered(result); });
  return true;
}

void DocumentUsers::answered(const services::RequestResultPtr& result) {
  askedAt_ = platform::Clock::instance().now();  // the gap runs from the answer
  // Only a successful answer names users; after a failure the list stays as it was.
  if (result && result->result == model::ManageConstants::STR_SUCCESS && result->xmlResult) {
    std::vector<std::string> users;
    for (pugi::xml_node u = result->xmlResult.first_child(); u && users.size() < kMaxUsers; u = u.next_sibling())
      if (u.type() == pugi::node_element && *u.text().get()) users.emplace_back(u.text().get());
    users_ = std::unordered_set<std::string>(users.begin(), users.end());
  }
  // Runs after a failed answer too, so that messages do not stay queued for an answer that has
  // already come.
  release();
}

void DocumentUsers::set(const std::vector<std::string>& users) {
  users_.clear();
  for (const std::string& u : users) {
    // Tests the set's size, so duplicate names do not use up the limit.
    if (users_.size() >= kMaxUsers) break;
    if (!u.empty()) users_.insert(u);
  }
  release();
}

void DocumentUsers::release() {
  // Handling a released message may start another round; take what waits now.
  std::deque<Waiting> now;
  now.swap(waiting_);
  waitingBytes_ = 0;
  for (Waiting& w : now) {
    if (contains(w.sender)) {
      if (onReleased) onReleased(w.body);
    } else if (onDropped) {
      onDropped("sender");
    }
  }
}

DocumentUsers::Verdict DocumentUsers::admit(const std::string& sender, QJsonObject body, size_t bytes) {
  if (contains(sender)) return Verdict::Pass;
  if (!ask()) return Verdict::Drop;
  // Tested after ask(), so a message that finds the queue full can still set off a request.
  if (waiting_.size() >= kMaxWaiting || waitingBytes_ + bytes > kMaxWaitingBytes) return Verdict::Drop;
  waitingBytes_ += bytes;
  waiting_.push_back({sender, std::move(body), bytes});
  return Verdict::Wait;
}

}  // namespace business
