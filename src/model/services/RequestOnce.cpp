/*
 * Sends one server request and passes its first answer to a callback. The handle owns a shared
 * record of the request and the callback, while the result listener refers to it only weakly, so a
 * dropped handle silences a late answer. The record also notes when the callback is running,
 * because a request released then must outlive its own dispatch.
 */
#include "model/services/RequestOnce.h"

#include "model/constants/KVEventConstants.h"
#include "platform/Clock.h"

#include <utility>

namespace services {

namespace {

// A request may not go while its own answer is being dispatched: it goes on the next frame.
void dropAfterDispatch(std::shared_ptr<Request> request) {
  // The empty callback exists for its capture, which keeps the request alive until the clock has
  // run it.
  if (request) platform::Clock::instance().callLater([request] {});
}

}  // namespace

struct RequestHandle::Pending {
  std::shared_ptr<Request> request;
  AnswerHandler done;
  bool answered = false;
  bool inDispatch = false;

  void release() {
    done = nullptr;
    if (!request) return;
    request->removeEventListeners(this);
    std::shared_ptr<Request> last = std::move(request);
    if (inDispatch) dropAfterDispatch(std::move(last));
  }
  ~Pending() { release(); }
};

RequestHandle& RequestHandle::operator=(RequestHandle&& other) noexcept {
  if (this != &other) {
    cancel();
    pending_ = std::move(other.pending_);
  }
  return *this;
}

RequestHandle::~RequestHandle() { cancel(); }

bool RequestHandle::isBusy() const { return pending_ && pending_->request && !pending_->answered; }

void RequestHandle::cancel() {
  if (!pending_) return;
  std::shared_ptr<Pending> pending = std::move(pending_);
  pending->release();
}

RequestHandle requestOnce(const std::string& url, const FormFields& fields, AnswerHandler done,
                          const std::string& answerKind) {
  RequestFactory* factory = Requests::get();
  std::shared_ptr<Request> request = factory ? factory->createRequest() : nullptr;
  if (!request) {
    if (done) done(nullptr);
    return {};
  }
  auto pending = std::make_shared<RequestHandle::Pending>();
  pending->request = request;
  pending->done = std::move(done);
  const bool binary = answerKind == "binary";
  // The request holds the listener and the record holds the request, so a strong capture here
  // would form a cycle that keeps both alive.
  std::weak_ptr<RequestHandle::Pending> weak = pending;
  request->addEventListener(
      model::KVEventConstants::EVENT_REQ_RESULT,
      [weak, binary](platform::Event& e) {
        std::shared_ptr<RequestHandle::Pending> self = weak.lock();
        if (!self || self->answered) return;
        self->answered = true;
        self->request->removeEventListeners(self.get());
        const platform::Value& payload = e.data();
        RequestResultPtr result = binary && payload.isRecord() ? payload.get("requestResult").as<RequestResultPtr>()
                                                               : payload.as<RequestResultPtr>();
        // The callback moves to a local because it may cancel the handle, and release() clears the
        // member while the function is still running.
        AnswerHandler done = std::move(self->done);
        self->done = nullptr;
        self->inDispatch = true;
        if (done) done(result);
        self->inDispatch = false;
        // The handle went while `done` ran: the request follows once this dispatch is over.
        if (self.use_count() == 1) dropAfterDispatch(std::move(self->request));
      },
      pending.get());
  // The listener is attached before this call, so an answer that arrives inside send() is heard
  // too.
  request->send(url, fields, answerKind);
  return RequestHandle(std::move(pending));
}

}  // namespace services
