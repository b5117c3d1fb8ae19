// The one-shot server request: the answer reaches its handler once, a dropped handle drops
// the request, and a handle dropped while its own answer is being handed on keeps the
// request alive until that dispatch is over (the sanitizers see a request freed too early).
#include "RequestDouble.h"

#include "model/services/RequestOnce.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using testing_support::FakeRequest;

// Makes the fake requests without keeping them: only the handles do.
class WeakFactory : public services::RequestFactory {
 public:
  std::vector<std::weak_ptr<FakeRequest>> made;
  std::shared_ptr<services::Request> createRequest() override {
    auto r = std::make_shared<FakeRequest>();
    made.push_back(r);
    return r;
  }
  std::shared_ptr<services::XmlLoader> createXmlLoader() override { return nullptr; }
  std::shared_ptr<FakeRequest> last() { return made.empty() ? nullptr : made.back().lock(); }
};

class RequestOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(true);
    services::Requests::set(&factory);
  }
  void TearDown() override {
    services::Requests::set(nullptr);
    platform::Clock::instance().reset();
    platform::Clock::instance().setManual(false);
  }
  // A handler that counts its calls and keeps the last answer.
  services::AnswerHandler recorder() {
    return [this](const services::RequestResultPtr& r) {
      ++calls;
      answer = r;
    };
  }

  WeakFactory factory;
  int calls = 0;
  services::RequestResultPtr answer;
};

TEST_F(RequestOnceTest, SendsOnceAndHandsTheAnswerOnOnce) {
  services::RequestHandle h = services::requestOnce("http://s/a.do?v=1", {{"docId", "D"}}, recorder());
  std::shared_ptr<FakeRequest> r = factory.last();
  ASSERT_TRUE(r && r->sent);
  EXPECT_EQ(r->url, "http://s/a.do?v=1");
  EXPECT_EQ(r->field("docId"), "D");
  EXPECT_EQ(r->answerKind, "xml");
  EXPECT_TRUE(h.isBusy());

  r->answer("<ok/>");
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, "Success");
  EXPECT_FALSE(h.isBusy());
  r->fail();  // a second report is no answer of this request
  EXPECT_EQ(calls, 1);
}

TEST_F(RequestOnceTest, DroppedOrCancelledHandleDropsTheRequest) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel()" : "handle dropped");
    calls = 0;
    std::optional<services::RequestHandle> h = services::requestOnce("http://s/b.do", {}, recorder());
    ASSERT_TRUE(factory.last());
    if (cancel) {
      h->cancel();
      EXPECT_FALSE(h->isBusy());
    } else {
      h.reset();
    }
    EXPECT_EQ(factory.last(), nullptr) << "the request outlived its handle";
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(RequestOnceTest, AHandleReplacedFromItsOwnAnswerLeavesTheRequestUntilTheNextFrame) {
  services::RequestHandle h;
  std::shared_ptr<FakeRequest> second;
  h = services::requestOnce("http://s/first.do", {}, [&](const services::RequestResultPtr&) {
    ++calls;
    // The next request of a chain, sent from the answer of the one before.
    h = services::requestOnce("http://s/second.do", {}, recorder());
    second = factory.last();
  });
  std::weak_ptr<FakeRequest> first = factory.last();
  first.lock()->answer("<ok/>");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(first.expired()) << "the first request went inside its own dispatch";
  platform::Clock::instance().advance(50);
  EXPECT_TRUE(first.expired());

  ASSERT_TRUE(second);
  EXPECT_EQ(second->url, "http://s/second.do");
  EXPECT_TRUE(h.isBusy());
  second->answer("<ok/>");
  EXPECT_EQ(calls, 2);
}

TEST_F(RequestOnceTest, BinaryAnswerIsTheRecordThatHoldsTheBytes) {
  services::RequestHandle h = services::requestOnce("http://s/part.do", {}, recorder(), "binary");
  std::shared_ptr<FakeRequest> r = factory.last();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->answerKind, "binary");
  auto inner = std::make_shared<services::RequestResult>();
  inner->result = "Success";
  inner->bytes = std::string("PK\0\1", 4);
  platform::Record record;
  record["strResult"] = inner->bytes;
  record["result"] = "Success";
  record["requestResult"] = platform::Value::object(services::RequestResultPtr(inner));
  r->dispatchEvent("result", platform::Value(std::move(record)), true);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->bytes, std::string("PK\0\1", 4));
}

TEST_F(RequestOnceTest, WithoutAFactoryNothingIsSentAndTheHandlerHearsNull) {
  services::Requests::set(nullptr);
  calls = -1;
  services::RequestHandle h = services::requestOnce("http://s/c.do", {}, [this](const services::RequestResultPtr& r) {
    calls = r ? 1 : 0;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.isBusy());
  EXPECT_TRUE(factory.made.empty());
}

}  // namespace
